#!/usr/bin/env bash
# The AppStream metadata passes appstreamcli's pedantic validation without the
# network and gives what a software centre shows: a short summary, the
# developer, addresses under the homepage, branding colours, the display and
# input the window needs, captioned screenshots of this release that exist in
# docs/ at their stated size, and release notes for every release.
#   check_metainfo.sh METAINFO APP_ID VERSION HOMEPAGE DOCS_DIR
set -euo pipefail
metainfo=$1 app_id=$2 version=$3 homepage=$4 docs=$5
fail() { echo "metainfo: $*" >&2; exit 1; }

# The one finding allowed is the hint against capitals in the id, which is
# the reverse-DNS name the desktop entry and the window class share. Before
# AppStream 1.0 the validator does not know <developer> and says so.
report=$(appstreamcli validate --pedantic --no-net "$metainfo") ||
  { echo "$report" >&2; fail "appstreamcli validate failed"; }
allowed='^P: [^ ]+ cid-contains-uppercase-letter '
major=$(appstreamcli --version | sed -n 's/^AppStream version: \([0-9]*\)\..*/\1/p')
[ "${major:-0}" -ge 1 ] || allowed+='|^I: [^ ]+ unknown-tag developer$'
findings=$(grep -E '^[EWIP]: ' <<<"$report" | grep -Ev "$allowed" || true)
[ -z "$findings" ] || { echo "$report" >&2; fail "validator findings: $findings"; }

# xpath EXPR: the text of what EXPR selects, one result a line.
xpath() { xmllint --xpath "$1" "$metainfo" 2>/dev/null || true; }
count() { xmllint --xpath "count($1)" "$metainfo"; }
is() { [ "$(xpath "$1")" = "$2" ] || fail "$1 is '$(xpath "$1")', not '$2'"; }

is 'string(/component/id)' "$app_id"
is 'string(/component/launchable[@type="desktop-id"])' "$app_id.desktop"
is 'string(/component/provides/binary)' orvandel
is 'string(/component/content_rating/@type)' oars-1.1
summary=$(xpath 'string(/component/summary)')
[ -n "$summary" ] && [ ${#summary} -le 35 ] || fail "summary '$summary' is empty or over 35 characters"
[ -n "$(xpath 'string(/component/developer[@id]/name)')" ] || fail "no <developer id><name>"
[ "$(count /component/developer_name)" = 0 ] || fail "the deprecated <developer_name> is there"

# Every address, screenshots included, lies under the homepage.
for type in homepage bugtracker vcs-browser help contact; do
  [ -n "$(xpath "string(/component/url[@type='$type'])")" ] || fail "no <url type=\"$type\">"
done
while read -r url; do
  case $url in "$homepage"/*) ;; *) fail "$url is not under $homepage" ;; esac
done < <(xpath '/component/url/text() | /component/screenshots/screenshot/image/text()')

for scheme in light dark; do
  colour=$(xpath "string(/component/branding/color[@type='primary'][@scheme_preference='$scheme'])")
  [[ $colour =~ ^#[0-9a-f]{6}$ ]] || fail "primary $scheme colour is '$colour'"
done
# The 754 x 629 client area: its shorter side on the shortest, its longer on
# the longest side of the display.
is 'string(/component/requires/display_length[not(@side) or @side="shortest"][@compare="ge"])' 629
is 'string(/component/requires/display_length[@side="longest"][@compare="ge"])' 754
[ "$(count '/component/*/control[.="pointing"]')" = 1 ] || fail "no pointing control"

# Screenshots: at least three, one default, each captioned and fetched from
# this release's tag, of a PNG in docs/ whose size is the one stated.
shots=$(count /component/screenshots/screenshot)
[ "$shots" -ge 3 ] || fail "$shots screenshots"
[ "$(count '/component/screenshots/screenshot[@type="default"]')" = 1 ] || fail "not one default screenshot"
for i in $(seq 1 "$shots"); do
  shot="/component/screenshots/screenshot[$i]"
  [ -n "$(xpath "string($shot/caption)")" ] || fail "screenshot $i has no caption"
  url=$(xpath "string($shot/image)")
  case $url in */raw/v$version/docs/*.png) ;; *) fail "screenshot $i is not from tag v$version: $url" ;; esac
  png=$docs/$(basename "$url")
  [ -f "$png" ] || fail "$url names $png, which is missing"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  got=$(od -An -j 16 -N 8 -tu1 "$png" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  want="$(xpath "string($shot/image/@width)") $(xpath "string($shot/image/@height)")"
  [ "$got" = "$want" ] || fail "$png is $got, the metadata says $want"
done

# Release notes, newest first: a development release after this one, this
# one and 0.1.0, each dated and described.
n=$(count /component/releases/release)
releases=()
for i in $(seq 1 "$n"); do releases+=("$(xpath "string(/component/releases/release[$i]/@version)")"); done
[ "$n" -ge 3 ] && [ "${releases[1]}" = "$version" ] && [ "${releases[-1]}" = 0.1.0 ] ||
  fail "releases are ${releases[*]}: not a next one, $version, ..., 0.1.0"
[ "$(xpath 'string(/component/releases/release[1]/@type)')" = development ] ||
  fail "${releases[0]} is not a development release"
[ "$(count '/component/releases/release[@date and description/p]')" = "$n" ] ||
  fail "a release lacks a date or a description"
