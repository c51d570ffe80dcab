#!/usr/bin/env bash
# The manual page is clean for mandoc's lint and for man -l with groff's
# warnings on, has the sections a user looks for, and sends the reader only to
# addresses under the homepage.
#   check_man_page.sh PAGE PAGE.gz HOMEPAGE
set -euo pipefail
page=$1 compressed=$2 homepage=$3
fail() { echo "man page: $*" >&2; exit 1; }

mandoc -T lint -W warning "$page" || fail "mandoc -T lint warns"
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$compressed" 2>"$errors") || fail "man -l failed"
if [ -s "$errors" ]; then cat "$errors" >&2; fail "man -l warns"; fi
for section in NAME SYNOPSIS DESCRIPTION KEYBOARD OPTIONS "EXIT STATUS" "SEE ALSO"; do
  grep -q "^$section" <<<"$text" || fail "no section $section"
done
urls=$(grep -Eo 'https?://[^ "]*' "$page" || true)
[ -n "$urls" ] || fail "no address of the homepage"
while read -r url; do
  case $url in "$homepage"/*) ;; *) fail "$url is not under $homepage" ;; esac
done <<<"$urls"
