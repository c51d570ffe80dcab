#!/usr/bin/env bash
# The AppStream metadata passes appstreamcli's validation without the network
# and describes this release, the desktop entry and the binary.
#   check_metainfo.sh METAINFO APP_ID VERSION
set -euo pipefail
metainfo=$1 app_id=$2 version=$3
fail() { echo "metainfo: $*" >&2; exit 1; }

appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate failed"
has() { grep -q -- "$1" "$metainfo" || fail "no $1"; }
has "<id>$app_id</id>"
has "<release version=\"$version\""
has "<launchable type=\"desktop-id\">$app_id.desktop</launchable>"
has "<binary>orvandel</binary>"
has '<content_rating type="oars-1.1"'
has '<screenshot type="default">'
