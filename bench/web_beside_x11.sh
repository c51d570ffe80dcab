#!/usr/bin/env bash
# One measured run of the browser build beside the X11 window: frame_pacing
# over a whole orbit on an Xvfb (SDL's x11 driver, our presenter), then
# bench/web_pacing.js in headless Chromium on the site scripts/build-web.sh
# made, served as scripts/serve-web.sh serves it; the load average around
# each.
#   bench/web_beside_x11.sh [BUILD_DIR]      (default build/, with -DORVANDEL_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pacing=$build/bench/frame_pacing
snapshot=$build/tests/e2e/orvandel_snapshot
tool=web_beside_x11
for f in "$pacing" "$snapshot" build-web/site/index.html tests/web/node_modules/puppeteer-core/package.json; do
  [ -e "$f" ] || {
    echo "$tool: $f is missing; build with -DORVANDEL_BENCH=ON and ORVANDEL_TESTS=ON, run scripts/build-web.sh and scripts/setup.sh test" >&2
    exit 1
  }
done

source bench/own_xvfb.sh

echo "== X11 (Xvfb $DISPLAY), load average $(cut -d' ' -f1-3 /proc/loadavg)"
SDL_VIDEODRIVER=x11 "$pacing" --server-pid "$xvfb" |
  grep -E 'period, |mean |deviation from|drawing \(|frames per second'

node scripts/serve-web.js build-web/site 0 >"$scratch/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  grep -q '^serving' "$scratch/server.log" && break
  sleep 0.1
done
url=$(sed -n 's/^serving .* at //p' "$scratch/server.log")
echo "== browser ($url), load average $(cut -d' ' -f1-3 /proc/loadavg)"
node bench/web_pacing.js "$url" build-web/site "$snapshot"
echo "== load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
