#!/usr/bin/env bash
# Soak: the real program on an X server of its own, GO held orbit after orbit
# with a mode or ratio change between orbits, for a given time. Every 10 s
# it samples the program's resident memory, open file descriptors and
# threads from /proc and prints a row; at the end it prints the growth.
#
#   bench/soak.sh [SECONDS] [BUILD_DIR]     (defaults: 1800, build)
#
# Needs Xvfb and xdotool (scripts/setup.sh test) and BUILD_DIR/orvandel and
# BUILD_DIR/tests/e2e/orvandel_snapshot (for the controls' positions). The
# frame loop spins while GO is held, so one core stays busy throughout.
# Goal: at most 1 MiB of RSS growth after the first orbit, no growth in
# descriptors or threads.
set -euo pipefail

duration=${1:-1800}
build=${2:-build}
program=$build/orvandel
snapshot=$build/tests/e2e/orvandel_snapshot
interval=10
hold=13 # a whole orbit is 1257 frames, 12.6 s

tool=soak
source "$(dirname "$0")/program_on_xvfb.sh"

where() { "$snapshot" --where "$1"; }
read -r goX goY < <(where GObutton)
read -r modeX modeY < <(where modebox)
ratio=()
for i in 0 1 2 3; do
  read -r x y < <(where "ratiogroup/$i")
  ratio+=("$x $y")
done

# One sample: seconds since the start, RSS in KiB, descriptors, threads.
sample() {
  local rss threads fds
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$app/status")
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$app/status")
  fds=$(find "/proc/$app/fd" -mindepth 1 -maxdepth 1 | wc -l)
  echo "$1 $rss $fds $threads"
}

start=$(date +%s)
(
  printf '%8s %10s %5s %8s\n' seconds "RSS KiB" fds threads
  next=0
  while kill -0 "$app" 2>/dev/null; do
    row=$(sample $(($(date +%s) - start))) || break
    echo "$row" >>"$scratch/samples"
    printf '%8s %10s %5s %8s\n' $row
    next=$((next + interval))
    sleep $((start + next - $(date +%s))) 2>/dev/null || true
  done
) &
sampler=$!

# Orbit after orbit: hold GO, release, then a change that resets the scene:
# the mode box, or the next ratio item, in turn.
orbits=0
while [ $(($(date +%s) - start)) -lt "$duration" ]; do
  kill -0 "$app" 2>/dev/null || {
    echo "soak: the program ended after $orbits orbits" >&2
    exit 1
  }
  xdotool mousemove --window "$window" "$goX" "$goY" mousedown 1
  sleep "$hold"
  xdotool mouseup 1
  orbits=$((orbits + 1))
  if ((orbits % 2)); then
    xdotool mousemove --window "$window" "$modeX" "$modeY" click 1
  else
    xdotool mousemove --window "$window" ${ratio[$(((orbits / 2) % 4))]} click 1
  fi
done
sleep 1
final=$(sample $(($(date +%s) - start)))
kill "$sampler" 2>/dev/null || true
wait "$sampler" 2>/dev/null || true
sampler=
echo "$final" >>"$scratch/samples"
printf '%8s %10s %5s %8s\n' $final

# The program must still end cleanly on a close.
kill -TERM "$app"
status=0
wait "$app" || status=$?
app=

# Growth from the first sample, and from the first one after the first
# orbit and change, when everything a frame needs has been made once.
awk -v orbits="$orbits" -v status="$status" -v hold="$hold" '
  { t[NR] = $1; rss[NR] = $2; fds[NR] = $3; thr[NR] = $4 }
  base == 0 && $1 >= 2 * hold { base = NR }
  END {
    n = NR
    if (base == 0) base = 1
    min = rss[base]; max = rss[base]
    for (i = base; i <= n; i++) { if (rss[i] < min) min = rss[i]; if (rss[i] > max) max = rss[i] }
    printf "orbits held: %d over %d s; exit status on close: %d\n", orbits, t[n], status
    printf "RSS: %d KiB at start, %d KiB after the first orbit and change (%d s), %d KiB at the end\n", rss[1], rss[base], t[base], rss[n]
    printf "RSS growth from after the first orbit: %+d KiB (min %d, max %d KiB); from the start: %+d KiB\n", rss[n] - rss[base], min, max, rss[n] - rss[1]
    printf "descriptors: %d -> %d; threads: %d -> %d\n", fds[1], fds[n], thr[1], thr[n]
    ok = rss[n] - rss[base] <= 1024 && fds[n] <= fds[1] && thr[n] <= thr[1] && status == 0
    printf "goal (RSS growth <= 1024 KiB, no descriptor or thread growth, clean exit): %s\n", ok ? "met" : "MISSED"
  }' "$scratch/samples"
