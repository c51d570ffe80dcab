# Sourced by the scripts here: one line per phase on the terminal, the
# phase's own output in a log under .logs/ (or where the caller says).
#
# phase LOG MESSAGE COMMAND...: says "MESSAGE…", runs the command with its
# output in LOG (replaced each time), and when it fails says so, names LOG
# and shows its last lines on stderr. Returns the command's status.
phase() {
  local log=$1 message=$2 status=0
  shift 2
  mkdir -p "$(dirname "$log")"
  echo "$message…"
  "$@" >"$log" 2>&1 </dev/null || status=$?
  if [ $status -ne 0 ]; then
    {
      echo "$message failed (status $status); the whole output is in $log, which ends:"
      tail -n "${PHASE_TAIL_LINES:-40}" "$log" | sed 's/^/    /'
    } >&2
  fi
  return $status
}

# log_name NAME: .logs/NAME.log, with any / in NAME turned into -.
log_name() {
  echo ".logs/${1//\//-}.log"
}
