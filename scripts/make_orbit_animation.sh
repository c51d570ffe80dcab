#!/usr/bin/env bash
# Makes docs/orbit.gif, the README's animation: one whole orbit outside at
# "1 : 3" as the headless window draws it (orvandel_snapshot --orbit), every
# sixth frame, shown at the program's own speed (6 frames of 10 ms a
# picture), the last picture held for three seconds. Needs the test build
# (scripts/test.sh sets it up) and ImageMagick; takes a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
every=6
scripts/build.sh build -DORVANDEL_TESTS=ON >/dev/null
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
build/tests/e2e/orvandel_snapshot --orbit "$frames" "$every"
shots=("$frames"/frame-*.ppm)
last=${shots[-1]}
unset 'shots[-1]'
# The window has a few flat colours: no dithering, and each picture after the
# first holds only the rectangle that changed.
MAGICK_THREAD_LIMIT=1 convert -delay "$every" "${shots[@]}" -delay 300 "$last" -loop 0 \
  +dither -layers OptimizeFrame docs/orbit.gif
size=$(stat -c %s docs/orbit.gif)
echo "docs/orbit.gif: ${#shots[@]} + 1 pictures, $size bytes"
if [ "$size" -gt $((2 * 1024 * 1024)) ]; then
  echo "make_orbit_animation: docs/orbit.gif is over 2 MB" >&2
  exit 1
fi
