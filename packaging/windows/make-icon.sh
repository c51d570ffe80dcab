#!/usr/bin/env bash
# Draws orvandel.ico with ImageMagick: the logo's motif, a small circle
# rolling on a larger one, at the sizes Windows shows (16 to 256 pixels).
# Run it again after changing the drawing; the icon is kept in the sources.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for s in 16 24 32 48 64 256; do
  # The fixed circle: centre (0.40, 0.60) of the size, radius 0.32; the
  # rolling one outside it, up and to the right, radius 0.17.
  awk -v s="$s" 'BEGIN {
    cx = 0.40 * s; cy = 0.60 * s; R = 0.32 * s; r = 0.17 * s;
    a = -0.785398; d = R + r;
    mx = cx + d * cos(a); my = cy + d * sin(a);
    w = (s >= 48) ? s / 16 : ((s >= 24) ? 2 : 1.2);
    # One argument a line.
    printf "-fill\nnone\n-stroke\n#808080\n-strokewidth\n%.2f\n-draw\ncircle %.2f,%.2f %.2f,%.2f\n", w, cx, cy, cx + R, cy;
    printf "-fill\n#AAC8FF\n-stroke\n#0000FF\n-strokewidth\n%.2f\n-draw\ncircle %.2f,%.2f %.2f,%.2f\n", w * 0.75, mx, my, mx + r, my;
    printf "-stroke\n#C80000\n-draw\nline %.2f,%.2f %.2f,%.2f\n", mx, my, mx + r * 0.95, my;
  }' > "$tmp/draw$s"
  mapfile -t draw < "$tmp/draw$s"
  convert -size "${s}x${s}" xc:none "${draw[@]}" "$tmp/icon$s.png"
done
convert "$tmp"/icon16.png "$tmp"/icon24.png "$tmp"/icon32.png "$tmp"/icon48.png "$tmp"/icon64.png \
  "$tmp"/icon256.png -depth 8 orvandel.ico
