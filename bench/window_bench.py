#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures the game in its window on a display (an Xvfb server will do), beside
platform_bench.py for the terminal.

Usage: DISPLAY=:N window_bench.py BUILD_DIR [startup|idle|memory|redraw|all]

  startup  start of the process to the first frame shown (bench_window startup)
  idle     CPU of the game while the title blinks, and while it waits at the first
           question with the cursor blinking (20 s)
  memory   peak resident memory at the first question, audio open (SDL's disk driver
           writing to /dev/null stands in for a sound card)
  redraw   a full-screen redraw, all 2000 cells changed (bench_window redraw), in the
           window as it opens and in windows of a desktop's and a phone's sizes, at a
           whole scale and at the sharp scale; and the sharp scale alone, drawn into
           memory (bench_window scale)
"""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from platform_bench import status_kb  # noqa: E402


def cpu_seconds(pid):
    """Time on a processor of every thread of the process, to the nanosecond (schedstat)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that has just ended
    return total / 1e9


def startup(build, runs=20):
    times = []
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    for _ in range(runs):
        t0 = time.monotonic()
        out = subprocess.run([os.path.join(build, "bench", "bench_window"), "startup"], env=env,
                             stdout=subprocess.PIPE, text=True, check=True).stdout
        times.append((float(out.strip()) - t0) * 1000)
    times.sort()
    print("start-up to first frame shown: median %.1f ms, best %.1f ms, worst %.1f ms (%d runs)"
          % (times[len(times) // 2], times[0], times[-1], runs))


def start_game(build, audio):
    env = dict(os.environ, SDL_AUDIODRIVER=audio, SDL_DISKAUDIOFILE="/dev/null")
    return subprocess.Popen([os.path.join(build, "app", "estatium"), "--window"], env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def cpu_share(pid, seconds):
    c0, w0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    c1, w1 = cpu_seconds(pid), time.monotonic()
    return 100 * (c1 - c0) / (w1 - w0)


def idle(build):
    game = start_game(build, "dummy")
    try:
        time.sleep(0.5)  # the title blinks for 3.75 s from the start
        print("CPU while the title blinks: %.3f %% of one core" % cpu_share(game.pid, 2.5))
        time.sleep(2.5)  # the help screen and the first question
        print("CPU while waiting at a question, cursor blinking: %.3f %% of one core" % cpu_share(game.pid, 20))
    finally:
        game.terminate()
        game.wait()


def memory(build):
    game = start_game(build, "disk")
    try:
        time.sleep(6)
        threads = len(os.listdir("/proc/%d/task" % game.pid))
        print("peak resident memory at the first question, audio open: %.1f MB (now %.1f MB, %d threads)"
              % (status_kb(game.pid, "VmHWM") / 1024, status_kb(game.pid, "VmRSS") / 1024, threads))
    finally:
        game.terminate()
        game.wait()


# Windows the screen fills at a whole scale (1440 x 800) or at the sharp scale, the last a
# full-HD display in full screen.
REDRAW_SIZES = ((1440, 800), (900, 500), (1366, 650), (1280, 800), (390, 844), (844, 340), (1920, 1080))


def redraw(build):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    tool = os.path.join(build, "bench", "bench_window")
    subprocess.run([tool, "redraw", "1000"], env=env, check=True)
    for width, height in REDRAW_SIZES:
        subprocess.run([tool, "redraw", "1000", str(width), str(height)], env=env, check=True)
    for width, height in REDRAW_SIZES[1:]:
        subprocess.run([tool, "scale", "1000", str(width), str(height)], env=env, check=True)


def main():
    if len(sys.argv) < 2 or not os.environ.get("DISPLAY"):
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    what = sys.argv[2] if len(sys.argv) > 2 else "all"
    for name, step in {"startup": startup, "idle": idle, "memory": memory, "redraw": redraw}.items():
        if what in (name, "all"):
            step(build)
    return 0


if __name__ == "__main__":
    sys.exit(main())
