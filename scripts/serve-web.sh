#!/usr/bin/env bash
# Serves build-web/site/ (scripts/build-web.sh makes it) on this machine,
# with the cross-origin isolation headers the page wants:
#   scripts/serve-web.sh [PORT]    PORT 8000 unless given; 0 picks a free one
# Prints the address to open and serves until stopped (Ctrl+C).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v node >/dev/null 2>&1; then
  echo "serve-web.sh: node is not installed (scripts/setup.sh test installs it)" >&2
  exit 1
fi
exec node scripts/serve-web.js build-web/site "${1:-8000}"
