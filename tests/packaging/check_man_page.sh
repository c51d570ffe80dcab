#!/usr/bin/env bash
# The manual page is clean for mandoc's lint and for man -l with groff's
# warnings on, and has the sections a user looks for.
#   check_man_page.sh PAGE PAGE.gz
set -euo pipefail
page=$1 compressed=$2
fail() { echo "man page: $*" >&2; exit 1; }

mandoc -T lint -W warning "$page" || fail "mandoc -T lint warns"
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$compressed" 2>"$errors") || fail "man -l failed"
if [ -s "$errors" ]; then cat "$errors" >&2; fail "man -l warns"; fi
for section in NAME SYNOPSIS DESCRIPTION KEYBOARD OPTIONS "EXIT STATUS"; do
  grep -q "^$section" <<<"$text" || fail "no section $section"
done
