#!/usr/bin/env bash
# Sets up, builds and runs every test, in two build trees and a browser:
#   build/       release: unit tests, in-process window tests, end-to-end
#                tests (these start their own X server), packaging checks,
#                and the Windows program, cross-built for 64 and 32 bits,
#                with the 64-bit one tested under Wine (label "wine")
#   web          the browser build (build-web/), served locally and tested
#                in headless Chromium (tests/web), against build/'s renderings
#   build-asan/  the same tests with AddressSanitizer and
#                UndefinedBehaviorSanitizer
# Each tree is built and tested whatever the other gave. Each phase says one
# line; the build's output goes to .logs/DIR.log (its end shown when it
# fails), CTest's to DIR/ctest.log, of which only the failing cases (with
# their output) and CTest's closing summary are shown. One summary at the end
# says, per tree, whether it passed and how long it took; the exit status is
# non-zero if any of them failed.
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/phase.sh

if ! scripts/setup.sh test; then
  echo "test.sh: setting up the test packages failed" >&2
  exit 1
fi

names=()
declare -A outcome took

# step NAME COMMAND...: runs the command and records how it went.
step() {
  local name=$1 start=$SECONDS
  shift
  if "$@"; then outcome[$name]=passed; else outcome[$name]=FAILED; fi
  took[$name]=$((SECONDS - start))
  names+=("$name")
}

# without_passes: CTest's report less the cases that started and passed.
without_passes() {
  grep --line-buffered -v -E -e '^ *Start +[0-9]+: ' -e '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' \
    -e '^Test project ' -e '^Internal ctest changing into directory: '
  return 0
}

# build_and_test DIR [cmake options...]: configures and builds DIR, then runs
# its CTest cases; the last lines of CTest's report go into DIR/ctest-summary.
build_and_test() {
  local dir=$1
  shift
  rm -f "$dir/ctest-summary"
  if ! scripts/build.sh "$dir" "$@"; then
    mkdir -p "$dir" && echo "the build failed; see $(log_name "$dir")" >"$dir/ctest-summary"
    return 1
  fi
  echo "testing $dir/… (log: $dir/ctest.log)"
  local status=0
  ctest --test-dir "$dir" --output-on-failure -j 2 2>&1 | tee "$dir/ctest.log" | without_passes || status=1
  sed -n -e '/tests passed, /p' -e '/^The following tests FAILED:/,$p' "$dir/ctest.log" \
    | grep -v '^Errors while running CTest' >"$dir/ctest-summary"
  return $status
}

step build build_and_test build \
  -DCMAKE_BUILD_TYPE=Release -DORVANDEL_SANITIZE=OFF -DORVANDEL_TESTS=ON -DORVANDEL_BENCH=ON \
  -DORVANDEL_WINDOWS_TESTS=ON

# The browser build in headless Chromium, against build/'s renderings.
step web scripts/test-web.sh build

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
step build-asan build_and_test build-asan \
  -DCMAKE_BUILD_TYPE=Debug -DORVANDEL_SANITIZE=ON -DORVANDEL_TESTS=ON -DORVANDEL_BENCH=OFF

echo
echo "=== summary"
failed=0
for name in "${names[@]}"; do
  printf '%-12s %-7s %4d s\n' "$name" "${outcome[$name]}" "${took[$name]}"
  [ -f "$name/ctest-summary" ] && sed 's/^/             /' "$name/ctest-summary"
  [ "${outcome[$name]}" = passed ] || failed=1
done
exit $failed
