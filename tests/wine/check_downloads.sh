#!/usr/bin/env bash
# check_downloads.sh VERSION LICENSE MSIINFO MSIEXTRACT MSI ZIP EXE [ZIP EXE...]
# Each zip holds exactly the program it is made from, LICENSE.txt and
# README.txt, the texts with Windows' line ends and the README naming the
# version and the zip's architecture. The installer is a 64-bit, per-machine
# package of the version, with the product's lasting UpgradeCode, and holds
# the 64-bit program.
set -uo pipefail
version=$1 license=$2 msiinfo=$3 msiextract=$4 msi=$5
shift 5
# The product's identity for Windows Installer: never to change, or the next
# installer would install beside the old version instead of replacing it.
upgrade_code={F75300A5-D9AF-40E0-A31F-C7FE28386A79}

failed=0
fail() { echo "FAIL $*"; failed=1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# crlf_text FILE: every line ends in CR LF.
crlf_text() { [ "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" ] && [ "$(wc -l <"$1")" -gt 0 ]; }

win64_exe=
while [ $# -ge 2 ]; do
  zip=$(realpath -m "$1") exe=$2
  shift 2
  if [ ! -f "$zip" ]; then fail "$zip: missing"; continue; fi
  case $zip in
    *-win64.zip) bits=64-bit win64_exe=$exe ;;
    *-win32.zip) bits=32-bit ;;
    *) fail "$zip: named for no architecture"; continue ;;
  esac
  listing=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
  [ "$listing" = "LICENSE.txt README.txt orvandel.exe " ] || fail "$zip holds: $listing"
  dir=$scratch/$(basename "$zip" .zip)
  mkdir -p "$dir"
  (cd "$dir" && cmake -E tar xf "$zip") || { fail "$zip: cannot be extracted"; continue; }
  cmp -s "$dir/orvandel.exe" "$exe" || fail "$zip: orvandel.exe is not $exe"
  for text in README.txt LICENSE.txt; do
    crlf_text "$dir/$text" || fail "$zip: $text does not end its lines with CR LF"
  done
  tr -d '\r' <"$dir/LICENSE.txt" | cmp -s - "$license" || fail "$zip: LICENSE.txt is not $license"
  title=$(head -n 1 "$dir/README.txt" | tr -d '\r')
  [ "$title" = "Orvandel $version for $bits Windows" ] || fail "$zip: README.txt begins \"$title\""
  echo "$zip: $(stat -c %s "$zip") bytes: $listing"
done

if [ ! -f "$msi" ]; then
  fail "$msi: missing"
else
  property() { "$msiinfo" export "$msi" Property | tr -d '\r' | awk -F'\t' -v name="$1" '$1 == name { print $2 }'; }
  template=$("$msiinfo" suminfo "$msi" | sed -n 's/^Template: //p')
  [ "$template" = "x64;1033" ] || fail "$msi: a package for \"$template\", not x64"
  [ "$(property ProductVersion)" = "$version" ] || fail "$msi: version $(property ProductVersion)"
  [ "$(property ALLUSERS)" = 1 ] || fail "$msi: installs per user, not per machine"
  code=$(property UpgradeCode | tr 'a-f' 'A-F')
  [ "$code" = "$upgrade_code" ] || fail "$msi: UpgradeCode $code, not the product's $upgrade_code"
  mkdir -p "$scratch/msi"
  if "$msiextract" -C "$scratch/msi" "$msi" >/dev/null; then
    installed=$(find "$scratch/msi" -iname orvandel.exe | head -n 1)
    cmp -s "$installed" "$win64_exe" || fail "$msi: does not hold the 64-bit zip's program"
  else
    fail "$msi: msiextract cannot read it"
  fi
  echo "$msi: $(stat -c %s "$msi") bytes, $template, version $(property ProductVersion)"
fi
exit $failed
