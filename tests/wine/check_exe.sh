#!/usr/bin/env bash
# check_exe.sh EXE OBJDUMP [EXE OBJDUMP...]
# Each program is a GUI-subsystem executable that needs no DLL beyond the
# system's own and carries an icon, an application manifest and version
# information; prints its size.
set -uo pipefail
failed=0
fail() { echo "FAIL $exe: $*"; failed=1; }
while [ $# -ge 2 ]; do
  exe=$1 objdump=$2
  shift 2
  if [ ! -f "$exe" ]; then fail "missing"; continue; fi
  headers=$("$objdump" -p "$exe")
  grep -q "Subsystem.*(Windows GUI)" <<<"$headers" || fail "not a GUI-subsystem program"
  dlls=$(grep "DLL Name:" <<<"$headers" | awk '{print $3}' | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
  for dll in $dlls; do
    case $dll in
      kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll | advapi32.dll | shell32.dll) ;;
      api-ms-win-*) ;;
      *) fail "needs $dll" ;;
    esac
  done
  # Resource types, the first level of the resource directory: 14 is a
  # group icon, 16 version information, 24 a manifest.
  types=$(sed -n '/The .rsrc Resource Directory section/,/^$/p' <<<"$headers" | grep -E '^[0-9a-f]+   Entry: ID:')
  grep -q "ID: 0x00000e," <<<"$types" || fail "no icon resource"
  grep -q "ID: 0x000010," <<<"$types" || fail "no version resource"
  grep -q "ID: 0x000018," <<<"$types" || fail "no application manifest"
  size=$(stat -c %s "$exe")
  echo "$exe: $size bytes ($(( (size + 1023) / 1024 )) KiB), imports: $dlls"
  [ "$size" -le $((2 * 1024 * 1024)) ] || fail "larger than 2 MB"
done
exit $failed
