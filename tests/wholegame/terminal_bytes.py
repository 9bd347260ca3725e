#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Bytes the terminal back end writes over whole turns, against the floor.

Usage: terminal_bytes.py GAME TERMINAL_FLOOR [SECONDS]

Plays the real GAME binary in tmux (80 x 25, no sound device) with four people named PC1
to PC4 and the computer, the properties dealt, so that the computer plays every turn with
nobody at the keyboard. Once play has begun the game is frozen (SIGSTOP), the screen read,
the pane's output piped to a file, and the game let go for SECONDS (default 180); then it
is frozen again and the screen read once more (and the game's peak resident memory).
TERMINAL_FLOOR (the program tests/tools/terminal_floor) replays the same game
headless from the same clock and adds up the floor between the two screens: the UTF-8
bytes of the characters that changed from one screen handed to the back end to the next.
"""

import os
import re
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import estatium_e2e as e2e  # noqa: E402


def frozen_screen(t, pid, path):
    os.kill(pid, signal.SIGSTOP)
    time.sleep(0.5)  # what was written before the stop reaches the pane
    rows = [r.rstrip() for r in t.plain()[:25]]
    with open(path, "w") as f:
        f.write("\n".join(rows) + "\n")


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    game, replay = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 180.0
    t = e2e.Tmux("bytes")
    log = os.path.join(t.dir, "output.bin")
    start, end = os.path.join(t.dir, "from.txt"), os.path.join(t.dir, "to.txt")
    try:
        t.start("SDL_AUDIODRIVER=none " + game)
        e2e.wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
        for answer in ("Y", "N", "4", "PC1", "PC2", "PC3", "PC4", "Y", "Y"):
            t.answer(answer)
            time.sleep(0.3)
        e2e.wait_text(t, 25, 1, "<F1>NXT", deadline=120)
        time.sleep(2)
        pid = t.game_pid()
        frozen_screen(t, pid, start)
        t.tmux("pipe-pane", "-o", "-t", t.name, "cat >> '%s'" % log)
        time.sleep(0.3)
        os.kill(pid, signal.SIGCONT)
        time.sleep(seconds)
        frozen_screen(t, pid, end)
        with open("/proc/%d/status" % pid) as f:
            peak = [int(l.split()[1]) for l in f if l.startswith("VmHWM:")][0]
        t.tmux("pipe-pane", "-t", t.name)
        time.sleep(0.5)
        written = os.path.getsize(log) if os.path.exists(log) else 0
        out = subprocess.run([replay, start, end],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
        m = re.search(r"FLOOR bytes=(\d+) frames=(\d+) minute digit=(\d)", out)
        if not m:
            print(out)
            print("the replay did not find the stretch; %d bytes written" % written)
            return 1
        floor, frames = int(m.group(1)), int(m.group(2))
        print("%.0f s of computer turns: %d frames, %d bytes written, floor %d bytes, %.2f times the floor"
              % (seconds, frames, written, floor, written / floor if floor else float("inf")))
        print("peak resident memory over the game: %.1f MB" % (peak / 1024))
        os.kill(pid, signal.SIGCONT)
        return 0
    finally:
        t.close()


if __name__ == "__main__":
    sys.exit(main())
