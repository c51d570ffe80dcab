#!/usr/bin/env bash
# Cross-builds the Windows program with MinGW-w64, 64- and 32-bit:
#   build-windows/x86_64/orvandel.exe and build-windows/i686/orvandel.exe.
# Installs the cross compilers with apt-get when they are missing. Says one
# line per phase (the output is in .logs/) and ends with each program's size
# in bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/phase.sh

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v i686-w64-mingw32-g++-posix >/dev/null; then
  sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  install_cross_compilers() {
    # Waits up to ten minutes for another apt to let go of the package system.
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq &&
      DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64 cmake make
  }
  phase .logs/setup-windows.log "installing the MinGW-w64 cross compilers (log: .logs/setup-windows.log)" \
    install_cross_compilers
fi

cross_build() {
  local arch=$1
  cmake -S . -B "build-windows/$arch" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-$arch-w64-mingw32.cmake" &&
    cmake --build "build-windows/$arch" -j "$(nproc)" --target orvandel
}
for arch in x86_64 i686; do
  log=$(log_name "build-windows/$arch")
  phase "$log" "building build-windows/$arch/ (log: $log)" cross_build "$arch"
done

for arch in x86_64 i686; do
  exe=build-windows/$arch/orvandel.exe
  echo "$exe: $(stat -c %s "$exe") bytes"
done
