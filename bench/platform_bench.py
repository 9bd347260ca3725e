#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures the game on a terminal: start-up, CPU while waiting, memory, bytes written.

Usage: platform_bench.py BINARY [startup|idle|memory|bytes|all]

  startup  start of the process to the title screen drawn (on a pseudo-terminal)
  floor    the same, by turns with an empty program linked with ncurses that draws one
           line (built here with cc), and the ratio of the two medians
  idle     CPU while waiting 10 s at a question and at the main loop (tmux)
  memory   peak resident memory at the main loop with the audio device open (tmux,
           SDL's disk driver writing to /dev/null stands in for a sound card)
  bytes    bytes written while F1 pages ten times through players holding many
           properties, against the floor: the UTF-8 bytes of the cells that changed

Set ESTATIUM_AUDIO=disk|dummy|none (default none) for the idle and bytes runs.
"""

import os
import pty
import select
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import estatium_e2e as e2e  # noqa: E402  (the tmux harness and screen reader)

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime + stime


def status_kb(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return -1


def audio_env():
    audio = os.environ.get("ESTATIUM_AUDIO", "none")
    if audio == "disk":
        return "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "
    return "SDL_AUDIODRIVER=%s " % audio


def startup(binary, runs=20):
    """Start of the process to the end of the first frame: the title screen."""
    times = sorted(startup_time(binary) for _ in range(runs))
    print("start-up to title drawn: median %.1f ms, best %.1f ms, worst %.1f ms (%d runs)"
          % (times[len(times) // 2], times[0], times[-1], runs))


EMPTY_CURSES = b"""#include <curses.h>
int main(void) { initscr(); mvaddstr(0, 0, "title"); refresh(); for (;;) napms(1000); }
"""


def floor(binary, runs=41):
    """Start-up to the title against an empty ncurses program, measured by turns."""
    with tempfile.TemporaryDirectory() as tmp:
        source, empty = os.path.join(tmp, "empty.c"), os.path.join(tmp, "empty")
        with open(source, "wb") as f:
            f.write(EMPTY_CURSES)
        subprocess.run(["cc", "-O2", source, "-o", empty, "-lncursesw"], check=True)
        game, base = [], []
        for _ in range(runs):
            game.append(startup_time(binary))
            base.append(startup_time(empty))
    game.sort()
    base.sort()
    g, b = game[len(game) // 2], base[len(base) // 2]
    print("start-up to first screen, medians of %d runs by turns: game %.1f ms, empty ncurses program "
          "%.1f ms: %.2f times" % (runs, g, b, g / b))


def startup_time(binary):
    """Milliseconds from the start of the process to the end of its first frame."""
    t0 = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.environ["SDL_AUDIODRIVER"] = os.environ.get("ESTATIUM_AUDIO", "none")
        os.environ["SDL_DISKAUDIOFILE"] = "/dev/null"
        os.execv(binary, [binary])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    out = b""
    last = None
    # The title is one frame, followed by a pause of seconds: the frame is done when
    # the output has been quiet for 300 ms.
    while True:
        r, _, _ = select.select([fd], [], [], 0.3)
        if not r:
            if out:
                break
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        out += chunk
        last = time.monotonic()
    os.kill(pid, 15)
    os.waitpid(pid, 0)
    os.close(fd)
    return (last - t0) * 1000


def to_main_loop(t, deal="N"):
    e2e.wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
    for answer, question in (("Y", "Is this a continuation"), ("N", "How Many Players"),
                             ("2", "Player  1 "), ("AL", "Player  2 "), ("BO", "May I play too?"),
                             ("Y", "Do you wish to have")):
        t.answer(answer)
        e2e.wait_text(t, 23, 1, question)
    t.answer(deal)
    e2e.wait_text(t, 25, 1, "<F1>NXT", deadline=120)
    time.sleep(1.0)  # the group-code sweeps of a deal play out


def idle(binary):
    t = e2e.Tmux("bench")
    try:
        t.start(audio_env() + binary)
        e2e.wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
        pid = t.game_pid()
        time.sleep(0.5)
        c0, w0 = cpu_seconds(pid), time.monotonic()
        time.sleep(10)
        c1, w1 = cpu_seconds(pid), time.monotonic()
        print("CPU while waiting at a question: %.3f %% of one core" % (100 * (c1 - c0) / (w1 - w0)))
        to_main_loop(t)
        c0, w0 = cpu_seconds(pid), time.monotonic()
        time.sleep(10)
        c1, w1 = cpu_seconds(pid), time.monotonic()
        print("CPU while waiting at the main loop: %.3f %% of one core" % (100 * (c1 - c0) / (w1 - w0)))
    finally:
        t.close()


def memory(binary):
    t = e2e.Tmux("bench")
    try:
        t.start("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null " + binary)
        to_main_loop(t)
        pid = t.game_pid()
        threads = len(os.listdir("/proc/%d/task" % pid))
        print("peak resident memory at the main loop, audio open: %.1f MB (now %.1f MB, %d threads)"
              % (status_kb(pid, "VmHWM") / 1024, status_kb(pid, "VmRSS") / 1024, threads))
    finally:
        t.close()


def changed_bytes(before, after):
    n = 0
    for r in range(min(len(before), len(after), 25)):
        a, b = before[r], after[r]
        for c in range(min(80, max(len(a), len(b)))):
            old = a[c] if c < len(a) else None
            new = b[c] if c < len(b) else None
            if new is None:
                continue
            if old is None or (old.ch, old.fg, old.bg, old.blink) != (new.ch, new.fg, new.bg, new.blink):
                n += len(new.ch.encode("utf-8"))
    return n


def settle(t, log):
    """Waits until the screen and the output have stopped changing."""
    last = None
    while True:
        time.sleep(0.15)
        now = (t.plain(), os.path.getsize(log) if os.path.exists(log) else 0)
        if now == last:
            return
        last = now


def bytes_per_page(binary):
    t = e2e.Tmux("bench")
    log = os.path.join(t.dir, "output.bin")
    try:
        t.start(audio_env() + binary)
        to_main_loop(t, deal="Y")
        settle(t, log)
        t.tmux("pipe-pane", "-o", "-t", t.name, "cat >> '%s'" % log)
        time.sleep(0.3)
        floor = 0
        screen = t.capture()
        start = os.path.getsize(log) if os.path.exists(log) else 0
        for _ in range(10):
            t.keys("F1")
            settle(t, log)
            after = t.capture()
            floor += changed_bytes(screen, after)
            screen = after
        written = os.path.getsize(log) - start
        print("ten pages of F1: %d bytes written, floor %d bytes, %.2f times the floor"
              % (written, floor, written / floor if floor else float("inf")))
    finally:
        t.close()


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    what = sys.argv[2] if len(sys.argv) > 2 else "all"
    steps = {"startup": startup, "floor": floor, "idle": idle, "memory": memory, "bytes": bytes_per_page}
    for name, step in steps.items():
        if what in (name, "all"):
            step(binary)
    return 0


if __name__ == "__main__":
    sys.exit(main())
