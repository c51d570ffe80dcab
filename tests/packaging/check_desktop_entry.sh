#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate, starts the program without
# arguments and names the window class the program sets.
#   check_desktop_entry.sh ENTRY APP_ID
set -euo pipefail
entry=$1 app_id=$2
fail() { echo "desktop entry: $*" >&2; exit 1; }

# Hints (several main categories, as asked for) are not failures.
out=$(desktop-file-validate "$entry") || { echo "$out" >&2; fail "desktop-file-validate failed"; }
if grep -v ': hint: ' <<<"$out" | grep -q .; then echo "$out" >&2; fail "desktop-file-validate complains"; fi

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = orvandel ] || fail "Exec is '$(value Exec)', not plain 'orvandel'"
[ "$(value StartupWMClass)" = "$app_id" ] || fail "StartupWMClass is '$(value StartupWMClass)'"
[ "$(value Icon)" = "$app_id" ] || fail "Icon is '$(value Icon)'"
[ "$(value Categories)" = "Education;Science;Math;" ] || fail "Categories are '$(value Categories)'"
for key in Name GenericName Comment Keywords; do
  [ -n "$(value $key)" ] || fail "no $key"
done
