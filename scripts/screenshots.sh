#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes docs/screen.png (the README's picture: a game in play) and docs/icon.png (a die
# of the same screen) anew, from the game's own screen drawn by the window's painter.
# Run it after a change to what the playing screen shows; a test fails while they differ.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset ci >/dev/null
cmake --build --preset ci --target estatium_screen_pictures
mkdir -p docs
build/ci/tests/window/estatium_screen_pictures docs
echo "written: docs/screen.png docs/icon.png"
