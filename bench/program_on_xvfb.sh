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
command -v xdotool >/dev/null || {
  echo "$tool: xdotool is missing; run scripts/setup.sh test" >&2
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/own_xvfb.sh"
app=
sampler=
# The sampler and the program, while the script has not ended them itself,
# end before the server.
end_program_and_server() {
  [ -n "$sampler" ] && kill "$sampler" 2>/dev/null
  [ -n "$app" ] && kill "$app" 2>/dev/null
  cleanup
}
trap end_program_and_server EXIT
export SDL_VIDEODRIVER=x11

"$program" &
app=$!
window=$(timeout 30 xdotool search --sync --name '^Orvandel$' | head -n1) || true
[ -n "$window" ] || {
  echo "$tool: the program showed no window" >&2
  exit 1
}
