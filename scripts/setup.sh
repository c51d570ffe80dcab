#!/usr/bin/env bash
# Installs the Debian packages Orvandel needs, if any are missing. Safe to run
# again.
#   scripts/setup.sh run    what building and running the program needs
#   scripts/setup.sh test   that, plus what the tests, benchmarks and
#                           packaging checks need
set -euo pipefail

# Building and running.
run_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev libx11-dev libxext-dev
  fonts-liberation2 fonts-dejavu-core
)

# Tests, benchmarks, end-to-end servers and packaging checks.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev
  xvfb xdotool x11-apps x11-utils x11-xserver-utils imagemagick
  locales weston
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64 googletest
  desktop-file-utils appstream lintian librsvg2-bin mandoc dpkg-dev file
  valgrind
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: scripts/setup.sh run|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
