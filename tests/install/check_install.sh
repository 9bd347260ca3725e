#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What `cmake --install` puts under a prefix: the program and its window module (which the
# installed program finds and opens), its manual page (free of any formatter warning), the
# desktop entry and the metainfo (both valid), the icon and the package's papers.
# Usage: check_install.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$root/usr" >/dev/null
for f in games/estatium lib/games/estatium/estatium-window.so \
         share/man/man6/estatium.6.gz share/applications/io.github.estatium.estatium.desktop \
         share/metainfo/io.github.estatium.estatium.metainfo.xml \
         share/icons/hicolor/scalable/apps/estatium.svg share/doc/estatium/copyright \
         share/doc/estatium/changelog.gz lib/estatium/relay/start_relay.py lib/estatium/relay/room_service.mjs \
         lib/systemd/system/estatium-relay.service; do
  [ -f "$root/usr/$f" ] || fail "not installed: $f"
done
# The relay: its service's modules without the tests' ones, and a unit that starts the
# installed copy, whose keys it keeps in a directory of its own.
relay="$root/usr/lib/estatium/relay"
[ -d "$relay/node_modules/@nats-io/jwt" ] && [ -d "$relay/node_modules/@nats-io/nkeys" ] ||
  fail "the room service's modules are not installed"
[ ! -e "$relay/node_modules/@nats-io/transport-node" ] || fail "the tests' modules are installed"
unit="$root/usr/lib/systemd/system/estatium-relay.service"
grep -qx "ExecStart=$relay/start_relay.py --state \${STATE_DIRECTORY} \$ESTATIUM_RELAY_OPTIONS" "$unit" ||
  fail "the unit does not start the installed relay: $(grep ExecStart "$unit")"
if command -v node >/dev/null; then
  out=$(cd / && node "$relay/room_service.mjs" init --state "$root/relay-state") || fail "the installed room service does not run"
  grep -q '"operator_jwt":"eyJ' <<<"$out" || fail "the installed room service made no keys: $out"
fi
got=$("$root/usr/games/estatium" --version)
[ "$got" = "estatium $version" ] || fail "the installed program says '$got'"
python3 "$(dirname "$0")/../e2e/window_module_e2e.py" "$root/usr/games/estatium" opens ||
  fail "the installed program does not open its window"

# The manual page: every warning the formatters can give counts as a failure.
page="$root/usr/share/man/man6/estatium.6.gz"
zcat "$page" | grep "^\.TH ESTATIUM 6 .*estatium $version" >/dev/null || fail "the manual page does not carry the version"
warnings=$(zcat "$page" | groff -ww -man -z 2>&1 >/dev/null || true)
[ -z "$warnings" ] || fail "groff: $warnings"
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "man: $warnings"
  for section in NAME SYNOPSIS OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" HANG-UP; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -x "$section" >/dev/null || fail "no $section section"
  done
fi

desktop="$root/usr/share/applications/io.github.estatium.estatium.desktop"
if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$desktop" 2>&1 || echo "exit status $?")
  [ -z "$report" ] || fail "desktop-file-validate: $report"
else
  echo "desktop-file-validate is not installed: the desktop entry is not validated"
fi
grep -qx "Exec=estatium --window" "$desktop" || fail "the desktop entry does not start the window"

# The software centres' metainfo: valid (without looking the addresses up on the net), and
# of the id the desktop entry is named by.
metainfo="$root/usr/share/metainfo/io.github.estatium.estatium.metainfo.xml"
command -v appstreamcli >/dev/null || fail "appstreamcli is not installed (scripts/setup.sh test installs appstream)"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"
python3 - "$metainfo" "$(basename "$desktop")" <<'PY' || fail "the metainfo"
import sys, xml.etree.ElementTree as ET
info = ET.parse(sys.argv[1]).getroot()
desktop = sys.argv[2]
assert info.findtext("id") + ".desktop" == desktop, (info.findtext("id"), desktop)
assert info.findtext("launchable[@type='desktop-id']") == desktop, info.findtext("launchable")
assert info.findtext("project_license") == "MIT", info.findtext("project_license")
assert info.findtext("provides/binary") == "estatium"
PY

python3 - "$root/usr/share/icons/hicolor/scalable/apps/estatium.svg" <<'PY' || fail "the icon"
import sys, xml.etree.ElementTree as ET
svg = ET.parse(sys.argv[1]).getroot()
assert svg.tag == "{http://www.w3.org/2000/svg}svg", svg.tag
assert svg.get("width") == svg.get("height"), "not square"
texts = "".join(t.text or "" for t in svg.iter("{http://www.w3.org/2000/svg}text"))
assert "FREEPARKING" in texts, texts
PY
echo "installed and checked under $root"
