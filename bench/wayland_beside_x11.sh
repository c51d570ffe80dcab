#!/usr/bin/env bash
# One measured run of the window on X11 and on Wayland side by side, on one
# Xvfb: frame_pacing over a whole orbit on SDL's x11 driver (the X server's
# CPU), then under weston (x11 backend, pixman) in the program's own Wayland
# window and in SDL's with its texture (weston's CPU); then the real program
# idle on each, for its resident memory and threads, and its start to the
# first picture on each.
#   bench/wayland_beside_x11.sh [BUILD_DIR]      (default build/)
# weston's output is the window's size plus its 32-pixel panel, so weston
# puts the window at (0, 32), where frame_pacing's --origin points the
# pointer.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pacing=$build/bench/frame_pacing
program=$build/orvandel
for f in "$pacing" "$program"; do
  [ -x "$f" ] || {
    echo "wayland_beside_x11: $f is missing; build with -DORVANDEL_BENCH=ON" >&2
    exit 1
  }
done
tool=wayland_beside_x11
for t in weston xdotool; do
  command -v "$t" >/dev/null || {
    echo "$tool: $t is missing; run scripts/setup.sh test" >&2
    exit 1
  }
done

source bench/own_xvfb.sh
unset WAYLAND_DISPLAY

# The figures frame_pacing prints that this comparison needs.
pick() {
  grep -E 'window \(|no presenter|frames:|frames per second|drawing \(|server \(pid|VmRSS|Threads|load average'
}

# From the real program's start until the screen pixel at X, Y turns the
# form's colour: a pixel of the client area's margin, left of and above
# every control (on X11 the window is centred; under weston it is at
# (0, 32), below the panel).
first_picture() {
  local x=$1 y=$2 start
  start=$(date +%s%N)
  "$program" 2>/dev/null &
  local p=$!
  for _ in $(seq 600); do
    if xwd -root -silent | convert xwd:- -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null |
      grep -q -i '#D4D0C8'; then
      echo "first picture $(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.2f", (b - a) / 1e9 }') s after the start"
      break
    fi
    sleep 0.02
  done
  kill "$p"
  wait "$p" 2>/dev/null || true
}

# The real program, idle 3 s after its start: resident memory and threads.
idle_program() {
  "$program" 2>/dev/null &
  local p=$!
  sleep 3
  grep -E 'VmRSS|Threads' "/proc/$p/status" | tr '\n' ' '
  echo
  kill "$p"
  wait "$p" 2>/dev/null || true
}

echo "== X11 (Xvfb $DISPLAY, pid $xvfb)"
SDL_VIDEODRIVER=x11 "$pacing" --server-pid "$xvfb" | pick
echo "   the program idle: $(SDL_VIDEODRIVER=x11 idle_program)"
echo "   $(SDL_VIDEODRIVER=x11 first_picture 140 75)"

mkdir -m 700 "$scratch/xdg"
export XDG_RUNTIME_DIR=$scratch/xdg
weston --backend=x11-backend.so --use-pixman --idle-time=0 --width=754 --height=661 \
  --socket=wayland-bench >"$scratch/weston.log" 2>&1 &
pids+=($!)
weston=$!
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/wayland-bench" ] && break
  sleep 0.1
done
export WAYLAND_DISPLAY=wayland-bench
sleep 1
# weston's x11 backend follows the pointer from when it enters its window.
xdotool mousemove 1000 760
sleep 0.2
xdotool mousemove 4 4
for path in own sdl; do
  echo "== Wayland (weston pid $weston), --path $path"
  SDL_VIDEODRIVER=wayland "$pacing" --origin 0,32 --path "$path" --server-pid "$weston" | pick
done
echo "   the program idle: $(SDL_VIDEODRIVER=wayland idle_program)"
xdotool mousemove 1000 760  # off the window, which weston draws the pointer over
echo "   $(SDL_VIDEODRIVER=wayland first_picture 4 36)"
