#!/usr/bin/env bash
# Cross-builds the Windows program with MinGW-w64, 64- and 32-bit, and what a
# Windows user downloads:
#   build-windows/x86_64/orvandel.exe, orvandel-VERSION-win64.zip and
#                        orvandel-VERSION-win64.msi (the installer)
#   build-windows/i686/orvandel.exe and orvandel-VERSION-win32.zip
# Installs the cross compilers and wixl with apt-get when they are missing.
# Says one line per phase (the output is in .logs/) and ends with each file's
# size in bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/phase.sh

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v i686-w64-mingw32-g++-posix >/dev/null ||
  ! command -v wixl >/dev/null; then
  sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  install_tools() {
    # Waits up to ten minutes for another apt to let go of the package system.
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq &&
      DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64 cmake make wixl
  }
  phase .logs/setup-windows.log "installing the MinGW-w64 cross compilers and wixl (log: .logs/setup-windows.log)" \
    install_tools
fi

cross_build() {
  local arch=$1 targets=(orvandel windows_zip)
  [ "$arch" = i686 ] || targets+=(windows_msi)
  cmake -S . -B "build-windows/$arch" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-$arch-w64-mingw32.cmake" &&
    cmake --build "build-windows/$arch" -j "$(nproc)" --target "${targets[@]}"
}
for arch in x86_64 i686; do
  log=$(log_name "build-windows/$arch")
  phase "$log" "building build-windows/$arch/ (log: $log)" cross_build "$arch"
done

version=$(sed -n 's/^project(orvandel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for file in build-windows/x86_64/orvandel.exe build-windows/i686/orvandel.exe \
  "build-windows/x86_64/orvandel-$version-win64.zip" "build-windows/i686/orvandel-$version-win32.zip" \
  "build-windows/x86_64/orvandel-$version-win64.msi"; do
  echo "$file: $(stat -c %s "$file") bytes"
done
