#!/usr/bin/env bash
# wine_prefix.sh create|remove PATH_FILE WINE64 WINESERVER
# Makes a fresh Wine prefix in a temporary folder and writes its path to
# PATH_FILE, or ends its Wine server and removes it again.
set -euo pipefail
action=$1 path_file=$2 wine64=$3 wineserver=$4
export WINEDEBUG=-all
case $action in
  create)
    if [ -f "$path_file" ]; then "$0" remove "$@"; fi
    dir=$(mktemp -d "${TMPDIR:-/tmp}/orvandel-wine-XXXXXX")
    export WINEPREFIX=$dir/prefix
    # No Mono or Gecko: the programs need neither, and their installers ask.
    WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= "$wine64" wineboot -i >/dev/null 2>&1 || true
    # The copy named orvandel_framed.exe runs unmanaged: Wine draws its frame
    # and minimises it itself, as Windows does. Windows dragged by the frame
    # show their contents as they go, Windows' default.
    DISPLAY= "$wine64" reg add 'HKCU\Software\Wine\AppDefaults\orvandel_framed.exe\X11 Driver' \
      /v Managed /d N /f >/dev/null 2>&1
    DISPLAY= "$wine64" reg add 'HKCU\Control Panel\Desktop' /v DragFullWindows /d 1 /f >/dev/null 2>&1
    "$wineserver" -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "wine_prefix.sh: wineboot made no prefix in $WINEPREFIX" >&2; exit 1; }
    echo "$WINEPREFIX" >"$path_file"
    echo "Wine prefix: $WINEPREFIX"
    ;;
  remove)
    [ -f "$path_file" ] || exit 0
    export WINEPREFIX
    WINEPREFIX=$(cat "$path_file")
    "$wineserver" -k 2>/dev/null || true
    case $WINEPREFIX in
      */orvandel-wine-*/prefix) rm -rf "$(dirname "$WINEPREFIX")" ;;
    esac
    rm -f "$path_file"
    ;;
  *)
    echo "usage: wine_prefix.sh create|remove PATH_FILE WINE64 WINESERVER" >&2
    exit 2
    ;;
esac
