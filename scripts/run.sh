#!/usr/bin/env bash
# Sets up, builds and starts Orvandel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
scripts/build.sh build-app -DCMAKE_BUILD_TYPE=Release -DORVANDEL_TESTS=OFF -DORVANDEL_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "orvandel: no display (DISPLAY and WAYLAND_DISPLAY are unset); try: xvfb-run -s '-screen 0 1024x768x24' scripts/run.sh" >&2
  exit 1
fi
exec build-app/orvandel
