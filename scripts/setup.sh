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
  libsdl2-dev libfreetype-dev libfontconfig-dev libx11-dev libxext-dev libwayland-dev
  libdecor-0-dev libxkbcommon-dev  # our own Wayland window: its toplevel, its keymap
  fonts-liberation2 fonts-dejavu-core
  librsvg2-bin libpng-dev  # the icons from their SVG, the window's icon from a PNG
  libdecor-0-plugin-1-cairo  # the title bar where a Wayland compositor draws none
)

# Tests, benchmarks, end-to-end servers and packaging checks.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev
  xvfb xdotool x11-apps x11-utils x11-xserver-utils imagemagick
  locales weston
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64 googletest
  wixl msitools  # the Windows installer: built with wixl, read back with msiinfo
  desktop-file-utils appstream libxml2-utils lintian mandoc man-db dpkg-dev file
  valgrind
  emscripten chromium  # the browser build and its tests (tests/web)
)
# The browser tests' Node and npm, unless they are on the PATH already.
command -v node >/dev/null 2>&1 || test_packages+=(nodejs)
command -v npm >/dev/null 2>&1 || test_packages+=(npm)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") purpose="running" ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") purpose="the tests" ;;
  *)
    echo "usage: scripts/setup.sh run|test" >&2
    exit 2
    ;;
esac

cd "$(dirname "$0")/.."
. scripts/phase.sh
log=.logs/setup.log

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# as_root COMMAND...: runs it as root, through sudo when not root already.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "setup: this needs root: $*" >&2
    return 1
  fi
}

# Another apt (unattended upgrades, a software centre) may hold the package
# system's locks: wait up to ten minutes for it. apt-get install waits by
# itself; apt-get update does not for the package lists' lock, so that is
# tried again while the lock is what stops it.
apt_wait=(-o DPkg::Lock::Timeout=600)
update_lists() {
  local deadline=$((SECONDS + 600)) out
  until out=$(as_root apt-get "${apt_wait[@]}" update -qq 2>&1); do
    echo "$out"
    if ! grep -q 'Could not get lock' <<<"$out" || [ $SECONDS -ge $deadline ]; then
      return 1
    fi
    echo "waiting for another apt to finish"
    sleep 10
  done
  echo "$out"
}
install_missing() {
  export DEBIAN_FRONTEND=noninteractive
  update_lists &&
    as_root apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

if [ ${#missing[@]} -gt 0 ]; then
  # sudo asks for a password on the terminal, not in the log.
  [ "$(id -u)" -eq 0 ] || ! [ -t 0 ] || as_root true
  noun=packages
  [ ${#missing[@]} -gt 1 ] || noun=package
  phase "$log" "setup: installing ${#missing[@]} $noun for $purpose (waits for any other apt; log: $log)" \
    install_missing || exit 1
else
  echo "setup: the ${#packages[@]} packages for $purpose are installed"
fi

# The tests read the decimal comma of a German locale.
generate_locale() {
  if grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  fi &&
    as_root locale-gen
}
if [ "${1:-test}" = test ] && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  phase .logs/locale.log "setup: generating the de_DE.UTF-8 locale (log: .logs/locale.log)" generate_locale || exit 1
fi

# The browser tests' one npm package, puppeteer-core, as the lockfile pins
# it; it drives the system's chromium, so no browser is downloaded.
install_web_test_modules() {
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
}
if [ "${1:-test}" = test ] && ! [ tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ]; then
  phase .logs/npm.log "setup: installing the browser tests' npm packages (log: .logs/npm.log)" install_web_test_modules || exit 1
fi
