#!/usr/bin/env bash
# Sets up, builds and runs every test: the release build (unit, window and
# end-to-end tests, which start their own X server, and the Windows program
# under Wine), then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test

# The release tree also cross-builds the Windows program (64- and 32-bit) and
# runs the 64-bit one under Wine: CTest cases labelled "wine" (tests/wine).
windows_tests=(-DORVANDEL_WINDOWS_TESTS=ON)

scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DORVANDEL_SANITIZE=OFF -DORVANDEL_TESTS=ON -DORVANDEL_BENCH=ON "${windows_tests[@]}"
ctest --test-dir build --output-on-failure -j 2

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DORVANDEL_SANITIZE=ON -DORVANDEL_TESTS=ON -DORVANDEL_BENCH=OFF
ctest --test-dir build-asan --output-on-failure -j 2
