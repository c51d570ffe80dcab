#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR [cmake options...]
# Says one line; CMake's and the compiler's output go to .logs/DIR.log.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/phase.sh
dir=$1
shift
configure_and_build() {
  cmake -S . -B "$dir" "$@" && cmake --build "$dir" -j "$(nproc)"
}
phase "$(log_name "$dir")" "building $dir/ (log: $(log_name "$dir"))" configure_and_build "$@"
