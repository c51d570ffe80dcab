# Sourced by the measuring scripts: an X server of the script's own. Set
# `tool` (the script's name, for messages) before sourcing. Afterwards
# DISPLAY names the server, $xvfb is its process and $scratch a folder of
# the script's own; at exit each process in the array $pids ends, then the
# server, and the folder goes.

command -v Xvfb >/dev/null || {
  echo "$tool: Xvfb is missing; run scripts/setup.sh test" >&2
  exit 1
}

scratch=$(mktemp -d)
xvfb=
pids=()
cleanup() {
  for p in "${pids[@]}" $xvfb; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# On a free display; the server writes the number once it accepts
# connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || {
  echo "$tool: Xvfb did not start" >&2
  exit 1
}
export DISPLAY=:$(head -n1 "$scratch/display")
