#!/usr/bin/env bash
# Installs the Debian packages that are missing for the given purpose, then configures and
# builds with the named CMake preset.  Usage: scripts/setup.sh play|test
set -euo pipefail

purpose=${1:-play}
cd "$(dirname "$0")/.."

# fonts-pc is the window's font: keep it the same as ESTATIUM_WINDOW_FONT_PACKAGE.
packages=(g++ cmake ninja-build pkgconf libncurses-dev libsdl2-dev libsdl2-image-dev libfreetype-dev fonts-pc)
if [ "$purpose" = test ]; then
  packages+=(libgtest-dev libgmock-dev tmux sox python3 clang libclang-rt-dev
             groff-base man-db lintian desktop-file-utils dpkg-dev file xvfb xdotool imagemagick)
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

if [ "$purpose" = play ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release
else
  cmake --preset ci >/dev/null
  cmake --build --preset ci
fi
