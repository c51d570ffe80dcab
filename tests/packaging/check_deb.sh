#!/usr/bin/env bash
# cpack -G DEB makes orvandel_<version>_<arch>.deb for /usr: its contents are
# the installed files, its dependencies come from the shared libraries, and
# lintian finds no errors (its warnings are printed).
#   check_deb.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
fail() { echo "deb: $*" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
deb=$out/orvandel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$out" >&2; fail "no $(basename "$deb")"; }

contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/orvandel \
  ./usr/share/applications/org.orvandel.Orvandel.desktop \
  ./usr/share/icons/hicolor/scalable/apps/org.orvandel.Orvandel.svg \
  ./usr/share/icons/hicolor/512x512/apps/org.orvandel.Orvandel.png \
  ./usr/share/icons/hicolor/16x16/apps/org.orvandel.Orvandel.png \
  ./usr/share/metainfo/org.orvandel.Orvandel.metainfo.xml \
  ./usr/share/man/man1/orvandel.1.gz \
  ./usr/share/doc/orvandel/copyright \
  ./usr/share/doc/orvandel/changelog.gz; do
  grep -q " $f\$" <<<"$contents" || { echo "$contents" >&2; fail "$f is not in the package"; }
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orvandel ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ -n "$(field Section)" ] || fail "no Section"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# SDL2 is linked, so the computed dependencies name its library package.
grep -q 'libsdl2-2.0-0' <<<"$(field Depends)" || fail "Depends has no libsdl2-2.0-0: $(field Depends)"
# Our own Wayland window links these, so the computed dependencies name
# their packages.
for library in libwayland-client0 libwayland-cursor0 libdecor-0-0 libxkbcommon0; do
  grep -q "$library" <<<"$(field Depends)" || fail "Depends has no $library: $(field Depends)"
done
# The font the window draws with: Liberation Sans, fontconfig's Arial.
grep -q 'fonts-liberation2' <<<"$(field Depends)" || fail "Depends has no fonts-liberation2: $(field Depends)"
# The title bar on a Wayland desktop that leaves it to the program.
grep -q 'libdecor-0-plugin-1-cairo' <<<"$(field Recommends)" || fail "Recommends has no libdecor plugin: $(field Recommends)"

# Exit status 0: no error-level findings (and lintian itself ran).
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
echo "$report"
[ "$status" -eq 0 ] || fail "lintian reports errors or failed (status $status)"
