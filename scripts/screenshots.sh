#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes docs/screen.png (the README's picture: a game in play) and docs/icon.png (a die
# of the same screen) anew, from the game's own screen drawn by the window's painter.
# Run it after a change to what the playing screen shows; a test fails while they differ.
# Then docs/web.png, the page in headless Chromium with a saved board resumed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset ci >/dev/null
cmake --build --preset ci --target estatium_screen_pictures
mkdir -p docs
build/ci/tests/window/estatium_screen_pictures docs
echo "written: docs/screen.png docs/icon.png"

# The page as a browser shows it: the web build served here and drawn by headless Chromium.
cmake --build --preset ci --target estatium_web_saved_files
cmake --preset web >/dev/null
cmake --build --preset web
(cd tests/web && [ -d node_modules ] || npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
node scripts/web_picture.mjs "${ESTATIUM_WEB_PAGE_DIR:-build/web/page}" \
  build/ci/tests/web/estatium_web_saved_files docs/web.png
