#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Lists the includes between the folders of the game and fails on one that runs upward.

The layers, top to bottom:
  app/                                  the program and its command line
  turn/                                 start-up, the main loop, the turn, the end of the game
  movement/ squares/ building/ finance/ the rules (they may include each other)
  core/ display/                        the game state and the console services
  platform/                             the back ends (terminal/, window/, audio/, headless/)
An include may run down or stay on its own layer, never up. Only platform/ may include
the ncurses or SDL headers.

Usage: scripts/include_layers.py [--quiet] [ROOT]   (ROOT: the repository of this script)
Prints one line per folder with the folders it includes and how often (not with --quiet),
then every include that breaks a rule; exits 1 when there is one.
"""
import collections
import pathlib
import re
import sys

LAYERS = [
    ("app",),
    ("turn",),
    ("movement", "squares", "building", "finance"),
    ("core", "display"),
    ("platform",),
]
RANK = {folder: len(LAYERS) - i for i, layer in enumerate(LAYERS) for folder in layer}

# The libraries only the platform may see.
PLATFORM_ONLY = re.compile(r"^(n?cursesw?/|n?curses(w)?\.h$|curses\.h$|term\.h$|SDL2?/|SDL[^/]*\.h$)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def main() -> int:
    args = sys.argv[1:]
    quiet = "--quiet" in args
    args = [a for a in args if a != "--quiet"]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    edges = collections.defaultdict(collections.Counter)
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
    for fault in faults:
        print(f"UPWARD OR FORBIDDEN: {fault}", file=sys.stderr)
    if faults:
        return 1
    if not quiet:
        print("every include runs down or stays on its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
