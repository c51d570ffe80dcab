#!/usr/bin/env bash
# check_version_info.sh PATH_FILE WINE64 WINESERVER VERSION_INFO.exe VERSION LICENSE EXE...
# Each program's version information, as Windows reads it, names the whole
# version (MAJOR.MINOR.PATCH, the fourth number 0) in its fixed and string
# forms, "Orvandel" as its description (Task Manager's name for the
# process) and LICENSE's copyright line.
set -uo pipefail
path_file=$1 wine64=$2 wineserver=$3 reader=$4 version=$5 license=$6
shift 6
here=$(dirname "$0")
copyright=$(grep -m1 '^Copyright ' "$license") || { echo "FAIL: no copyright line in $license"; exit 1; }
failed=0
for exe in "$@"; do
  # Windows sees the host's / as drive Z:.
  if ! info=$("$here/run_in_prefix.sh" "$path_file" "$wine64" "$wineserver" "$reader" "Z:${exe//\//\\}" | tr -d '\r'); then
    echo "FAIL $exe: no version information could be read"
    failed=1
    continue
  fi
  echo "$exe: $(tr '\n' ' ' <<<"$info")"
  while IFS='|' read -r name want; do
    got=$(sed -n "s/^$name=//p" <<<"$info")
    if [ "$got" != "$want" ]; then
      echo "FAIL $exe: $name is \"$got\", not \"$want\""
      failed=1
    fi
  done <<EXPECTED
FILEVERSION|$version.0
PRODUCTVERSION|$version.0
FileVersion|$version
ProductVersion|$version
FileDescription|Orvandel
ProductName|Orvandel
LegalCopyright|$copyright
OriginalFilename|orvandel.exe
EXPECTED
done
exit $failed
