#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate without a word, starts the
# program without arguments, names the window class the program sets, says
# what the AppStream summary says and sits in one main menu category.
#   check_desktop_entry.sh ENTRY APP_ID SUMMARY
set -euo pipefail
entry=$1 app_id=$2 summary=$3
fail() { echo "desktop entry: $*" >&2; exit 1; }

out=$(desktop-file-validate "$entry" 2>&1) || { echo "$out" >&2; fail "desktop-file-validate failed"; }
[ -z "$out" ] || { echo "$out" >&2; fail "desktop-file-validate complains"; }

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = orvandel ] || fail "Exec is '$(value Exec)', not plain 'orvandel'"
[ "$(value StartupWMClass)" = "$app_id" ] || fail "StartupWMClass is '$(value StartupWMClass)'"
[ "$(value Icon)" = "$app_id" ] || fail "Icon is '$(value Icon)'"
[ "$(value Comment)" = "$summary" ] || fail "Comment is '$(value Comment)', not the summary '$summary'"

# Menus list an entry once under each main category it names.
main='AudioVideo Audio Video Development Education Game Graphics Network Office Science Settings System Utility'
categories=$(value Categories)
mains=0
for c in ${categories//;/ }; do
  if [[ " $main " == *" $c "* ]]; then mains=$((mains + 1)); fi
done
[ "$mains" -eq 1 ] || fail "Categories '$categories' name $mains main categories"
for key in Name GenericName Comment Keywords; do
  [ -n "$(value $key)" ] || fail "no $key"
done
