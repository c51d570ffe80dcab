#!/usr/bin/env bash
# Builds Orvandel for the browser into build-web/site/: index.html, the
# program (orvandel.js, orvandel.wasm), the icon, a web app manifest and a
# service worker. The folder is ready for any static host that sends the
# cross-origin isolation headers (scripts/serve-web.sh does).
#   scripts/build-web.sh              builds the glyph baker natively in
#                                     build-web/native/ first
#   ORVANDEL_GLYPH_BAKER=PATH scripts/build-web.sh
#                                     uses that native glyph baker instead
#   ORVANDEL_WEB_ASSERTIONS=1 scripts/build-web.sh
#                                     with emscripten's runtime checks, which
#                                     trap on a path to a wait that Asyncify
#                                     was not told of (not for shipping)
# Needs Debian's emscripten (scripts/setup.sh test installs it). One line per
# phase; the details in .logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/phase.sh

if ! command -v emcmake >/dev/null 2>&1; then
  echo "build-web.sh: emscripten's emcmake is not installed (scripts/setup.sh test installs it)" >&2
  exit 1
fi
# Debian's node does not look in Debian's own node modules, where emscripten
# finds acorn; the frozen system-library cache is used when it is writable,
# else a copy of it here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ -z "${EM_CACHE:-}" ] && ! [ -w /usr/share/emscripten/cache ]; then
  export EM_CACHE=$PWD/build-web/em-cache
  [ -d "$EM_CACHE" ] || cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi

baker=${ORVANDEL_GLYPH_BAKER:-}
build_baker() {
  cmake -S . -B build-web/native -DCMAKE_BUILD_TYPE=Release -DORVANDEL_TESTS=OFF -DORVANDEL_BENCH=OFF &&
    cmake --build build-web/native -j 2 --target orvandel_glyph_baker
}
if [ -z "$baker" ]; then
  phase .logs/build-web-native.log "building the native glyph baker in build-web/native/ (log: .logs/build-web-native.log)" \
    build_baker || exit 1
  baker=$PWD/build-web/native/tools/glyph_baker/orvandel_glyph_baker
fi
if ! [ -x "$baker" ]; then
  echo "build-web.sh: no glyph baker at $baker" >&2
  exit 1
fi

build_wasm() {
  local assertions=OFF
  [ "${ORVANDEL_WEB_ASSERTIONS:-0}" = 1 ] && assertions=ON
  emcmake cmake -S . -B build-web/wasm -DCMAKE_BUILD_TYPE=Release -DORVANDEL_GLYPH_BAKER="$(realpath "$baker")" \
    -DORVANDEL_WEB_ASSERTIONS=$assertions &&
    cmake --build build-web/wasm -j 2 --target orvandel_site
}
phase .logs/build-web-wasm.log "building the program for the browser in build-web/wasm/ (log: .logs/build-web-wasm.log)" \
  build_wasm || exit 1

assemble() {
  rm -rf build-web/site.new
  cp -r build-web/wasm/site build-web/site.new
  # The service worker's cache is named after what it keeps.
  local version
  version=$(cat build-web/site.new/index.html build-web/site.new/orvandel.js build-web/site.new/orvandel.wasm | sha256sum | cut -c1-16)
  sed -i "s/@ORVANDEL_SITE_VERSION@/$version/" build-web/site.new/service-worker.js
  rm -rf build-web/site
  mv build-web/site.new build-web/site
}
assemble
wasm=$(stat -c %s build-web/site/orvandel.wasm)
js=$(stat -c %s build-web/site/orvandel.js)
echo "build-web/site/ is ready: orvandel.wasm $wasm bytes, orvandel.js $js bytes"
