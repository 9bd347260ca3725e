#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Lists the includes between the folders of the game and fails on one that runs upward.

The layers, top to bottom, one folder each:
  app/       the program and its command line
  turn/      start-up, the main loop, the turn, the end of the game
  squares/   the rules of landing: buying, rent, taxes, the cards
  movement/  the rules of moving: dice, jail, the token's move
  finance/   the rules of money: debts, bankruptcy, mortgages, trading
  building/  the rules of houses and hotels
  display/   the views of a game: the layout, the card, the holdings
  core/      the game record, its fixed tables, the saved game
  console/   the console services: screen, keys, tones, numbers
  platform/  the back ends and what they share
An include may run down or stay in its own folder, never up. Only platform/ may include
the ncurses or SDL headers.

platform/ holds rooms alone, one folder each, and no source file of its own. A room is of
one of three kinds:
  shared rooms  shared/ (the back-end interface, the options a back end opens with, the
                keyboard, UTF-8, code page 437, the signals, the saved game's files, the
                painter and its glyphs) and audio/ (the speaker through SDL2 audio). Every
                other room may include them; they include each other (the key buffer
                sounds its warning through the speaker, the speaker is a Speaker of the
                back-end interface), never a back end nor opening/.
  back ends     terminal/, window/, web/, headless/, online/ (a game shared over NATS,
                wrapped around any back end), and any new folder: each includes the shared
                rooms and its own files, never another back end, never opening/, and
                (as the bottom layer) nothing of the game record.
  opening/      choosing and opening a back end, as the program does: it includes the
                shared rooms, and of a back end only its opener header, named after its
                room (platform/terminal/terminal_platform.h,
                platform/window/window_platform.h), never the back end's insides.
The game's folders below app/ see the platform only through its shared rooms: they never
include a back end or opening/ (app/ opens the back end).

Usage: scripts/include_layers.py [--quiet] [ROOT]   (ROOT: the repository of this script)
Prints one line per folder with the folders it includes and how often, then one per room of
platform/ likewise (not with --quiet), then every include that breaks a rule and every
file directly in platform/; exits 1 when there is one.
"""
import collections
import pathlib
import re
import sys

LAYERS = [
    ("app",),
    ("turn",),
    ("squares",),
    ("movement",),
    ("finance",),
    ("building",),
    ("display",),
    ("core",),
    ("console",),
    ("platform",),
]
RANK = {folder: len(LAYERS) - i for i, layer in enumerate(LAYERS) for folder in layer}

# The rooms of platform/ that every other room may use, and the room that opens back ends.
SHARED_ROOMS = {"shared", "audio"}
OPENING = "opening"
# Includes across rooms kept for now, each with its reason; one no longer found is named.
ALLOWED_ACROSS_ROOMS: dict[tuple[str, str], str] = {}

# The libraries only the platform may see.
PLATFORM_ONLY = re.compile(r"^(n?cursesw?/|n?curses(w)?\.h$|curses\.h$|term\.h$|SDL2?/|SDL[^/]*\.h$)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def room_of(name: str):
    """The room of platform/ that a path names (None for a file directly in platform/)."""
    parts = name.split("/")
    return parts[1] if parts[0] == "platform" and len(parts) > 2 else None


def opener_header(room: str) -> str:
    """The header a back end is opened through, named after its room."""
    return f"platform/{room}/{room}_platform.h"


def room_label(room) -> str:
    if room is None:
        return "platform"
    if room in SHARED_ROOMS:
        return room + "/ (shared)"
    return room + ("/ (opening)" if room == OPENING else "/")


def room_fault(source, target, target_name):
    """Why an include of target_name from room source (in room target) breaks the rooms'
    rule, or None."""
    if target is None or target == source or target in SHARED_ROOMS:
        return None
    if source in SHARED_ROOMS:
        return f"the shared {source}/ includes no back end nor opening/, but this includes {target}/"
    if source == OPENING:
        if target_name == opener_header(target):
            return None
        return f"opening/ opens a back end through its opener header {opener_header(target)} alone"
    if target == OPENING:
        return f"the back end {source}/ is opened and opens nothing, but this includes opening/"
    return f"the back end {source}/ includes no other back end, but this includes {target}/"


def main() -> int:
    args = sys.argv[1:]
    quiet = "--quiet" in args
    args = [a for a in args if a != "--quiet"]
    if any(a.startswith("-") for a in args) or len(args) > 1:
        asked = args[0] in ("-h", "--help")
        print(__doc__[__doc__.index("Usage:"):], file=sys.stdout if asked else sys.stderr, end="")
        return 0 if asked else 2
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    if not any((root / folder).is_dir() for folder in RANK):
        print(f"include_layers.py: {root} holds none of the game's folders", file=sys.stderr)
        return 2
    edges = collections.defaultdict(collections.Counter)
    room_edges = collections.defaultdict(collections.Counter)
    platform = root / "platform"
    rooms = {p.name for p in platform.iterdir() if p.is_dir()} if platform.is_dir() else set()
    allowed_seen = set()
    faults = []
    for folder in RANK:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            name = path.relative_to(root).as_posix()
            if folder == "platform" and room_of(name) is None:
                rooms.add(None)
                faults.append(f"{name}: lies directly in platform/, which holds rooms alone: it belongs in the room "
                              "of its job (shared/, a back end's, opening/)")
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quote, target = m.groups()
                if quote == "<":
                    if folder != "platform" and PLATFORM_ONLY.match(target):
                        faults.append(f"{name}:{number}: includes <{target}>, which only platform/ may")
                    continue
                to = target.split("/", 1)[0]
                if folder == "platform" and to == "platform":
                    source_room, target_room = room_of(name), room_of(target)
                    if source_room != target_room:
                        room_edges[source_room][target_room] += 1
                    why = room_fault(source_room, target_room, target)
                    if why and (name, target) in ALLOWED_ACROSS_ROOMS:
                        allowed_seen.add((name, target))
                    elif why:
                        faults.append(f"{name}:{number}: includes {target}: {why}")
                if to == "platform" and folder not in ("app", "platform") and room_of(target) not in SHARED_ROOMS:
                    faults.append(f"{name}:{number}: includes {target}: below app/ the game sees the platform "
                                  "through its shared rooms alone (shared/, audio/)")
                if to not in RANK or to == folder:
                    continue
                edges[folder][to] += 1
                if RANK[to] > RANK[folder]:
                    faults.append(f"{name}:{number}: includes {target}, from {folder}/ up to {to}/")

    for folder in sorted(RANK, key=lambda f: (-RANK[f], f)):
        if quiet:
            break
        targets = ", ".join(f"{to} {n}" for to, n in sorted(edges[folder].items(), key=lambda e: (-RANK[e[0]], e[0])))
        print(f"{folder + '/':11} -> {targets or '(nothing)'}")
    order = sorted(rooms, key=lambda r: (r is not None, r not in SHARED_ROOMS, r == OPENING, r or ""))
    for room in order:
        if quiet:
            break
        targets = ", ".join(f"{room_label(to)} {n}" for to, n in
                            sorted(room_edges[room].items(), key=lambda e: (e[0] not in SHARED_ROOMS, e[0] or "")))
        print(f"  {room_label(room):18} -> {targets or '(nothing)'}")
    for (name, target), why in sorted(ALLOWED_ACROSS_ROOMS.items()):
        if quiet:
            break
        if (name, target) in allowed_seen:
            print(f"  allowed for now: {name} includes {target} ({why})")
        else:
            print(f"  no longer needed: the allowance for {name} including {target}")
    for fault in faults:
        print(f"UPWARD OR FORBIDDEN: {fault}", file=sys.stderr)
    if faults:
        return 1
    if not quiet:
        print("every include runs down or stays on its layer, no back end includes another, and opening/ opens "
              "the back ends through their opener headers alone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
