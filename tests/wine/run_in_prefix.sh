#!/usr/bin/env bash
# run_in_prefix.sh PATH_FILE WINE64 WINESERVER PROGRAM.exe [ARG...]
# Runs a Windows console program in this run's Wine prefix, without a
# display, and passes on its exit status; the Wine server ends with it.
set -uo pipefail
path_file=$1 wine64=$2 wineserver=$3
shift 3
[ -f "$path_file" ] || { echo "run_in_prefix.sh: no Wine prefix (the setup case failed?)" >&2; exit 1; }
export WINEPREFIX WINEDEBUG=-all DISPLAY=
WINEPREFIX=$(cat "$path_file")
"$wine64" "$@"
status=$?
"$wineserver" -k 2>/dev/null
exit $status
