#!/usr/bin/env bash
# Cross-builds the Windows program with MinGW-w64, 64- and 32-bit:
#   build-windows/x86_64/orvandel.exe and build-windows/i686/orvandel.exe.
# Installs the cross compilers with apt-get when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v i686-w64-mingw32-g++-posix >/dev/null; then
  sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64 cmake make
fi

for arch in x86_64 i686; do
  cmake -S . -B "build-windows/$arch" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-$arch-w64-mingw32.cmake" >/dev/null
  cmake --build "build-windows/$arch" -j "$(nproc)" --target orvandel
  echo "build-windows/$arch/orvandel.exe"
done
