#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The game on a desktop: the real program on a private X server (Xvfb), as a launcher or
a terminal starts it.

Usage: desktop_e2e.py BINARY window_icon ICON_PIXELS
       desktop_e2e.py BINARY message_box
       desktop_e2e.py PROBE late_event

  window_icon  the window's icon as the X server holds it (_NET_WM_ICON, read with xprop)
               is the icon drawing ICON_PIXELS prints, and its class is the one the
               desktop entry names
  message_box  a refused saved game, started without a terminal: the line on standard
               error and in a message box, and the program ends once the box is closed;
               started from a terminal (a pty): on standard error only, no box
  late_event   PROBE, with the window's handling of X errors, sends an event to a window
               that is gone after SDL's video ended: it lives on, and Xlib printed no error

Exits 0 when the case passes, 1 when it fails, 77 when Xvfb, xdotool, xprop or xwininfo is
missing.
"""

import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from private_x import start_xvfb

SKIP = 77
DEADLINE = 20.0  # the title alone shows for about 4 s
HERE = os.path.dirname(os.path.abspath(__file__))
DESKTOP_ENTRY = os.path.join(HERE, "..", "..", "packaging", "io.github.estatium.estatium.desktop")
REFUSAL = "ESTAT.DAT line 1: name of player 1 must be printable, at most 5 characters"


class Failure(Exception):
    pass


def expect(cond, message):
    if not cond:
        raise Failure(message)


class Xserver:
    """A private Xvfb (private_x.py), which does not start afresh between the game's window
    and its message box."""

    def __init__(self):
        self.proc, self.display = start_xvfb("1600x1000x24", DEADLINE)
        expect(self.display is not None, "Xvfb gave no display number")
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        for name in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
            self.env.pop(name, None)

    def run(self, *args):
        return subprocess.run(list(args), env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=DEADLINE).stdout

    def dialogs_named(self, name):
        """The top-level dialog windows of that name (xwininfo reads names of every encoding)."""
        found = []
        for line in self.run("xwininfo", "-root", "-children").splitlines():
            fields = line.split(None, 1)
            if len(fields) == 2 and fields[0].startswith("0x") and fields[1].startswith('"%s":' % name):
                if "_NET_WM_WINDOW_TYPE_DIALOG" in self.run("xprop", "-id", fields[0], "_NET_WM_WINDOW_TYPE"):
                    found.append(fields[0])
        return found

    def window_of(self, pid):
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end:
            found = [w for w in self.run("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split() if w]
            if found:
                return found[0]
            time.sleep(0.1)
        raise Failure("no window of the game (pid %d) appeared" % pid)

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=DEADLINE)


def icon_numbers(x, window):
    out = x.run("xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", "=$0+\n", "_NET_WM_ICON")
    expect(out.startswith("_NET_WM_ICON="), "no icon on the window: %r" % out[:200])
    return [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]


def case_window_icon(binary, x, icon_pixels):
    place = tempfile.mkdtemp(prefix="estatium-desktop-")
    game = subprocess.Popen([binary, "--window"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, env=x.env, cwd=place)
    try:
        window = x.window_of(game.pid)
        got = icon_numbers(x, window)
        drawing = [int(v) for v in subprocess.run([icon_pixels], stdout=subprocess.PIPE, text=True,
                                                  check=True).stdout.split()]
        expect(got[:2] == drawing[:2], "the icon is %s, the drawing %s" % (got[:2], drawing[:2]))
        differing = sum(1 for a, b in zip(got[2:], drawing[2:]) if a != b)
        expect(len(got) == len(drawing) and differing == 0,
               "the window's icon differs from the drawing in %d of %d pixels" % (differing, len(drawing) - 2))
        expect(any(v >> 24 == 0 for v in got[2:]) and any(v >> 24 == 0xFF for v in got[2:]),
               "the icon has no see-through sides or no opaque card")
        wm_class = x.run("xprop", "-id", window, "-notype", "WM_CLASS")
        with open(DESKTOP_ENTRY) as f:
            wanted = [line.split("=", 1)[1].strip() for line in f if line.startswith("StartupWMClass=")]
        expect(wanted and '"%s"' % wanted[0] in wm_class,
               "the window's class %r, the desktop entry's %s" % (wm_class, wanted))
    finally:
        game.send_signal(signal.SIGTERM)
        game.communicate(timeout=DEADLINE)
        shutil.rmtree(place, ignore_errors=True)


def answer_refused(x, window):
    """Types the answers that continue the saved game: colour Y, continuation Y."""
    x.run("xdotool", "windowfocus", "--sync", window)
    for keys in (("type", "Y"), ("key", "Return"), ("type", "Y"), ("key", "Return")):
        x.run("xdotool", *keys)


def start_refused_game(binary, x, place, **streams):
    with open(os.path.join(place, "ESTAT.DAT"), "wb") as f:
        f.write(b"garbage name\r\n")
    return subprocess.Popen([binary, "--window"], env=x.env, cwd=place, **streams)


def the_window_gone_after_a_key(x, game, window):
    """The window keeps the last screen until a key: the refusal has come once it goes."""
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end and game.poll() is None:
        if window not in x.run("xdotool", "search", "--onlyvisible", "--pid", str(game.pid)).split():
            return
        x.run("xdotool", "key", "x")
        time.sleep(0.5)


def case_message_box(binary, x, _):
    # From a launcher: no terminal on standard input or standard error.
    place = tempfile.mkdtemp(prefix="estatium-desktop-")
    game = start_refused_game(binary, x, place, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
    try:
        window = x.window_of(game.pid)
        answer_refused(x, window)
        the_window_gone_after_a_key(x, game, window)
        box = None
        end = time.monotonic() + DEADLINE
        while box is None and time.monotonic() < end and game.poll() is None:
            box = next(iter(x.dialogs_named("ESTATIUM")), None)
            time.sleep(0.1)
        expect(box is not None, "no message box; the game %s" %
               ("ended: %r" % game.stderr.read() if game.poll() is not None else "runs on"))
        expect(game.poll() is None, "the game ended with its box open")
        # Closed with Enter, the box lets the program end.
        while game.poll() is None and time.monotonic() < end:
            x.run("xdotool", "key", "--window", box, "Return")
            time.sleep(0.3)
        _, err = game.communicate(timeout=DEADLINE)
        expect(game.returncode == 1 and err.decode().splitlines() == [REFUSAL],
               "without a terminal: exit %s, %r" % (game.returncode, err))
    finally:
        if game.poll() is None:
            game.kill()
        shutil.rmtree(place, ignore_errors=True)

    # From a terminal: the same refusal, on standard error alone.
    place = tempfile.mkdtemp(prefix="estatium-desktop-")
    master, slave = pty.openpty()
    game = start_refused_game(binary, x, place, stdin=slave, stdout=slave, stderr=slave)
    os.close(slave)
    said = b""
    try:
        window = x.window_of(game.pid)
        answer_refused(x, window)
        the_window_gone_after_a_key(x, game, window)
        end = time.monotonic() + DEADLINE
        boxes = []
        while game.poll() is None and time.monotonic() < end:
            boxes += x.dialogs_named("ESTATIUM")
            ready, _, _ = select.select([master], [], [], 0.1)
            if ready:
                try:
                    said += os.read(master, 4096)
                except OSError:
                    break
        expect(not boxes, "a message box for a game started from a terminal")
        expect(game.wait(timeout=DEADLINE) == 1, "from a terminal: exit %s" % game.returncode)
        while True:
            ready, _, _ = select.select([master], [], [], 0.2)
            if not ready:
                break
            try:
                chunk = os.read(master, 4096)
            except OSError:
                break
            if not chunk:
                break
            said += chunk
        expect(REFUSAL in said.decode(errors="replace"), "from a terminal, the terminal was told %r" % said[-300:])
    finally:
        if game.poll() is None:
            game.kill()
        os.close(master)
        shutil.rmtree(place, ignore_errors=True)


def case_late_event(probe, x, _):
    run = subprocess.run([probe], env=x.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                         timeout=DEADLINE)
    expect(run.returncode == 0 and run.stdout.strip() == "lived" and "X Error" not in run.stderr,
           "an event to a window that is gone: exit %d, %r" % (run.returncode, run.stderr[-300:]))


CASES = {"window_icon": case_window_icon, "message_box": case_message_box, "late_event": case_late_event}


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    if not all(shutil.which(tool) for tool in ("Xvfb", "xdotool", "xprop", "xwininfo")):
        print("Xvfb, xdotool, xprop or xwininfo is missing: skipped")
        return SKIP
    x = Xserver()
    try:
        CASES[sys.argv[2]](sys.argv[1], x, sys.argv[3] if len(sys.argv) > 3 else None)
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        return 1
    finally:
        x.close()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
