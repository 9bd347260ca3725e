#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that are missing for the given purpose, then configures and
# builds with the named CMake preset.  Usage: scripts/setup.sh play|test|web|relay
# play and web build quietly (a line when there is work, the tools' output on a failure);
# test shows the whole build; relay builds nothing: it installs the relay's server and the
# room service's modules (relay/).
set -euo pipefail

purpose=${1:-play}
cd "$(dirname "$0")/.."

# fonts-pc is the window's font: keep it the same as ESTATIUM_WINDOW_FONT_PACKAGE. libpng-dev:
# the tool beside the font's table writes the web page's icons as PNG files.
# Online play: libnats (NATS), zlib (full frames deflated), libcurl (the room service),
# nlohmann's JSON (the room's links and control messages).
packages=(g++ cmake ninja-build pkgconf libncurses-dev libsdl2-dev libsdl2-image-dev libfreetype-dev libpng-dev fonts-pc
          libnats-dev zlib1g-dev libcurl4-openssl-dev nlohmann-json3-dev)
if [ "$purpose" = test ]; then
  # clang-format: Debian 12's, version 14, which scripts/check_format.sh checks the C++ with.
  # locales: the definitions the tests make locales with a decimal comma from (localedef).
  # openssl: the certificate of the relay's TLS test.
  packages+=(libgtest-dev libgmock-dev tmux sox python3 clang clang-format libclang-rt-dev libc++-dev libc++abi-dev
             groff-base man-db lintian desktop-file-utils appstream dpkg-dev file locales
             xvfb xdotool x11-utils imagemagick chromium openssl)
  # npm for the browser tests' driver; a Node that brings its own npm has no room for Debian's.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
# The web page: Debian's emscripten, Node to run its tools and the page's tests, Python to
# make it one version and to serve it, brotli to compress its files at build time.
if [ "$purpose" = test ] || [ "$purpose" = web ]; then
  packages+=(emscripten nodejs python3 brotli)
fi
# The relay for online play (./play --relay, the local one of ./play --web, the online tests):
# Debian's nats-server, and Node for the room service.
if [ "$purpose" = relay ]; then
  packages=(nodejs python3)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
if [ "$purpose" = test ] || [ "$purpose" = web ] || [ "$purpose" = relay ]; then
  packages+=(nats-server)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Says "Building ESTATIUM..." once, at the first line of the build that is real work: a
# build that is up to date only checks its globs and its includes, and (the web page) asks
# the native tool's own build, which has nothing to do either.
announce_work() {
  local said=""
  while IFS= read -r line; do
    case "$line" in
      *"Re-checking globbed directories"* | *"Checking that every include runs down"* | "ninja: no work to do."* | \
        *"Performing build step for '"* | *"No install step for '"* | *"Completed '"*) ;;
      *)
        if [ -z "$said" ]; then
          echo "Building ESTATIUM..."
          said=1
        fi
        ;;
    esac
  done
}

# Configures and builds with a preset, quietly: nothing is said when it is up to date and
# one line when something is built; what the tools said is shown only when it fails.
quiet_build() {
  local preset=$1 log status=0
  log="$(mktemp)"
  # shellcheck disable=SC2064 # the name is fixed now: the log goes whatever ends the script
  trap "rm -f '$log'" EXIT
  # Shows what the tools said, then one line, and ends with the status given.
  fail() {
    cat "$log" >&2
    rm -f "$log"
    echo "estatium: $2 (what the tools said is above)" >&2
    exit "$1"
  }
  cmake --preset "$preset" >"$log" 2>&1 || fail 1 "configuring the $preset build failed"
  cmake --build --preset "$preset" 2>&1 | tee -a "$log" | announce_work || status=$?
  [ "$status" -eq 0 ] || fail "$status" "the $preset build failed"
  rm -f "$log"
}

# The relay's modules from its lock file (the room service's, and the online tests' NATS
# client, small enough to go along): "if-old" leaves them be unless the lock file is newer
# than the installed ones, so that ./play --relay never pulls them from under a running test.
relay_modules() {
  if [ "$1" = if-old ] && [ -f relay/node_modules/.package-lock.json ] &&
    ! [ relay/package-lock.json -nt relay/node_modules/.package-lock.json ]; then
    return 0
  fi
  (cd relay && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
}

if [ "$purpose" = relay ]; then
  relay_modules if-old
elif [ "$purpose" = play ]; then
  quiet_build release
elif [ "$purpose" = web ]; then
  quiet_build web
  # Online play on the page needs the local relay; without it the page plays as it always did.
  relay_modules if-old >/dev/null 2>&1 || echo "estatium: the relay's modules could not be installed: the page plays without online play" >&2
else
  cmake --preset ci >/dev/null
  cmake --build --preset ci
  # The browser page and the driver of its tests (puppeteer-core, from the lock file; it
  # drives the installed Chromium and downloads no browser of its own).
  cmake --preset web >/dev/null
  cmake --build --preset web
  (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  # The room service and the online tests' NATS client.
  relay_modules always
fi
