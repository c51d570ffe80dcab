#!/usr/bin/env bash
# Sets up, builds and starts Orvandel. The window needs a display, so that
# comes first: a terminal in a desktop session has one, and so has ssh -X.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset); run it from a terminal in your desktop session, or over ssh with ssh -X" >&2
  exit 1
fi
scripts/setup.sh run
scripts/build.sh build-app -DCMAKE_BUILD_TYPE=Release -DORVANDEL_TESTS=OFF -DORVANDEL_BENCH=OFF
echo "starting build-app/orvandel"
exec build-app/orvandel
