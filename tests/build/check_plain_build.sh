#!/usr/bin/env bash
# The plain build the README gives a newcomer, on a machine set up with
# `scripts/setup.sh run` only: the test and benchmark packages are hidden
# from CMake (GoogleTest and Google Benchmark disabled, Cairo's pkg-config
# file left out of pkg-config's path).
#   check_plain_build.sh SOURCE SCRATCH plain
#       configures and builds SOURCE in SCRATCH as the README says; both
#       must work, say what was left out, and make a program that refuses a
#       missing display with status 1 and one line.
#   check_plain_build.sh SOURCE SCRATCH explicit-on
#       asking for the tests or the benchmarks by name there must stop the
#       configuration, naming what is missing.
set -uo pipefail
src=$1 scratch=$2 mode=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/pkgconfig"
# pkg-config's own path, less Cairo.
IFS=: read -ra pc_dirs <<<"$(pkg-config --variable pc_path pkg-config)"
for d in "${pc_dirs[@]}"; do
  for pc in "$d"/*.pc; do
    [ -e "$pc" ] || continue
    case ${pc##*/} in cairo*.pc) continue ;; esac
    [ -e "$scratch/pkgconfig/${pc##*/}" ] || ln -s "$pc" "$scratch/pkgconfig/"
  done
done
export PKG_CONFIG_LIBDIR=$scratch/pkgconfig
unset PKG_CONFIG_PATH
pkg-config --exists cairo && fail "Cairo is still visible to pkg-config"
hide=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

case $mode in
plain)
  tree=$scratch/build-plain
  echo "--- cmake -S . -B build-plain"
  cmake -S "$src" -B "$tree" "${hide[@]}" >"$scratch/configure.log" 2>&1
  status=$?
  cat "$scratch/configure.log"
  [ $status -eq 0 ] || fail "configuring failed (status $status)"
  grep -q 'Leaving out the tests: missing GoogleTest' "$scratch/configure.log" ||
    fail "configuring did not say the tests were left out for want of GoogleTest"
  grep -q 'Leaving out the benchmarks: missing .*Cairo' "$scratch/configure.log" ||
    fail "configuring did not say the benchmarks were left out for want of Cairo"

  echo "--- cmake --build build-plain -j2"
  cmake --build "$tree" -j2 || fail "building failed"
  [ -x "$tree/orvandel" ] || fail "no program at build-plain/orvandel"

  echo "--- orvandel with no display"
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  (cd "$tree" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER= XDG_RUNTIME_DIR="$runtime" \
    timeout 120 ./orvandel >"$scratch/out" 2>"$scratch/err" </dev/null)
  status=$?
  cat "$scratch/err"
  [ $status -eq 1 ] || fail "the program ended with status $status, not 1"
  lines=$(wc -l <"$scratch/err")
  [ "$lines" -eq 1 ] || fail "the program said $lines lines on stderr, not 1"
  grep -q '^orvandel: ' "$scratch/err" || fail "the line does not begin with 'orvandel: '"
  ;;
explicit-on)
  # option, what the configuration must name
  cases=(
    "ORVANDEL_TESTS GoogleTest (libgtest-dev)"
    "ORVANDEL_BENCH Cairo (libcairo2-dev)"
  )
  for c in "${cases[@]}"; do
    option=${c%% *} needed=${c#* }
    tree=$scratch/$option
    echo "--- cmake -D$option=ON"
    cmake -S "$src" -B "$tree" "${hide[@]}" "-D$option=ON" >"$scratch/$option.log" 2>&1
    status=$?
    cat "$scratch/$option.log"
    [ $status -ne 0 ] || fail "-D$option=ON configured without $needed"
    grep -qF "$needed" "$scratch/$option.log" || fail "-D$option=ON failed without naming $needed"
  done
  ;;
*) fail "unknown mode $mode" ;;
esac
echo "ok"
