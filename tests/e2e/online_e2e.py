#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end tests of online play: the real program as host and as guests in tmux, with a
relay of real nats-server processes on free loopback ports (relay/start_relay.py).

Usage: online_e2e.py BINARY FLOOD_TOOL CASE
       (CASE: game, panel, flood, reconnect, hangup, refused, window_host)
Exits 0 when the case passes, 1 when it fails, 77 when tmux, nats-server or the relay's
script or modules are missing (reported as skipped).
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import signal
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import estatium_e2e as e2e  # noqa: E402
from estatium_e2e import Failure, Tmux, expect, text_at, wait_for, wait_text  # noqa: E402

SKIP = 77
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RELAY = os.environ.get("ESTATIUM_RELAY_SCRIPT", os.path.join(ROOT, "relay", "start_relay.py"))


class Relay:
    def __init__(self, servers=1):
        self.dir = tempfile.mkdtemp(prefix="estatium-relay-")
        self.proc = subprocess.Popen([sys.executable, RELAY, "--state", self.dir, "--ports", "auto", "--print-json",
                                      "--servers", str(servers)],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     text=True)
        line = self.proc.stdout.readline()
        if not line:
            raise Failure("the relay did not start: %s" % self.proc.stderr.read())
        self.info = json.loads(line)

    def server_of(self, name):
        """The server (of info["servers"]) a connection of this name is on, or None."""
        for server in self.info["servers"]:
            try:
                with urllib.request.urlopen(server["monitor"] + "/connz", timeout=2) as r:
                    conns = json.load(r).get("connections") or []
            except OSError:
                continue
            if any(c.get("name") == name for c in conns):
                return server
        return None

    def close(self):
        for server in self.info["servers"]:
            try:
                os.kill(server["pid"], signal.SIGCONT)
            except OSError:
                pass
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.dir, ignore_errors=True)


def cells(screen):
    """The cells as the player sees them: a terminal's default colours are the PC's white on
    black (a cell the terminal erased and one drawn in 7 on 0 look the same), and a blank
    shows its background alone (the terminal may draw it in any foreground)."""
    rows = [[(c.ch, None if c.ch == " " else 7 if c.fg is None else c.fg, 0 if c.bg is None else c.bg) for c in row]
            for row in screen[:25]]
    return [(row + [(" ", None, 0)] * 80)[:80] for row in rows + [[]] * (25 - len(rows))]


def same_screen(host, guest, what, deadline=5.0):
    """Waits until the guest's screen is the host's, cell for cell with colours."""
    end = time.monotonic() + deadline
    while True:
        h, g = host.capture(), guest.capture()
        if cells(h) == cells(g):
            return h
        if time.monotonic() > end:
            rows = [r for r in range(min(len(h), len(g), 25)) if cells(h)[r] != cells(g)[r]]
            first = rows[0] if rows else 0
            col = next((i for i, (a, b) in enumerate(zip(cells(h)[first], cells(g)[first])) if a != b), 0)
            raise Failure("%s: the guest's screen differs from the host's at rows %s, first at column %d: "
                          "host %s, guest %s\nhost:  %s\nguest: %s"
                          % (what, [r + 1 for r in rows], col + 1, cells(h)[first][col:col + 3],
                             cells(g)[first][col:col + 3], "".join(c.ch for c in h[first]),
                             "".join(c.ch for c in g[first])))
        time.sleep(0.05)


def links(host):
    path = os.path.join(host.dir, "links.txt")
    end = time.monotonic() + 10
    while time.monotonic() < end:
        if os.path.exists(path):
            found = {}
            for line in open(path):
                parts = line.split()
                if len(parts) == 3 and parts[0] == "seat":
                    found[int(parts[1].rstrip(":"))] = parts[2]
                elif len(parts) == 2 and parts[0] == "onlookers:":
                    found[0] = parts[1]
            if len(found) == 5:
                return found
        time.sleep(0.1)
    raise Failure("the host printed no links")


SAVE_Q = "DO YOU WISH TO SAVE THE BOARD AS IT IS NOW FOR PLAY AT A LATER TIME?"


def screen_has(t, text):
    return any(text in line for line in t.plain())


def end_and_save(host, seat, deadline=30.0):
    """F10 at the host's keyboard until the game asks to save (the computer's turn drops
    the keys typed meanwhile); the seat answers the questions of its own turn."""
    end = time.monotonic() + deadline
    while text_at(host.capture(), 1, 1, len(SAVE_Q)) != SAVE_Q:
        # A question of the seat's turn (to buy, to pay the tax, ...): the seat answers it.
        if screen_has(host, "DO YOU WANT"):
            same_screen(host, seat, "a question of the seat's turn")
            seat.answer("Y")
            time.sleep(0.5)
            continue
        # A card or a tax waits for a key that is no function key: the host's own counts.
        if screen_has(host, "PRESS ANY KEY"):
            host.keys("Space")
            time.sleep(0.3)
            continue
        if time.monotonic() > end:
            raise Failure("the host's F10 never asked to save; the screen was:\n%s" % "\n".join(host.plain()))
        host.keys("F10")
        for _ in range(10):
            time.sleep(0.1)
            if text_at(host.capture(), 1, 1, len(SAVE_Q)) == SAVE_Q:
                break


def start_host(relay, cols=80, rows=25):
    host = Tmux("host")
    host.start("%s --terminal --mute --host %s 2>links.txt; echo EXIT=$?" % (BINARY, relay.info["service"]),
               cols=cols, rows=rows)
    return host


def start_guest(host, name, link, cols=80, rows=25):
    g = host.another(name)
    g.start("%s --terminal --mute --join '%s' 2>%s.err; echo EXIT=$?" % (BINARY, link, name), cols=cols, rows=rows)
    return g


def setup_one_person(host, guest):
    for q, a in ((e2e.COLOUR_Q, "Y"), (e2e.CONTINUE_Q, "N"), (e2e.COUNT_Q, "1"), (e2e.name_q(1), "ANN"),
                 (e2e.JOIN_Q, "Y"), (e2e.DEAL_Q, "N")):
        wait_text(host, 23, 1, q)
        same_screen(host, guest, "at %r" % q)
        if q == e2e.COUNT_Q:
            # Keys of a seat during setup reach nothing.
            guest.type("4")
            time.sleep(0.3)
            row = text_at(host.capture(), 23, 1, 80)
            expect(row.rstrip() == q, "a guest's key reached the setup: %r" % row)
        host.answer(a)
    return wait_text(host, 25, 1, "<F1>NXT")


def first_seat_in_play(host, cols=80, rows=25):
    """Seat 1's guest started from the host's links, and a game of one person and the
    computer set up to its first turn; gives the guest."""
    seat = start_guest(host, "seat1", links(host)[1], cols=cols, rows=rows)
    wait_text(host, 9, 32, "E S T A T I U M", deadline=10)
    setup_one_person(host, seat)
    return seat


def case_game(relay):
    host = start_host(relay)
    try:
        ls = links(host)
        seat = start_guest(host, "seat1", ls[1])
        watcher = start_guest(host, "watcher", ls[0])
        wait_text(host, 9, 32, "E S T A T I U M", deadline=10)
        same_screen(host, seat, "the title")
        same_screen(host, watcher, "the title for an onlooker")
        setup_one_person(host, seat)
        same_screen(host, seat, "the playing screen")
        # ANN's turn: her seat's F3 rolls for her; the onlooker's keys and those of a seat
        # nobody plays reach nothing.
        other = start_guest(host, "seat2", ls[2])
        same_screen(host, other, "the playing screen on seat 2")
        before = cells(host.capture())
        watcher.keys("F3")
        other.keys("F3")
        time.sleep(0.5)
        expect(cells(host.capture()) == before, "an onlooker's or another seat's F3 changed the host's screen")
        seat.keys("F3")
        wait_for(host, "the seat's roll", lambda s: cells(s) != before)
        for step in range(6):
            same_screen(host, seat, "step %d" % step)
            same_screen(host, watcher, "step %d for the onlooker" % step)
            time.sleep(0.3)
        # A late joiner sees the current screen; a guest closed and opened again is back.
        late = start_guest(host, "late", ls[3])
        same_screen(host, late, "the late joiner")
        seat.close_session()
        seat = start_guest(host, "seat1", ls[1])
        same_screen(host, seat, "the guest opened again")
        # The host ends with F10 and saves: the board is kept, the guests are told.
        end_and_save(host, seat)
        same_screen(host, seat, "the question to save")
        host.answer("Y")
        wait_for(host, "the host to end", lambda s: any(text_at(s, r, 1, 6) == "EXIT=0" for r in range(1, 26)))
        expect(os.path.isfile(os.path.join(host.dir, "ESTAT.DAT")), "no ESTAT.DAT after the host's F10")
        wait_text(seat, 25, 1, " the host has left")
        wait_text(watcher, 25, 1, " the host has left")
    finally:
        host.close()


def case_flood(relay):
    host = start_host(relay)
    try:
        seat = first_seat_in_play(host)
        ls = links(host)
        # Seat 2 (nobody's) floods 100,000 keys; seat 1's game goes on unharmed.
        out = subprocess.run([FLOOD, ls[2], "100000"], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             timeout=60)
        expect(out.returncode == 0, "the flood tool failed: %s" % out.stderr)
        before = cells(host.capture())
        seat.keys("F3")
        wait_for(host, "the seat's roll after the flood", lambda s: cells(s) != before)
        same_screen(host, seat, "after the flood")
        # Now seat 1 floods on its own turn: capped, and the game still answers the host.
        out = subprocess.run([FLOOD, ls[1], "100000"], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             timeout=60)
        expect(out.returncode == 0, "the flood tool failed: %s" % out.stderr)
        end_and_save(host, seat)
        same_screen(host, seat, "the question to save after the seat's flood")
        host.answer("Y")
        wait_for(host, "the host to end", lambda s: any(text_at(s, r, 1, 6) == "EXIT=0" for r in range(1, 26)))
    finally:
        host.close()


def case_hangup(relay):
    # The host's terminal goes away in mid-game: the board is kept as without a room, and
    # the guests are told the host has left.
    host = start_host(relay)
    try:
        seat = first_seat_in_play(host)
        same_screen(host, seat, "the playing screen")
        pid = host.game_pid()
        os.kill(pid, signal.SIGHUP)
        wait_text(seat, 25, 1, " the host has left")
        end = time.monotonic() + 10
        while not os.path.isfile(os.path.join(host.dir, "ESTAT.DAT")) and time.monotonic() < end:
            time.sleep(0.1)
        expect(os.path.isfile(os.path.join(host.dir, "ESTAT.DAT")), "no board kept after the host's hang-up")
        # The guest's screen stays as the host left it, but for the bottom row.
        expect(text_at(seat.capture(), 1, 40, 5) == "ANN  ", "the guest's board went: %r" % text_at(seat.capture(), 1, 1, 80))
        seat.keys("C-c")
        wait_for(seat, "the guest to leave on Ctrl-C",
                 lambda s: any(text_at(s, r, 1, 5) == "EXIT=" for r in range(1, 26)))
    finally:
        host.close()


def join_code(room, seat, token, nats):
    import base64
    code = json.dumps({"r": room, "s": seat, "t": token, "n": nats}).encode()
    return "join=" + base64.urlsafe_b64encode(code).decode().rstrip("=")


def open_room(relay):
    req = urllib.request.Request(relay.info["service"] + "/rooms", data=b"{}", method="POST",
                                 headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(req, timeout=5) as r:
        return json.load(r)


def case_refused(relay):
    # A forged token is refused at once; another room's token with this room's code reaches
    # nothing and the guest says so; both leave the terminal as it was, with one line.
    a, b = open_room(relay), open_room(relay)
    token = a["seats"][0]["token"]
    forged = token[:-4] + ("AAAA" if not token.endswith("AAAA") else "BBBB")
    out = subprocess.run([BINARY, "--terminal", "--join", join_code(a["room"], 1, forged, a["servers"]["nats"])],
                         stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)
    expect(out.returncode == 1 and "refused the token" in out.stderr, "a forged token: %d %r" % (out.returncode, out.stderr))
    t = Tmux("stranger")
    try:
        link = join_code(a["room"], 1, b["seats"][0]["token"], b["servers"]["nats"])
        t.start("%s --terminal --mute --join '%s'; echo EXIT=$?" % (BINARY, link))
        s = wait_for(t, "the guest to give up", lambda s: any("EXIT=1" in text_at(s, r, 1, 80) for r in range(1, 26)))
        said = "\n".join(t.plain())
        expect("refused a subject of this room" in said, "another room's token: %s" % said)
    finally:
        t.close()


def case_reconnect(relay):
    # Three routed servers: the one the host is on is killed, then the one it moved to hangs
    # (stopped, not killed); the host and the guests move on and the screens come back whole.
    host = start_host(relay)
    try:
        seat = first_seat_in_play(host)
        for fault in (signal.SIGKILL, signal.SIGSTOP):
            end = time.monotonic() + 10
            server = None
            while server is None and time.monotonic() < end:
                server = relay.server_of("estatium host")
                time.sleep(0.1)
            expect(server is not None, "no server holds the host's connection")
            os.kill(server["pid"], fault)
            faulted = time.monotonic()
            time.sleep(0.5)
            # The host's own screen changes while its connection is down or moving.
            host.keys("F9")
            end = time.monotonic() + 15
            moved = None
            while time.monotonic() < end:
                moved = relay.server_of("estatium host")
                if moved is not None and moved["pid"] != server["pid"]:
                    break
                time.sleep(0.2)
            what = "killed" if fault == signal.SIGKILL else "hung"
            expect(moved is not None and moved["pid"] != server["pid"], "the host did not move off the %s server" % what)
            print("the host moved off the %s server within %.1f s" % (what, time.monotonic() - faulted))
            same_screen(host, seat, "after the host's server was %s" % ("killed" if fault == signal.SIGKILL else "hung"),
                        deadline=15)
        before = cells(host.capture())
        seat.keys("F3")
        wait_for(host, "the seat's roll after the reconnects", lambda s: cells(s) != before)
        same_screen(host, seat, "the roll after the reconnects")
    finally:
        host.close()


def panel_text(screen, rows=25):
    """The text right of the 80 columns of the screen, row by row."""
    return [text_at(screen, r, 81, 40).rstrip() for r in range(1, rows + 1)]


def same_panel(host, guest, what, deadline=5.0):
    """Waits until the guest's panel beside the screen is the host's, text for text."""
    end = time.monotonic() + deadline
    while True:
        want, got = panel_text(host.capture()), panel_text(guest.capture())
        if want == got:
            return want
        if time.monotonic() > end:
            rows = [r + 1 for r in range(25) if want[r] != got[r]]
            raise Failure("%s: the guest's panel differs from the host's at rows %s:\nhost:\n%s\nguest:\n%s"
                          % (what, rows, "\n".join(want), "\n".join(got)))
        time.sleep(0.1)


def case_panel(relay):
    """A guest in a wide terminal shows the host's panel beside the screen, with the room's
    line of who is connected under it; its F8 hides its own panel and never reaches the
    host."""
    # The host's terminal makes the room the host paints for guests: 40 columns x 25 rows.
    host = start_host(relay, cols=120, rows=25)
    try:
        seat = first_seat_in_play(host, cols=120, rows=40)
        same_screen(host, seat, "the playing screen")
        wait_for(host, "the host's panel with ANN's name",
                         lambda s: any("ANN" in line for line in panel_text(s)))
        # The panel's last row says who is connected: ANN, at her seat.
        wait_for(host, "the room's line under the host's panel", lambda s: panel_text(s)[24] == "Online: ANN")
        for step in range(2):
            want = same_panel(host, seat, "step %d" % step)
            expect(any("ANN" in line for line in want) and any("$" in line for line in want),
                   "the panel shows no name and cash: %r" % want)
            expect(all(line == "" for line in panel_text(seat.capture(), 40)[25:]),
                   "the guest's panel goes on under the host's 25 rows")
            if step == 0:
                # ANN's roll from her seat: both panels follow.
                before = panel_text(host.capture())
                seat.keys("F3")
                wait_for(host, "the panel to follow the roll", lambda s: panel_text(s) != before, deadline=10)
                time.sleep(1)
        # F8 at the guest: its own panel hides, the host's screen and panel stay.
        time.sleep(1)
        shown = host.capture()
        seat.keys("F8")
        wait_for(seat, "the guest's panel hidden", lambda s: all(line == "" for line in panel_text(s)))
        time.sleep(1)
        expect(cells(host.capture()) == cells(shown) and panel_text(host.capture()) == panel_text(shown),
               "the guest's F8 reached the host")
        seat.keys("F8")
        same_panel(host, seat, "after F8 again")
    finally:
        host.close()


def case_window_host(relay):
    """The host plays in a window of its own (under an X server of the test's own): while
    it waits for a key, a question answered at its keyboard or a seat's, its cursor blinks
    as it does without a room, and nothing else on its screen moves."""
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if shutil.which(tool) is None:
            raise Skipped("%s is not installed" % tool)
    import window_x11_e2e as x11  # noqa: E402 (only this case needs an X server)
    x11.BINARY = BINARY
    x = x11.Xvfb()
    game = None
    seat = None
    try:
        game = x11.WindowGame(x.display, "--mute", "--host", relay.info["service"], stderr_file="links.txt")
        seat = Tmux("seat1")
        seat.start("%s --terminal --mute --join '%s' 2>seat1.err; echo EXIT=$?" % (BINARY, links(game)[1]))
        # The colour question, asked of the host's keyboard, on the seat's screen too.
        wait_text(seat, 23, 1, e2e.COLOUR_Q, deadline=20)
        # Both phases of the blink among the frames (a loaded machine may take the F12s of
        # one round together: another round then).
        frames = set()
        for _ in range(3):
            frames |= game.screenshots(8)
            if len(frames) >= 2:
                break
        expect(len(frames) >= 2, "the host's screen never changed while it waited: no cursor blinking")
        # What changes between the frames is the underline of one cell of the question's row:
        # the 14th and 15th of its 16 scan lines, on row 23.
        first = next(iter(frames))
        moved = set()
        for frame in frames:
            for i in range(0, len(frame), 3):
                if frame[i:i + 3] != first[i:i + 3]:
                    moved.add(((i // 3) % x11.FRAME_W, (i // 3) // x11.FRAME_W))
        cells_moved = {(y // 16 + 1, x // 9 + 1) for x, y in moved}
        lines = {y % 16 for x, y in moved}
        expect(len(cells_moved) == 1 and next(iter(cells_moved))[0] == 23 and lines <= {13, 14},
               "the frames differ elsewhere than a cursor on row 23: cells %s, scan lines (from 0) %s"
               % (sorted(cells_moved)[:5], sorted(lines)))
        # Answered at the host's keyboard, the game goes on to the next question.
        game.type_lines("Y")
        wait_text(seat, 23, 1, e2e.CONTINUE_Q)
    except x11.Failure as e:
        raise Failure(str(e))
    finally:
        if seat is not None:
            seat.close()
        if game is not None:
            game.close()
        x.stop()


class Skipped(Exception):
    pass


CASES = {"game": case_game, "panel": case_panel, "flood": case_flood, "reconnect": case_reconnect, "hangup": case_hangup,
         "refused": case_refused, "window_host": case_window_host}
SERVERS = {"reconnect": 3}


def main():
    global BINARY, FLOOD
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        sys.exit(__doc__)
    BINARY, FLOOD = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    e2e.BINARY = BINARY
    if shutil.which("tmux") is None or not os.path.exists("/usr/sbin/nats-server") or not os.path.exists(RELAY):
        print("skipped: tmux, nats-server or the relay is missing")
        return SKIP
    if not os.path.isdir(os.path.join(os.path.dirname(RELAY), "node_modules")):
        print("skipped: the relay's modules are not installed")
        return SKIP
    relay = Relay(SERVERS.get(sys.argv[3], 1))
    try:
        CASES[sys.argv[3]](relay)
    except Skipped as e:
        print("skipped: %s" % e)
        return SKIP
    except Failure as e:
        print("FAILED %s: %s" % (sys.argv[3], e), file=sys.stderr)
        return 1
    finally:
        relay.close()
    print("passed %s" % sys.argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main())
