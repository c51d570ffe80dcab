# Sourced by the measuring scripts: the real program on an X server of its
# own. Set before sourcing: `tool` (the script's name, for messages),
# `program` and `snapshot` (the program and orvandel_snapshot). Afterwards
# DISPLAY names the server, $app is the program's process, $window its
# window and $scratch a folder of the script's own; at exit the program,
# the server, any process in $sampler and the folder go.

for f in "$program" "$snapshot"; do
  [ -x "$f" ] || {
    echo "$tool: $f is missing; build it first" >&2
    exit 1
  }
done
for t in Xvfb xdotool; do
  command -v "$t" >/dev/null || {
    echo "$tool: $t is missing; run scripts/setup.sh test" >&2
    exit 1
  }
done

scratch=$(mktemp -d)
server=
app=
sampler=
cleanup() {
  [ -n "$sampler" ] && kill "$sampler" 2>/dev/null
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# An X server on a free display; it writes the number once it accepts
# connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || {
  echo "$tool: Xvfb did not start" >&2
  exit 1
}
export DISPLAY=:$(head -n1 "$scratch/display")
export SDL_VIDEODRIVER=x11

"$program" &
app=$!
window=$(timeout 30 xdotool search --sync --name '^Orvandel$' | head -n1) || true
[ -n "$window" ] || {
  echo "$tool: the program showed no window" >&2
  exit 1
}
