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

Inside platform/ every folder is a room of its own. A back end's room (terminal/, window/,
web/, headless/, and any new folder) never includes another room's files, but for a shared
service's. What the back ends share lives directly in platform/ (the back-end interface,
the keyboard's translation, UTF-8, the type-ahead buffer, the saved file's store), which
includes no back end. audio/ is such a shared service rather than a back end: the speaker
that sounds the tones through the sound device, which the terminal and the window both
play through; it includes platform/ alone, never a back end.

Usage: scripts/include_layers.py [--quiet] [ROOT]   (ROOT: the repository of this script)
Prints one line per folder with the folders it includes and how often, then one per room of
platform/ likewise (not with --quiet), then every include that breaks a rule; exits 1 when
there is one.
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

# The rooms of platform/ that every back end may use.
SHARED_SERVICES = {"audio"}
# Includes across rooms kept for now, each with its reason; one no longer found is named.
ALLOWED_ACROSS_ROOMS: dict[tuple[str, str], str] = {}

# The libraries only the platform may see.
PLATFORM_ONLY = re.compile(r"^(n?cursesw?/|n?curses(w)?\.h$|curses\.h$|term\.h$|SDL2?/|SDL[^/]*\.h$)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def room_of(name: str):
    """The room of platform/ that a path names (None for platform/'s own files)."""
    parts = name.split("/")
    return parts[1] if parts[0] == "platform" and len(parts) > 2 else None


def room_label(room) -> str:
    if room is None:
        return "platform"
    return room + ("/ (shared)" if room in SHARED_SERVICES else "/")


def room_fault(source, target):
    """Why an include from room source to room target breaks the rooms' rule, or None."""
    if target is None or target == source or (target in SHARED_SERVICES and source not in SHARED_SERVICES):
        return None
    if source is None:
        return f"platform/'s shared files include no back end, but this includes {target}/"
    if source in SHARED_SERVICES:
        return f"the shared {source}/ includes no other room, but this includes {target}/"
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
    if not (root / "platform").is_dir():
        print(f"include_layers.py: {root} holds no platform/ folder: not the game's repository", file=sys.stderr)
        return 2
    edges = collections.defaultdict(collections.Counter)
    room_edges = collections.defaultdict(collections.Counter)
    platform = root / "platform"
    rooms = {None} | ({p.name for p in platform.iterdir() if p.is_dir()} if platform.is_dir() else set())
    allowed_seen = set()
    faults = []
    for folder in RANK:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            name = path.relative_to(root).as_posix()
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
                    why = room_fault(source_room, target_room)
                    if why and (name, target) in ALLOWED_ACROSS_ROOMS:
                        allowed_seen.add((name, target))
                    elif why:
                        faults.append(f"{name}:{number}: includes {target}: {why}")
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
    order = sorted(rooms, key=lambda r: (r is not None, r in SHARED_SERVICES, r or ""))
    for room in order:
        if quiet:
            break
        targets = ", ".join(f"{room_label(to)} {n}" for to, n in
                            sorted(room_edges[room].items(), key=lambda e: (e[0] is not None, e[0] or "")))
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
        print("every include runs down or stays on its layer, and no back end includes another")
    return 0


if __name__ == "__main__":
    sys.exit(main())
