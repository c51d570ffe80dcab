#!/usr/bin/env bash
# cmake --install into a temporary DESTDIR, with prefix /usr and /usr/local,
# puts every file in its place, each PNG icon at its stated size, the program
# carries the project's version, and the documents the manual page names are
# among the installed ones; the uninstall target then removes every file.
#   check_install.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 app_id=$2 version=$3
fail() { echo "install: $*" >&2; exit 1; }
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT

# The width and height a PNG's header gives, as "W H".
png_size() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || return 1
  od -An -j 16 -N 8 -tu1 "$1" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

for prefix in /usr /usr/local; do
  root=$dest/$(basename "$prefix")
  DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
  p=$root$prefix
  expected=(
    bin/orvandel
    share/applications/$app_id.desktop
    share/icons/hicolor/scalable/apps/$app_id.svg
    share/metainfo/$app_id.metainfo.xml
    share/man/man1/orvandel.1.gz
    share/doc/orvandel/LICENSE
    share/doc/orvandel/README.md
    share/doc/orvandel/copyright
    share/doc/orvandel/changelog.gz
  )
  for size in 16 24 32 48 64 128 256 512; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
  done
  for f in "${expected[@]}"; do
    [ -s "$p/$f" ] || fail "$prefix/$f is missing or empty"
  done
  for size in 16 24 32 48 64 128 256 512; do
    png=$p/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    got=$(png_size "$png") || fail "$png is not a PNG"
    [ "$got" = "$size $size" ] || fail "${size}x${size} icon is $got"
  done
  # Nothing is installed beyond the list.
  count=$(find "$root" -type f | wc -l)
  [ "$count" -eq ${#expected[@]} ] || { find "$root" -type f >&2; fail "$count files installed, ${#expected[@]} expected"; }
  [ -x "$p/bin/orvandel" ] || fail "bin/orvandel is not executable"
  grep -qa "@(#)orvandel $version" "$p/bin/orvandel" || fail "bin/orvandel does not carry version $version"
  gzip -t "$p/share/man/man1/orvandel.1.gz" "$p/share/doc/orvandel/changelog.gz" || fail "bad gzip"
  named=$(zcat "$p/share/man/man1/orvandel.1.gz" | grep -Eo 'share/doc/orvandel/[A-Za-z0-9._-]*[A-Za-z0-9]' || true)
  for f in $named; do
    [ -f "$p/$f" ] || fail "the manual page names $f, which is not installed"
  done

  DESTDIR=$root cmake --build "$build" --target uninstall >/dev/null || fail "the uninstall target failed"
  left=$(find "$root" -type f)
  [ -z "$left" ] || { echo "$left" >&2; fail "uninstall left files behind"; }
done
