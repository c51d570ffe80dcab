#!/usr/bin/env bash
# The browser tests (tests/web): builds the site, serves it on a free port,
# runs the tests in headless Chromium and stops the server. One line per
# phase; the details in .logs/.
#   scripts/test-web.sh [NATIVE_BUILD]
# NATIVE_BUILD (build/ unless given) is a native tree with the glyph baker
# and orvandel_snapshot, whose renderings the tests compare the page with.
# ORVANDEL_WEB_ASSERTIONS=1 tests a build with emscripten's runtime checks
# (scripts/build-web.sh).
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/phase.sh
native=${1:-build}
baker=$native/tools/glyph_baker/orvandel_glyph_baker
snapshot=$native/tests/e2e/orvandel_snapshot
for tool in "$baker" "$snapshot"; do
  if ! [ -x "$tool" ]; then
    echo "test-web.sh: $tool is missing; build $native/ with the tests first" >&2
    exit 1
  fi
done
if ! [ -d tests/web/node_modules/puppeteer-core ]; then
  echo "test-web.sh: puppeteer-core is not installed in tests/web (scripts/setup.sh test installs it)" >&2
  exit 1
fi

ORVANDEL_GLYPH_BAKER=$PWD/$baker scripts/build-web.sh || exit 1

log=.logs/web-server.log
mkdir -p .logs
node scripts/serve-web.js build-web/site 0 >"$log" 2>&1 &
server=$!
stop_server() { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }
trap stop_server EXIT
address=
for _ in $(seq 100); do
  address=$(sed -n 's/^serving .* at \(http:.*\)$/\1/p' "$log")
  [ -n "$address" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "test-web.sh: the server did not start: $(tail -n 1 "$log")" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$address" ]; then
  echo "test-web.sh: the server did not say where it listens within 10 s (log: $log)" >&2
  exit 1
fi
echo "serving build-web/site/ at $address (log: $log)"

# In a subshell, so that a failure's log is still found from here.
run_tests() (
  cd tests/web &&
    ORVANDEL_WEB_URL=$address ORVANDEL_SNAPSHOT=$PWD/../../$snapshot node --test --test-concurrency=1 window.test.js
)
phase .logs/web-tests.log "testing in headless Chromium (log: .logs/web-tests.log)" run_tests
