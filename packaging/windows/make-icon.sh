#!/usr/bin/env bash
# Makes orvandel.ico from the program's one icon artwork, the SVG the Linux
# desktop uses, at the sizes Windows shows (16 to 256 pixels): rsvg-convert
# renders each size, ImageMagick packs them. Run it again after changing the
# artwork; the icon is kept in the sources so the Windows build needs neither.
set -euo pipefail
cd "$(dirname "$0")"
svg=../icons/org.orvandel.Orvandel.svg
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sizes=(16 24 32 48 64 256)
for s in "${sizes[@]}"; do
  rsvg-convert -w "$s" -h "$s" "$svg" -o "$tmp/icon$s.png"
done
pngs=()
for s in "${sizes[@]}"; do pngs+=("$tmp/icon$s.png"); done
convert "${pngs[@]}" -depth 8 orvandel.ico
