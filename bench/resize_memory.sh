#!/usr/bin/env bash
# Memory after a huge window: the real program on an X server of its own is
# resized to 8192 x 8192 (the largest side it draws) and back, then GO is
# held orbit after orbit for a given time. Every 5 s it prints the
# program's resident memory (VmRSS) and the shared memory it made and still
# has attached to it or the server (/proc/sysvipc/shm, by creator), with the
# figures from before the resize as the baseline. At the large size the
# window is unmapped and mapped again, so that it is drawn whole.
#
#   bench/resize_memory.sh [SECONDS] [BUILD_DIR]     (defaults: 60, build)
#
# Needs Xvfb and xdotool (scripts/setup.sh test), BUILD_DIR/orvandel and
# BUILD_DIR/tests/e2e/orvandel_snapshot (for GO's position). Goal: both
# within a few MiB of the baseline throughout the hold.
set -euo pipefail

duration=${1:-60}
build=${2:-build}
program=$build/orvandel
snapshot=$build/tests/e2e/orvandel_snapshot
interval=5
hold=13 # a whole orbit is 1257 frames, 12.6 s; GO stops by itself after one

tool=resize_memory
source "$(dirname "$0")/program_on_xvfb.sh"
read -r goX goY < <("$snapshot" --where GObutton)
read -r width height < <(xdotool getwindowgeometry --shell "$window" |
  awk -F= '/^WIDTH/ {w = $2} /^HEIGHT/ {h = $2} END {print w, h}')

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$app/status"; }
# KiB of the System V segments this process made that are still attached.
shm() { awk -v pid="$app" 'NR > 1 && $5 == pid {s += $4} END {printf "%d\n", s / 1024}' /proc/sysvipc/shm; }

sleep 2
base_rss=$(rss)
base_shm=$(shm)
printf 'before the resize: RSS %d KiB, shared memory %d KiB\n' "$base_rss" "$base_shm"

xdotool windowsize "$window" 8192 8192
sleep 2
# Unmapped and mapped again, the window is drawn whole, not only the part
# the screen shows.
xdotool windowunmap --sync "$window" windowmap --sync "$window"
sleep 3
printf 'at 8192 x 8192:    RSS %d KiB, shared memory %d KiB\n' "$(rss)" "$(shm)"
xdotool windowsize "$window" "$width" "$height"
sleep 2
printf 'back at %d x %d: RSS %d KiB, shared memory %d KiB\n' "$width" "$height" "$(rss)" "$(shm)"

printf '%8s %10s %14s\n' seconds "RSS KiB" "shm KiB"
start=$(date +%s)
max_rss=0
max_shm=0
next_press=0
while :; do
  now=$(($(date +%s) - start))
  [ "$now" -ge "$duration" ] && break
  if [ "$now" -ge "$next_press" ]; then
    xdotool mouseup 1 mousemove --window "$window" "$goX" "$goY" mousedown 1
    next_press=$((now + hold))
  fi
  r=$(rss)
  s=$(shm)
  ((r > max_rss)) && max_rss=$r
  ((s > max_shm)) && max_shm=$s
  printf '%8d %10d %14d\n' "$now" "$r" "$s"
  sleep "$interval"
done
xdotool mouseup 1
final_rss=$(rss)
final_shm=$(shm)
printf 'after %d s held: RSS %d KiB (%+d from before the resize, at most %d), shared memory %d KiB (%+d, at most %d)\n' \
  "$duration" "$final_rss" $((final_rss - base_rss)) "$max_rss" "$final_shm" $((final_shm - base_shm)) "$max_shm"
kill -TERM "$app"
status=0
wait "$app" || status=$?
app=
echo "exit status on SIGTERM: $status"
