#!/usr/bin/env bash
# Makes the store screenshots the AppStream metadata names, as the headless
# window draws them (orvandel_snapshot), each in a classic window frame of
# 762 x 659 (a 4-pixel border and a title bar reading "Orvandel" round the
# 754 x 629 client area):
#   docs/screenshot-start.png    the window at start
#   docs/screenshot-outside.png  half an orbit outside at "1 : 3"
#   docs/screenshot-inside.png   inside at "1 : 4", a third of an orbit on
# Needs the test build (scripts/test.sh sets it up) and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build -DORVANDEL_TESTS=ON >/dev/null
snapshot=build/tests/e2e/orvandel_snapshot
font=$(fc-match -f '%{file}' 'Liberation Sans:bold')
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT

# frame CLIENT.ppm OUT.png: the client area inside a raised grey border and a
# navy title bar, in a palette of at most 64 colours.
frame() {
  MAGICK_THREAD_LIMIT=1 convert -size 762x659 xc:'#c0c0c0' \
    -fill none -stroke '#404040' -draw 'rectangle 0,0 761,658' \
    -stroke '#ffffff' -draw 'line 1,1 760,1' -draw 'line 1,1 1,657' \
    -stroke '#808080' -draw 'line 1,657 760,657' -draw 'line 760,1 760,657' \
    -stroke none -fill '#000080' -draw 'rectangle 4,4 757,21' \
    -font "$font" -pointsize 12 -fill '#ffffff' -annotate +9+17 'Orvandel' \
    "$1" -geometry +4+26 -composite \
    -strip +dither -colors 64 "PNG8:$2"
}

# A frame is 0.005 radians: 628 frames are half an orbit, 419 a third. The
# pointer then leaves GO, whose hover colour would stay.
"$snapshot" "$shots/start.ppm"
"$snapshot" "$shots/outside.ppm" hold:GObutton:628 move:PaintBox1
"$snapshot" "$shots/inside.ppm" click:modebox click:ratiogroup/3 hold:GObutton:419 move:PaintBox1
for name in start outside inside; do
  out=docs/screenshot-$name.png
  frame "$shots/$name.ppm" "$out"
  size=$(stat -c %s "$out")
  echo "$out: $(identify -format '%w x %h' "$out"), $size bytes"
  if [ "$size" -gt $((100 * 1024)) ]; then
    echo "make_screenshots: $out is over 100 KB" >&2
    exit 1
  fi
done
