#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with cpack and checks it as a user of the system would meet
# it: its name and fields, its files, lintian's verdict where lintian is installed, apt's
# view of its dependencies, and the program run from the files unpacked in a scratch root,
# in the terminal's absence opening its window through the packaged module.
# Usage: check_package.sh BUILD_DIR VERSION [FONT_PACKAGE]
set -euo pipefail
build=$1
version=$2
font=${3:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; fail cpack; }
deb="$out/estatium_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = estatium ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
# SDL_image and FreeType are the window module's alone: dpkg-shlibdeps saw the module too.
for lib in libc6 libncursesw6 libsdl2-2.0-0 libsdl2-image-2.0-0 libfreetype6 libstdc++6; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
if [ -n "$font" ]; then grep -q "\b$font\b" <<<"$depends" || fail "Depends lacks the font $font: $depends"; fi
echo "Depends: $depends"
grep -q "nats-server" <<<"$(field Suggests)" || fail "Suggests lacks nats-server: $(field Suggests)"

listing=$(dpkg-deb -c "$deb")
for f in usr/games/estatium usr/lib/games/estatium/estatium-window.so \
         usr/share/man/man6/estatium.6.gz usr/share/applications/io.github.estatium.estatium.desktop \
         usr/share/metainfo/io.github.estatium.estatium.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/estatium.svg usr/share/doc/estatium/copyright \
         usr/share/doc/estatium/changelog.gz usr/lib/estatium/relay/start_relay.py \
         usr/lib/estatium/relay/node_modules/@nats-io/jwt/package.json usr/lib/systemd/system/estatium-relay.service; do
  grep -q " \./$f\$" <<<"$listing" || fail "the package lacks $f"
done

if command -v lintian >/dev/null; then
  # Errors and warnings fail; informational tags are shown only.
  lintian --info --display-info --fail-on error,warning "$deb" || fail "lintian"
  echo "lintian: no errors or warnings"
else
  echo "lintian is not installed: the package is not checked by it"
fi

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  apt-get install --simulate -qq "$deb" >"$out/apt.log" 2>&1 || { cat "$out/apt.log"; fail "apt cannot install it"; }
fi

dpkg -x "$deb" "$out/root"
got=$("$out/root/usr/games/estatium" --version)
[ "$got" = "estatium $version" ] || fail "the packaged program says '$got'"
python3 "$(dirname "$0")/../e2e/window_module_e2e.py" "$out/root/usr/games/estatium" opens ||
  fail "the packaged program does not open its window"
echo "$(basename "$deb") built and checked"
