#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The window on a real X server (Xvfb): the display lost under a game, the screen
filling windows of many sizes, a window made smaller than the screen, and a display named
that is not there.

Usage: window_x11_e2e.py BINARY CASE [SCALED_FRAME]   (CASE "list" prints the cases)

  display_lost   a game in play, then the X server ends: the board is kept as on a hang-up
  window_closed  a game in play, then its window is closed: the same, and the line says so
  fills_window   the playing screen in windows of a desktop's and a phone's sizes: at
                 least 90 % of the limiting side filled, centred, black around; where the
                 scale is whole, each cell on whole rows and columns (the screenshot
                 enlarged with nearest pixels, exactly); else exactly the sharp scale of
                 the screenshot (SCALED_FRAME, the test tool that draws it as the window
                 does, estatium_scaled_frame)
  whole_scale    the same windows with --whole-scale: whole numbers only, and a request to
                 enlarge the window where not even 1 x fits
  tiny_window    with --whole-scale, the window made smaller than 720 x 400 (no window
                 manager keeps it from that): it asks to be enlarged, and plays on once it is
  dead_display   DISPLAY or WAYLAND_DISPLAY naming a display that is not there: one line
                 and exit status 1, never a window nobody sees

Exits 0 when the case passes, 1 when it fails, 77 when Xvfb or xdotool is missing.
"""

import ctypes
import ctypes.util
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from case_list import listed_cases, run_case
from private_x import start_xvfb

SKIP = 77
DEADLINE = 20.0
FRAME_W, FRAME_H = 720, 400
MENU_GREEN = 0x55FF55  # the colour of the key menu on the playing screen's last row


class Failure(Exception):
    pass


def expect(cond, message):
    if not cond:
        raise Failure(message)


class Xvfb:
    """An X server of its own, on a display number it picks itself."""

    def __init__(self):
        # Room for the largest window of the cases.
        self.proc, self.display = start_xvfb("1600x1000x24", DEADLINE)
        expect(self.display is not None, "Xvfb did not start")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class WindowGame:
    """The game in a window on the given display, in a working directory of its own."""

    def __init__(self, display, *options, panel=False, stderr_file=None):
        self.dir = tempfile.mkdtemp(prefix="estatium-x11-")
        # The settings of a player of its own: the panel beside the screen hidden, unless
        # the case is about it, so that the screen fills the window as it does alone.
        config = os.path.join(self.dir, ".config")
        os.makedirs(os.path.join(config, "estatium"))
        if not panel:
            with open(os.path.join(config, "estatium", "panel"), "w") as f:
                f.write("hidden\n")
        self.config = config
        self.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=config)
        for name in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
            self.env.pop(name, None)
        # What the game prints on its standard error goes to stderr_file in its directory
        # where asked (a host's links), else to a pipe read when it ends.
        stderr = open(os.path.join(self.dir, stderr_file), "wb") if stderr_file else subprocess.PIPE
        self.proc = subprocess.Popen([BINARY, "--window"] + list(options), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE,
                                     stderr=stderr, env=self.env, cwd=self.dir)
        if stderr_file:
            stderr.close()
        self.stderr_file = stderr_file
        self.window = None
        end = time.monotonic() + DEADLINE
        while self.window is None and time.monotonic() < end:
            if self.proc.poll() is not None:
                raise Failure("the game ended at once: %r" % self.errors())
            found = self.xdotool("search", "--onlyvisible", "--name", "^ESTATIUM", check=False).split()
            self.window = found[0] if found else None
            time.sleep(0.1)
        expect(self.window is not None, "no window appeared")

    def errors(self):
        """What the game printed on its standard error (once it has ended, for a pipe)."""
        if self.stderr_file:
            with open(os.path.join(self.dir, self.stderr_file), "rb") as f:
                return f.read().decode(errors="replace")
        return self.proc.stderr.read().decode(errors="replace")

    def xdotool(self, *args, check=True):
        r = subprocess.run(["xdotool"] + list(args), env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           text=True)
        if check and r.returncode != 0:
            raise Failure("xdotool %s failed: %s" % (" ".join(args), r.stderr.strip()))
        return r.stdout

    def type_lines(self, *lines):
        self.xdotool("windowfocus", "--sync", self.window)
        for line in lines:
            self.xdotool("type", "--delay", "30", line)
            self.xdotool("key", "Return")

    def picture(self):
        """What the window shows, read with ImageMagick's import."""
        geometry = self.xdotool("getwindowgeometry", "--shell", self.window)
        size = dict(line.split("=", 1) for line in geometry.split())
        width, height = int(size["WIDTH"]), int(size["HEIGHT"])
        data = subprocess.run(["import", "-window", self.window, "-depth", "8", "rgb:-"], env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
        expect(len(data) == width * height * 3, "import gave %d bytes for %d x %d" % (len(data), width, height))
        return Picture(width, height, data)

    def resize(self, width, height):
        """Makes the window width x height, and waits until it is so."""
        self.xdotool("windowsize", "--sync", self.window, str(width), str(height))
        self.wait_for_picture("a window of %d x %d" % (width, height),
                              lambda p: (p.width, p.height) == (width, height))

    def screenshots(self, count=6):
        """The frames F12 saves, 720 x 400 as 0xRRGGBB bytes, pressed count times over a
        second and more, so that both phases of the cursor's blink are among them."""
        self.xdotool("windowfocus", "--sync", self.window)
        for old in glob.glob(os.path.join(self.dir, "estatium-*.png")):
            os.remove(old)
        for _ in range(count):
            self.xdotool("key", "F12")
            time.sleep(0.23)
        end = time.monotonic() + DEADLINE
        while len(glob.glob(os.path.join(self.dir, "estatium-*.png"))) < count and time.monotonic() < end:
            time.sleep(0.1)
        shots = sorted(glob.glob(os.path.join(self.dir, "estatium-*.png")))
        expect(len(shots) == count, "%d screenshots for %d presses of F12" % (len(shots), count))
        frames = {rgb_of_png(shot) for shot in shots}
        for shot in shots:
            os.remove(shot)
        for frame in frames:
            expect(len(frame) == FRAME_W * FRAME_H * 3, "a screenshot of %d bytes" % len(frame))
        return frames

    def wait_for_picture(self, what, predicate):
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end:
            if self.proc.poll() is not None:
                raise Failure("the game ended (exit status %d) waiting for %s: %r"
                              % (self.proc.returncode, what, self.errors()))
            try:
                if predicate(self.picture()):
                    return
            except (Failure, subprocess.CalledProcessError):
                pass  # the window is changing; looked at again
            time.sleep(0.3)
        raise Failure("timed out waiting for %s" % what)

    def end(self, deadline=DEADLINE):
        try:
            out, err = self.proc.communicate(timeout=deadline)
        except subprocess.TimeoutExpired:
            return None, ""
        return self.proc.returncode, err.decode()

    def saved(self, name="ESTAT.DAT"):
        path = os.path.join(self.dir, name)
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class Picture:
    """A window's pixels, 0xRRGGBB."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def count(self, colour, left, top, right, bottom):
        """How many pixels of the colour the rectangle holds."""
        want = colour.to_bytes(3, "big")
        found = 0
        for y in range(top, min(bottom, self.height)):
            row = self.data[(y * self.width + left) * 3:(y * self.width + min(right, self.width)) * 3]
            found += sum(row[i:i + 3] == want for i in range(0, len(row), 3))
        return found


def rgb_of_png(path):
    """A PNG file's pixels as 0xRRGGBB bytes, row by row, read with ImageMagick."""
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, check=True).stdout


def whole_fit(width, height, whole_only):
    """The scale the screen takes in a window: the largest whole number that fits, where it
    fills at least 90 % of the limiting side (or always, with whole numbers only); None
    where the sharp scale is taken instead (or, whole numbers only, nothing fits)."""
    limit = min(width / FRAME_W, height / FRAME_H)
    whole = int(limit)
    if whole >= 1 and (whole_only or whole >= 0.9 * limit):
        return whole
    return None


def enlarged(frame, scale, width, height):
    """The frame enlarged by a whole number with nearest pixels, centred in a black picture
    of width x height: each 9 x 16 cell on whole rows and columns."""
    x, y = (width - FRAME_W * scale) // 2, (height - FRAME_H * scale) // 2
    black = bytes(3)
    rows = []
    for r in range(FRAME_H):
        src = frame[r * FRAME_W * 3:(r + 1) * FRAME_W * 3]
        row = black * x + b"".join(src[i:i + 3] * scale for i in range(0, len(src), 3))
        row += black * (width - len(row) // 3)
        rows += [row] * scale
    blank = black * width
    return blank * y + b"".join(rows) + blank * (height - y - FRAME_H * scale)


def sharp(frame, width, height, workdir):
    """The frame at the sharp scale in a window of width x height as the window draws it
    (the test tool SCALED_FRAME), and the rectangle it fills: (x, y, w, h)."""
    expect(SCALED_FRAME is not None, "no SCALED_FRAME given for the sharp scale")
    src, out = os.path.join(workdir, "frame.rgb"), os.path.join(workdir, "frame.png")
    with open(src, "wb") as f:
        f.write(frame)
    subprocess.run(["convert", "-size", "%dx%d" % (FRAME_W, FRAME_H), "-depth", "8", "rgb:" + src, out], check=True)
    shown = os.path.join(workdir, "shown.png")
    line = subprocess.run([SCALED_FRAME, out, str(width), str(height), "fill", shown], stdout=subprocess.PIPE,
                          text=True, check=True).stdout.split()
    expect(line[0] == "sharp", "the tool chose %r for %d x %d" % (line, width, height))
    return rgb_of_png(shown), tuple(int(v) for v in line[2:6])


def differing(picture, want):
    """How many pixels differ, and the first (x, y)."""
    count, first = 0, None
    for i in range(0, min(len(picture.data), len(want)), 3):
        if picture.data[i:i + 3] != want[i:i + 3]:
            count += 1
            first = first or ((i // 3) % picture.width, (i // 3) // picture.width)
    return count, first


def check_fill(game, width, height, whole_only):
    """The window made width x height shows the screen as it should, filling it."""
    game.resize(width, height)
    frames = game.screenshots()
    scale = whole_fit(width, height, whole_only)
    wanted = []
    for frame in frames:
        if scale is not None:
            wanted.append(enlarged(frame, scale, width, height))
            continue
        expect(not whole_only, "whole numbers only, yet no whole scale in %d x %d" % (width, height))
        shown, (x, y, w, h) = sharp(frame, width, height, game.dir)
        # At least 90 % of the limiting side, the frame's shape kept, centred.
        limit = min(width / FRAME_W, height / FRAME_H)
        expect(w >= 0.9 * FRAME_W * limit and h >= 0.9 * FRAME_H * limit,
               "%d x %d fills %d x %d" % (w, h, width, height))
        expect(abs(w * FRAME_H - h * FRAME_W) <= FRAME_W, "%d x %d is not of the frame's shape" % (w, h))
        expect(0 <= width - w - 2 * x <= 1 and 0 <= height - h - 2 * y <= 1, "not centred: %r" % ((x, y, w, h),))
        wanted.append(shown)
    try:
        game.wait_for_picture("the screen in %d x %d" % (width, height), lambda p: p.data in wanted)
    except Failure:
        picture = game.picture()
        count, first = min(differing(picture, want) for want in wanted)
        raise Failure("the window of %d x %d%s: %d pixels differ, the first at %r"
                      % (width, height, " (whole only)" if whole_only else "", count, first))


# The windows of a desktop and a phone's upright and sideways views, and one the screen
# fills at a whole scale.
SIZES = ((900, 500), (1366, 650), (1280, 800), (390, 844), (844, 340), (1440, 800))


def case_fills_window(x):
    game = WindowGame(x.display)
    try:
        game.type_lines("Y", "N", "1", "AL", "N", "N")
        game.wait_for_picture("the playing screen", playing)
        for width, height in SIZES:
            check_fill(game, width, height, False)
    finally:
        game.close()


def case_whole_scale(x):
    game = WindowGame(x.display, "--whole-scale")
    try:
        game.type_lines("Y", "N", "1", "AL", "N", "N")
        game.wait_for_picture("the playing screen", playing)
        for width, height in SIZES:
            if whole_fit(width, height, True) is None:
                game.resize(width, height)
                game.wait_for_picture("the request to enlarge a window of %d x %d" % (width, height),
                                      lambda p: p.count(0xAAAAAA, 0, 0, 90, 16) > 0)
            else:
                check_fill(game, width, height, True)
    finally:
        game.close()


def playing(picture):
    """The playing screen is shown: its last row holds the key menu, in green (the window
    as it opens, or as it was last made, filled by the screen at a whole scale)."""
    return picture.count(MENU_GREEN, 0, picture.height - picture.height // 25, picture.width, picture.height) > 200


def case_display_lost(x):
    game = WindowGame(x.display)
    try:
        game.type_lines("Y", "N", "1", "AL", "N", "N")
        game.wait_for_picture("the playing screen", playing)
        x.stop()  # the X server ends under the game
        code, err = game.end()
        expect(code == 129, "exit status %s after the display went away, %r" % (code, err))
        expect(err == "estatium: the display went away; the board of this turn is kept in ESTAT.DAT\n",
               "the last line: %r" % err)
        kept = game.saved()
        expect(kept is not None and kept.startswith(b"AL   \r\n"), "the board kept: %r" % (kept or b"")[:40])
    finally:
        game.close()


def ask_to_close(display, window):
    """Asks the window to close as a window manager does for its close button: the
    WM_DELETE_WINDOW message of the window-manager protocol."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 24)]

    dpy = xlib.XOpenDisplay(display.encode())
    expect(dpy, "cannot open the display %s" % display)
    event = ClientMessage()
    event.type = 33  # ClientMessage
    event.window = int(window)
    event.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.format = 32
    event.data[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    xlib.XSendEvent(dpy, int(window), 0, 0, ctypes.byref(event))
    xlib.XFlush(dpy)
    xlib.XCloseDisplay(dpy)


def case_window_closed(x):
    game = WindowGame(x.display)
    try:
        game.type_lines("Y", "N", "1", "AL", "N", "N")
        game.wait_for_picture("the playing screen", playing)
        ask_to_close(x.display, game.window)
        code, err = game.end()
        expect(code == 129, "exit status %s after the window was closed, %r" % (code, err))
        expect(err == "estatium: the window was closed; the board of this turn is kept in ESTAT.DAT\n",
               "the last line: %r" % err)
        expect((game.saved() or b"").startswith(b"AL   \r\n"), "no board kept")
    finally:
        game.close()


def case_tiny_window(x):
    game = WindowGame(x.display, "--whole-scale")
    try:
        for width, height in ((700, 380), (720, 399), (300, 100)):
            game.xdotool("windowsize", "--sync", game.window, str(width), str(height))
            # The request to enlarge the window, in the screen's grey, at its top-left.
            game.wait_for_picture("the request to enlarge a window of %d x %d" % (width, height),
                                  lambda p: p.width == width and p.count(0xAAAAAA, 0, 0, 90, 16) > 0)
            game.xdotool("windowsize", "--sync", game.window, "720", "400")
        game.type_lines("Y", "N", "1", "AL", "N", "N")
        game.wait_for_picture("the playing screen", playing)
        game.proc.send_signal(signal.SIGTERM)
        code, err = game.end()
        expect(code == 143, "exit status %s after SIGTERM, %r" % (code, err))
        expect(game.saved() is not None, "SIGTERM in mid-game kept no board")
    finally:
        game.close()


def case_dead_display(x):
    place = tempfile.mkdtemp(prefix="estatium-nodisplay-")
    try:
        # A display number no server has, and a Wayland socket that is not there.
        number = next(n for n in range(90, 200) if not os.path.exists("/tmp/.X11-unix/X%d" % n))
        for name, value in (("DISPLAY", ":%d" % number), ("WAYLAND_DISPLAY", "estatium-no-such-display")):
            env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=place)
            for other in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
                env.pop(other, None)
            env[name] = value
            p = subprocess.Popen([BINARY, "--window"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, env=env, cwd=place)
            try:
                _, err = p.communicate(timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
                raise Failure("%s=%s: the game plays on in a window nobody sees" % (name, value))
            want = "estatium: no display for a window (none answers at %s=%s)\n" % (name, value)
            expect(p.returncode == 1 and err.decode() == want, "%s=%s: exit %d, %r" % (name, value, p.returncode,
                                                                                  err.decode()))
    finally:
        shutil.rmtree(place, ignore_errors=True)


# --- The panel beside the screen -------------------------------------------------------

GOLDEN_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")


def region(picture, left, top, width, height):
    """The pixels of a rectangle of the picture, row by row."""
    return b"".join(picture.data[((top + r) * picture.width + left) * 3:((top + r) * picture.width + left + width) * 3]
                    for r in range(height))


def expect_golden_region(name, picture, left, top, width, height, workdir):
    """The rectangle equals tests/e2e/golden/NAME.png (written anew with ESTATIUM_UPDATE_GOLDEN=1)."""
    got = region(picture, left, top, width, height)
    path = os.path.join(GOLDEN_DIR, name + ".png")
    if os.environ.get("ESTATIUM_UPDATE_GOLDEN") == "1":
        raw = os.path.join(workdir, name + ".rgb")
        with open(raw, "wb") as f:
            f.write(got)
        os.makedirs(GOLDEN_DIR, exist_ok=True)
        subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8", "rgb:" + raw, path], check=True)
        return
    expect(os.path.isfile(path), "no golden picture %s: run with ESTATIUM_UPDATE_GOLDEN=1" % path)
    want = rgb_of_png(path)
    expect(got == want, "the %s differs from %s" % (name, path))


def case_panel(x):
    # A new game of AL and the computer in a window wider than the screen's shape: the
    # panel at its side, the screen where it stands at its own scale and pixels (the
    # frame F12 saves), moved aside; in a taller window below it; F8 hides it (the game
    # never sees the key), the screen back in the middle, and the choice kept in the
    # settings file.
    game = WindowGame(x.display, panel=True)
    config = game.config
    try:
        game.type_lines("Y", "N", "1", "AL", "Y", "N")
        game.resize(1200, 400)
        game.wait_for_picture("the playing screen", playing)
        for width, height, screen_at, panel_at, name in ((1200, 400, (1, 0), (721, 0, 477, 400), "window_panel_side"),
                                                        (720, 640, (0, 0), (0, 400, 720, 240), "window_panel_below")):
            game.resize(width, height)
            frame = next(iter(game.screenshots(1)))
            px, py, pw, ph = panel_at

            def shown(p):
                return (region(p, screen_at[0], screen_at[1], FRAME_W, FRAME_H) == frame
                        and p.count(0, px, py, px + pw, py + ph) < pw * ph * 0.97)
            game.wait_for_picture("the screen and the panel in %d x %d" % (width, height), shown)
            expect_golden_region(name, game.picture(), px, py, pw, ph, game.dir)
        game.resize(1200, 400)
        game.xdotool("windowfocus", "--sync", game.window)
        game.xdotool("key", "F8")
        frame = next(iter(game.screenshots(1)))
        game.wait_for_picture("the screen alone after F8", lambda p: p.data == enlarged(frame, 1, 1200, 400))
        with open(os.path.join(config, "estatium", "panel")) as f:
            expect(f.read() == "hidden\n", "the choice kept")
    finally:
        game.close()


CASES = {"display_lost": case_display_lost, "window_closed": case_window_closed, "fills_window": case_fills_window,
         "whole_scale": case_whole_scale, "tiny_window": case_tiny_window, "dead_display": case_dead_display,
         "panel": case_panel}


def main():
    global BINARY, SCALED_FRAME
    if len(sys.argv) == 2 and sys.argv[1] == "list":
        print("\n".join(listed_cases(globals(), CASES)))
        return 0
    if len(sys.argv) not in (3, 4) or sys.argv[2] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    SCALED_FRAME = os.path.abspath(sys.argv[3]) if len(sys.argv) == 4 else None
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if shutil.which(tool) is None:
            print("SKIPPED: %s is not installed" % tool, file=sys.stderr)
            return SKIP
    BINARY = os.path.abspath(sys.argv[1])
    x = Xvfb()
    return run_case(CASES, sys.argv[2], x, x.stop, Failure)


if __name__ == "__main__":
    sys.exit(main())
