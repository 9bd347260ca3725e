#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The window as the real program loads it: a module found from the program's own place.

Usage: window_module_e2e.py BINARY opens
       window_module_e2e.py BINARY not_installed OTHER_BUILD_MODULE

  opens          with no terminal, both the automatic choice and --window open the window
                 (SDL's offscreen driver, no display needed) through the module beside the
                 program or under its prefix; SIGTERM then ends it as it ends the terminal
  not_installed  a copy of the program without its module, with a file that is no module,
                 with a module cut short, and with a module of another build: one line
                 saying so, exit status 1

No terminal is needed: the program runs with standard input from /dev/null.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DEADLINE = 15.0
MODULE = "estatium-window.so"
NOT_INSTALLED = "estatium: the window is not installed: "


class Failure(Exception):
    pass


def expect(cond, message):
    if not cond:
        raise Failure(message)


def offscreen_env():
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    return env


def module_places(binary):
    """Where the program looks for its module: beside it, then under its prefix."""
    here = os.path.dirname(os.path.realpath(binary))
    return [os.path.join(here, MODULE),
            os.path.normpath(os.path.join(here, "..", "lib", "games", "estatium", MODULE))]


def mapped_module(pid):
    """The window module's file mapped into the process, or None."""
    with open("/proc/%d/maps" % pid) as f:
        for line in f:
            path = line.split(None, 5)[-1].strip()
            if os.path.basename(path) == MODULE:
                return path
    return None


def opens(binary, args):
    place = tempfile.mkdtemp(prefix="estatium-window-")
    p = subprocess.Popen([binary] + args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, env=offscreen_env(), cwd=place)
    try:
        end = time.monotonic() + DEADLINE
        module = None
        while module is None and p.poll() is None and time.monotonic() < end:
            module = mapped_module(p.pid)
            time.sleep(0.05)
        # The window is open once the module is there and the program waits on at the title.
        time.sleep(0.5)
        if p.poll() is not None:
            raise Failure("%s ended at once: %r" % (args, p.stderr.read().decode()))
        expect(module in module_places(binary), "%s: the module mapped is %r" % (args, module))
        p.send_signal(signal.SIGTERM)
        _, err = p.communicate(timeout=DEADLINE)
        expect(p.returncode == 128 + signal.SIGTERM and not err,
               "%s after SIGTERM: exit %d, %r" % (args, p.returncode, err.decode()))
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
        shutil.rmtree(place, ignore_errors=True)


def case_opens(binary, _):
    opens(binary, [])
    opens(binary, ["--window"])


def refused(binary, what):
    try:
        r = subprocess.run([binary, "--window"], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, env=offscreen_env(), timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        raise Failure("%s: the window opened" % what)
    err = r.stderr.decode()
    expect(r.returncode == 1 and not r.stdout and err.startswith(NOT_INSTALLED) and err.count("\n") == 1,
           "%s: exit %d, %r" % (what, r.returncode, err))
    return err[len(NOT_INSTALLED):].rstrip("\n")


def case_not_installed(binary, extra):
    expect(len(extra) == 1, "the module of another build is not given")
    place = tempfile.mkdtemp(prefix="estatium-alone-")
    try:
        alone = os.path.join(place, "games", "estatium")
        os.makedirs(os.path.dirname(alone))
        shutil.copy(binary, alone)
        beside, installed = module_places(alone)
        reason = refused(alone, "no module")
        expect(reason.startswith(installed + ": ") and "No such file" in reason,
               "no module: the installed place is told: %r" % reason)
        with open(beside, "wb") as f:
            f.write(b"not a shared object\n" * 8)
        reason = refused(alone, "a file that is no module")
        expect(reason.startswith(beside + ": "), "a file that is no module: %r" % reason)
        # An install cut short: the real module, its end missing. Loaded, it would crash
        # at the first touch of what is not there.
        with open(module_places(binary)[0], "rb") as f:
            whole = f.read()
        for kept in (len(whole) // 2, len(whole) - 1):
            with open(beside, "wb") as f:
                f.write(whole[:kept])
            reason = refused(alone, "a module cut short at %d bytes" % kept)
            expect(reason.startswith(beside + ": the file is cut short (%d of its " % kept),
                   "a module cut short: %r" % reason)
        shutil.copy(extra[0], beside)
        reason = refused(alone, "a module of another build")
        expect(reason == beside + ": a module of another build of the game", "another build: %r" % reason)
    finally:
        shutil.rmtree(place, ignore_errors=True)


CASES = {"opens": case_opens, "not_installed": case_not_installed}


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    try:
        CASES[sys.argv[2]](binary, sys.argv[3:])
    except Failure as e:
        print("FAILED %s: %s" % (sys.argv[2], e), file=sys.stderr)
        return 1
    print("passed %s" % sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
