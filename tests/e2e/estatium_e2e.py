#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end tests: the real estatium binary in tmux at 80 x 25.

Usage: estatium_e2e.py BINARY CASE
       estatium_e2e.py list          (the cases, one a line: the tests ctest runs)

Each case starts its own tmux server on a private socket, in a fresh working directory,
types keys as a player would and reads the screen back with its colours. Exits 0 when the
case passes, 1 when it fails, 77 when tmux is missing (reported as skipped).
"""

import os
import pty
import re
import select
import signal
import shutil
import subprocess
import sys
import tempfile
import struct
import termios
import fcntl
import time

from case_list import listed_cases, run_case

SKIP = 77
DEADLINE = 15.0  # seconds to wait for a screen; the title alone shows for about 4 s

# PC colour of each terminal colour number (the terminal swaps blue/red and cyan/brown).
PC_OF_TERMINAL = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]


class Failure(Exception):
    pass


class Cell:
    __slots__ = ("ch", "fg", "bg", "blink")

    def __init__(self, ch, fg, bg, blink):
        self.ch, self.fg, self.bg, self.blink = ch, fg, bg, blink


def parse_sgr(params, state):
    """Applies one SGR sequence to state = [fg, bg, blink]; colours as PC numbers."""
    nums = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    i = 0
    while i < len(nums):
        n = nums[i]
        if n == 0:
            state[:] = [None, None, False]
        elif n == 5:
            state[2] = True
        elif n == 25:
            state[2] = False
        elif 30 <= n <= 37:
            state[0] = PC_OF_TERMINAL[n - 30]
        elif 90 <= n <= 97:
            state[0] = PC_OF_TERMINAL[n - 90 + 8]
        elif 40 <= n <= 47:
            state[1] = PC_OF_TERMINAL[n - 40]
        elif 100 <= n <= 107:
            state[1] = PC_OF_TERMINAL[n - 100 + 8]
        elif n in (38, 48) and i + 2 < len(nums) and nums[i + 1] == 5:
            c = nums[i + 2]
            state[0 if n == 38 else 1] = PC_OF_TERMINAL[c] if c < 16 else c
            i += 2
        elif n == 39:
            state[0] = None
        elif n == 49:
            state[1] = None
        i += 1


def parse_screen(text):
    """capture-pane -e output as rows of Cells (row 1 first)."""
    rows = []
    state = [None, None, False]  # tmux carries the colours on from row to row
    for line in text.split("\n"):
        cells = []
        pos = 0
        for m in re.finditer(r"\x1b\[([0-9;]*)m|(.)", line):
            if m.group(2) is not None:
                cells.append(Cell(m.group(2), state[0], state[1], state[2]))
            else:
                parse_sgr(m.group(1), state)
            pos = m.end()
        rows.append(cells)
    return rows


class Tmux:
    """A private tmux server with one 80 x 25 window running a command."""

    def __init__(self, name):
        self.dir = tempfile.mkdtemp(prefix="estatium-e2e-")
        self.socket = os.path.join(self.dir, "tmux.sock")
        self.config = os.path.join(self.dir, "tmux.conf")
        self.name = name
        # Set before the window opens, so that its size never changes under the game.
        with open(self.config, "w") as f:
            f.write("set -g status off\nset -sg escape-time 0\nset -g remain-on-exit on\n")

    def tmux(self, *args, check=True, retry_closing=False):
        for attempt in range(20):
            r = subprocess.run(["tmux", "-S", self.socket, "-f", self.config] + list(args),
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True)
            # A server still closing down after its last session ended refuses a new one.
            if not (retry_closing and "server exited unexpectedly" in r.stderr):
                break
            time.sleep(0.1)
        if check and r.returncode != 0:
            raise Failure("tmux %s failed: %s" % (" ".join(args), r.stderr.strip()))
        return r.stdout

    def start(self, command, cols=80, rows=25, term="xterm-256color"):
        # The command waits for a first Enter, so that nothing is written before the
        # window has settled at its size.
        env = "read -r _; cd '%s' && TERM=%s " % (self.dir, term)
        self.tmux("new-session", "-d", "-s", self.name, "-x", str(cols), "-y", str(rows),
                  "bash", "-c", env + command, retry_closing=True)
        self.keys("Enter")

    def keys(self, *keys):
        self.tmux("send-keys", "-t", self.name, *keys)

    def type(self, text):
        self.tmux("send-keys", "-t", self.name, "-l", "--", text)

    def answer(self, text):
        self.type(text)
        self.keys("Enter")

    def capture(self):
        return parse_screen(self.tmux("capture-pane", "-p", "-e", "-t", self.name))

    def plain(self):
        return self.tmux("capture-pane", "-p", "-t", self.name).split("\n")

    def resize(self, cols, rows):
        self.tmux("resize-window", "-t", self.name, "-x", str(cols), "-y", str(rows))

    def pane_dead(self):
        out = self.tmux("display-message", "-p", "-t", self.name, "#{pane_dead} #{pane_dead_status}")
        dead, _, status = out.strip().partition(" ")
        return dead == "1", status

    def game_pid(self):
        """The id of the game: the child of the pane's shell."""
        shell = self.tmux("display-message", "-p", "-t", self.name, "#{pane_pid}").strip()
        with open("/proc/%s/task/%s/children" % (shell, shell)) as f:
            children = f.read().split()
        if len(children) != 1:
            raise Failure("the pane's shell has children %s" % children)
        return int(children[0])

    def another(self, name):
        """A second window of the same tmux server, started in the same directory."""
        other = Tmux.__new__(Tmux)
        other.dir, other.socket, other.config, other.name = self.dir, self.socket, self.config, name
        return other

    def joined(self):
        """The pane's text with the lines the terminal wrapped joined again."""
        return self.tmux("capture-pane", "-p", "-J", "-t", self.name)

    def close_session(self):
        """Ends the window, keeping the working directory for the next start."""
        self.tmux("kill-session", "-t", self.name, check=False)

    def close(self):
        self.tmux("kill-server", check=False)
        shutil.rmtree(self.dir, ignore_errors=True)


def text_at(screen, row, col, length):
    """The text of a screen at row, col (counted from 1), as a player reads it."""
    if row - 1 >= len(screen):
        return ""
    cells = screen[row - 1][col - 1:col - 1 + length]
    return "".join(c.ch for c in cells).ljust(length)


def wait_for(t, what, predicate, deadline=DEADLINE):
    """Polls the screen until predicate(screen) holds; fails with the last screen."""
    end = time.monotonic() + deadline
    screen = None
    while time.monotonic() < end:
        screen = t.capture()
        if predicate(screen):
            return screen
        time.sleep(0.05)
    shown = "\n".join("".join(c.ch for c in row) for row in (screen or []))
    raise Failure("timed out waiting for %s; the screen was:\n%s" % (what, shown))


def wait_text(t, row, col, text, deadline=DEADLINE):
    return wait_for(t, "%r at row %d column %d" % (text, row, col),
                    lambda s: text_at(s, row, col, len(text)) == text, deadline)


def expect(cond, message):
    if not cond:
        raise Failure(message)


def colors_at(screen, row, col, length):
    cells = screen[row - 1][col - 1:col - 1 + length]
    return [(c.fg, c.bg, c.blink) for c in cells if c.ch != " "]


def expect_colors(screen, row, col, length, fg, bg, what):
    got = set(colors_at(screen, row, col, length))
    expect(got == {(fg, bg, False)}, "%s: colours %s, wanted fg %d on bg %d" % (what, got, fg, bg))


# --- Reaching the playing screen -------------------------------------------------------

def start_game(t, extra="", env=""):
    t.start("%s%s%s; echo EXIT=$?" % (env, BINARY, extra))


def answer_questions(t, answers):
    """Answers each question on row 23 once it is asked."""
    for question, answer in answers:
        wait_text(t, 23, 1, question)
        t.answer(answer)


COLOUR_Q = "Are You Playing on a Color Computer (Y-N)?"
CONTINUE_Q = "Is this a continuation of a prior game (Y-N)?"
COUNT_Q = "How Many Players will be playing (1-4)?"
JOIN_Q = "May I play too?"
DEAL_Q = "Do you wish to have the properties distributed?"


def name_q(n):
    return "Player  %d , please enter your name.." % n


def through_setup(t, names=("AL", "BO")):
    """Title, help, and the setup questions for the people named and the computer, no
    dealing."""
    answer_questions(t, ((COLOUR_Q, "Y"), (CONTINUE_Q, "N"), (COUNT_Q, str(len(names))))
                     + tuple((name_q(i + 1), name) for i, name in enumerate(names))
                     + ((JOIN_Q, "Y"), (DEAL_Q, "N")))
    return wait_text(t, 25, 1, "<F1>NXT")


# --- The cases -------------------------------------------------------------------------

def case_title_help_setup(t):
    start_game(t)
    s = wait_text(t, 9, 32, "E S T A T I U M", deadline=5)
    # The title blinks in white until blinking is switched off.
    expect(set(colors_at(s, 9, 32, 15)) == {(15, 0, True)}, "title colours %s" % colors_at(s, 9, 32, 15))
    expect(text_at(s, 11, 38, 3) == "b y", "the title's 'b y' is missing")
    # The help comes row by row: what is read below is waited for, all of it.
    help_rows = ((1, 35, " ESTATIUM "), (8, 6, "<F1> - Next Player."), (21, 6, "<F10> - End. T"),
                 (23, 1, "Are You Playing on a Color Computer (Y-N)?"))
    s = wait_for(t, "the help and the first question",
                 lambda s: all(text_at(s, r, c, len(text)) == text for r, c, text in help_rows))
    expect(text_at(s, 8, 6, 19) == "<F1> - Next Player.", "help row 8: %r" % text_at(s, 8, 1, 80))
    expect(text_at(s, 21, 6, 14) == "<F10> - End. T", "help row 21: %r" % text_at(s, 21, 1, 80))
    expect(text_at(s, 23, 1, 42) == "Are You Playing on a Color Computer (Y-N)?", "the first question")
    # A refused answer beeps and asks again on the same row.
    t.answer("maybe")
    wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?" + " " * 10)
    # A lone ESC (delivered once its second for a digit has passed) wipes what was typed.
    t.type("abc")
    wait_text(t, 23, 43, " abc")
    t.keys("Escape")
    wait_text(t, 23, 43, " " * 4)
    through_setup(t)


def case_playing_screen(t):
    start_game(t)
    s = through_setup(t)
    expect(text_at(s, 25, 1, 80).rstrip() ==
           "<F1>NXT <F2>BUY HOUSES <F3>ROLL <F4>MOR <F5>TRADE <F6>UN-MOR <F9>SND <F10>END",
           "key menu: %r" % text_at(s, 25, 1, 80))
    expect_colors(s, 25, 1, 79, 10, 0, "key menu")
    # GO's card, framed, with its text on light grey.
    expect(text_at(s, 1, 1, 1) == "╔" and text_at(s, 15, 26, 1) == "╝", "the card's frame")
    expect("COLLECT $200 SALARY" in text_at(s, 12, 2, 24), "GO's card: %r" % text_at(s, 12, 1, 26))
    expect_colors(s, 12, 5, 19, 0, 7, "GO's card text")
    # Player 1's panel.
    expect(text_at(s, 1, 40, 5) == "AL   ", "player 1's panel: %r" % text_at(s, 1, 27, 54))
    expect("1500" in text_at(s, 1, 40, 41), "player 1's cash: %r" % text_at(s, 1, 40, 41))

    # F1 pages to the next player, and ESC 1 does the same where F1 is taken.
    t.keys("F1")
    wait_text(t, 1, 40, "BO   ")
    t.keys("Escape", "1")
    wait_text(t, 1, 40, "I now have")  # the computer speaks for itself
    t.keys("F1")
    wait_text(t, 1, 40, "AL   ")
    # ESC and the digit typed by hand, a moment apart, still make F1.
    t.keys("Escape")
    time.sleep(0.4)
    t.keys("1")
    wait_text(t, 1, 40, "BO   ")
    t.keys("F1", "F1")
    wait_text(t, 1, 40, "AL   ")

    # F9 toggles the sound without a word on the screen; the game goes on answering.
    before = t.plain()
    t.keys("F9")
    t.keys("Escape", "9")
    time.sleep(0.3)
    expect(t.plain() == before, "F9 changed the screen")
    t.keys("Escape", "1")
    wait_text(t, 1, 40, "BO   ")


def case_ctrl_c(t):
    t.start("%s; echo EXIT=$?; stty -a | tr -s ' ;' '\\n\\n' | grep -x -e icanon -e -icanon -e echo -e -echo"
            % BINARY)
    wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
    t.type("N")
    t.keys("C-c")
    s = wait_for(t, "the program to end", lambda s: any("EXIT=" in text_at(s, r, 1, 80) for r in range(1, 26)))
    rows = [text_at(s, r, 1, 80).rstrip() for r in range(1, 26)]
    expect("EXIT=130" in rows, "exit status: %s" % rows)
    # The shell gets its terminal back as it was: lines are cooked and echoed again.
    wait_for(t, "stty's report", lambda s: any(text_at(s, r, 1, 6).strip() == "echo" for r in range(1, 26)))
    rows = [text_at(t.capture(), r, 1, 80).rstrip() for r in range(1, 26)]
    expect("icanon" in rows and "echo" in rows, "terminal modes after Ctrl-C: %s" % rows)
    # The last screen stays readable above the shell's output.
    expect(any(r.startswith("Are You Playing on a Color Computer (Y-N)? N") for r in rows),
           "the last screen was not left behind: %s" % rows)


def case_ending_signals(t):
    # Signals whose default action ends the program, which the game does not answer
    # otherwise: it still ends by them, and gives the terminal back, cooked and echoing,
    # on the normal screen.
    for sig in (signal.SIGUSR1, signal.SIGALRM, signal.SIGXCPU, signal.SIGVTALRM):
        t.start("%s; echo EXIT=$?; tput rmcup >/dev/null; stty -a | tr -s ' ;' '\\n\\n' | grep -x -e icanon -e -icanon"
                " -e echo -e -echo | tr '\\n' ' '; echo" % BINARY)
        wait_text(t, 23, 1, COLOUR_Q)
        os.kill(t.game_pid(), sig)
        rows, line = wait_exit(t)
        expect(line.startswith("EXIT=%d" % (128 + sig)), "%s: exit line %r" % (signal.Signals(sig).name, line))
        s = wait_for(t, "stty's report", lambda s: any("icanon" in r for r in rows_of(s)))
        modes = next(r for r in rows_of(s) if "icanon" in r).split()
        expect(modes == ["icanon", "echo"], "%s: terminal modes after it: %s" % (signal.Signals(sig).name, modes))
        t.close_session()


def case_terminate(t):
    start_game(t)
    wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
    os.kill(t.game_pid(), 15)
    wait_for(t, "exit status 143", lambda s: any(text_at(s, r, 1, 8) == "EXIT=143" for r in range(1, 26)))


def case_too_small(t):
    start_game(t)
    s = through_setup(t)
    before = t.plain()
    t.resize(60, 20)
    wait_text(t, 1, 1, "Please enlarge the terminal to at least 80 x 25 (now 60 x 20)"[:60])
    # Keys typed meanwhile do not reach the game.
    t.keys("F1")
    t.keys("Escape", "1")
    time.sleep(0.3)
    t.resize(79, 25)
    wait_text(t, 1, 1, "Please enlarge the terminal to at least 80 x 25 (now 79 x 25)")
    t.resize(80, 25)
    wait_text(t, 25, 1, "<F1>NXT")
    time.sleep(0.2)
    after = t.plain()
    expect(after == before, "the screen changed over the resize:\n%s" % "\n".join(after))
    # And the game answers again.
    t.keys("F1")
    wait_text(t, 1, 40, "BO   ")


def case_suspend(t):
    t.start("exec bash --norc --noprofile -i")
    t.answer("PS1='$ '; %s; echo EXIT=$?" % BINARY)
    wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
    t.keys("C-z")
    wait_for(t, "the shell after Ctrl-Z",
             lambda s: not any("Color Computer" in text_at(s, r, 1, 80) for r in range(1, 26)))
    t.answer("fg")
    wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
    t.answer("Y")
    wait_text(t, 23, 1, "Is this a continuation of a prior game (Y-N)?")


def case_no_terminal(t):
    t.start("%s </dev/null; echo EXIT=$?; TERM=dumb %s; echo EXIT=$?" % (BINARY, BINARY))
    s = wait_for(t, "both refusals", lambda s: sum(text_at(s, r, 1, 8) == "EXIT=1  " for r in range(1, 26)) == 2)
    rows = [text_at(s, r, 1, 80).rstrip() for r in range(1, 26)]
    expect("estatium: standard input is not a terminal" in rows, "stdin refusal: %s" % rows)
    expect("estatium: TERM=dumb cannot place text on the screen" in rows, "TERM=dumb refusal: %s" % rows)


def case_few_descriptors(t):
    # Under a low limit of open files the terminal library cannot open the terminal's
    # description: the line names the limit, not an unknown terminal type.
    for limit in (5, 7):
        t.start("sh -c 'ulimit -n %d; exec %s'; echo EXIT=$?" % (limit, BINARY))
        rows, line = wait_exit(t)
        expect(line == "EXIT=1", "exit line %r under ulimit -n %d" % (line, limit))
        text = t.joined()
        expect("estatium: too few file descriptors to open the terminal's description: the open files limit "
               "(ulimit -n) is %d; raise it" % limit in text, "the line under ulimit -n %d: %s" % (limit, rows))
        expect("unknown terminal type" not in text, "still called an unknown terminal type: %s" % rows)
        t.close_session()


def case_ascii_locale(t):
    # Without a UTF-8 locale the shapes of the board are shown in plain ASCII.
    t.start("LC_ALL=C LANG=C %s; echo EXIT=$?" % BINARY)
    s = through_setup(t)
    expect(text_at(s, 1, 1, 26) == "+========================+", "the card's top: %r" % text_at(s, 1, 1, 26))
    expect(text_at(s, 15, 1, 1) == "+" and text_at(s, 2, 1, 1) == "|", "the card's corners and sides")
    for r in range(1, 26):
        line = text_at(s, r, 1, 80)
        expect(all(32 <= ord(c) < 127 for c in line), "row %d holds more than ASCII: %r" % (r, line))
    expect("COLLECT $200 SALARY" in text_at(s, 12, 2, 24), "GO's card text")


def run_until_hang_up(ignore_hang_up):
    """The game on a pseudo-terminal whose other side closes; its exit status."""
    pid, fd = pty.fork()
    if pid == 0:
        if ignore_hang_up:
            signal.signal(signal.SIGHUP, signal.SIG_IGN)
        os.environ["TERM"] = "xterm-256color"
        os.environ["SDL_AUDIODRIVER"] = "none"
        os.execv(BINARY, [BINARY])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    out = b""
    end = time.monotonic() + DEADLINE
    while b"Color Computer" not in out and time.monotonic() < end:
        r, _, _ = select.select([fd], [], [], 0.1)
        if r:
            try:
                out += os.read(fd, 65536)
            except OSError:
                break
    os.close(fd)  # the terminal goes away
    end = time.monotonic() + 5
    while time.monotonic() < end:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            return os.waitstatus_to_exitcode(status), out
        time.sleep(0.05)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    return None, out


def case_hang_up(t):
    # The terminal closing ends the game, whether the hang-up signal comes or is ignored
    # (then the end of the input tells), instead of it spinning on failed reads.
    for ignore in (False, True):
        code, out = run_until_hang_up(ignore)
        expect(b"Color Computer" in out, "the game never asked its first question")
        expect(code == 129, "exit status %s after the terminal went away (hang-up %s)"
               % (code, "ignored" if ignore else "caught"))


def case_end_game(t):
    # F10 without saving: the net worths and the winner stay on the terminal afterwards.
    start_game(t)
    through_setup(t)
    t.keys("F10")
    wait_text(t, 1, 1, "DO YOU WISH TO SAVE THE BOARD AS IT IS NOW FOR PLAY AT A LATER TIME?")
    t.answer("N")
    s = wait_for(t, "the program to end", lambda s: any(text_at(s, r, 1, 6) == "EXIT=0" for r in range(1, 26)))
    rows = [text_at(s, r, 1, 80).rstrip() for r in range(1, 26)]
    expect(any(r.strip().startswith("AL   , YOU HAVE A NET WORTH OF $") for r in rows), "net worths: %s" % rows)
    expect(any("YOU ARE THE WINNER!!!" in r or "I AM THE WINNER!!!" in r for r in rows), "winner: %s" % rows)
    # They keep the green they were shown in, and the shell's line after them is plain.
    for r, text in enumerate(rows, start=1):
        if "NET WORTH" in text or "WINNER" in text:
            expect_colors(s, r, 15, 66, 2, 0, "row %d after the end" % r)
        if text.startswith("EXIT="):
            expect(set(colors_at(s, r, 1, 6)) == {(None, None, False)}, "the shell's colours: %s" % colors_at(s, r, 1, 6))


def case_save_line(t):
    # F10 and Y: once the terminal is handed back, the last screen stays as it was and one
    # line says where the board went, and what became of the game saved before when it
    # could not be kept as ESTAT.BAK.
    where = os.path.join(os.path.realpath(t.dir), "ESTAT.DAT")
    private = os.path.join(t.dir, "elsewhere")
    with open(private, "w") as f:
        f.write("not a saved game\n")
    cases = (
        ("no game saved before", lambda: None, ""),
        ("a game saved before, kept as ESTAT.BAK", lambda: None, ""),
        ("a link where the saved game goes", lambda: (os.unlink(os.path.join(t.dir, "ESTAT.DAT")),
                                                      os.symlink(private, os.path.join(t.dir, "ESTAT.DAT"))),
         "; what stood there before is not kept in ESTAT.BAK: it is a link"),
    )
    for what, prepare, after in cases:
        prepare()
        start_game(t)
        through_setup(t)
        t.keys("F10")
        wait_text(t, 1, 1, SAVE_Q)
        t.answer("Y")
        rows, line = wait_exit(t)
        expect(line == "EXIT=0", "%s: exit line %r" % (what, line))
        text = t.joined()
        expect("%s Y\nestatium: the board is saved in %s%s\n" % (SAVE_Q, where, after) in text,
               "%s: the last screen and the line after it: %s" % (what, text.strip().split("\n")[-4:]))
        expect(saved(t).startswith(b"AL   \r\nBO   \r\n"), "%s: the board was not saved" % what)
        t.close_session()


def resume_game(t, panel, env=""):
    """A new run that continues the saved game, up to its playing screen: its key menu, and
    panel at the head of the first player's panel (the screen comes row by row). env goes
    before the command."""
    start_game(t, env=env)
    wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
    t.answer("Y")
    wait_text(t, 23, 1, "Is this a continuation of a prior game (Y-N)?")
    t.answer("Y")
    return wait_for(t, "the playing screen with %r in the first panel" % panel,
                    lambda s: text_at(s, 25, 1, 7) == "<F1>NXT" and text_at(s, 1, 40, len(panel)) == panel)


def case_save_and_resume(t):
    # The board saved at F10 is in the working directory, and a new run continues it.
    start_game(t)
    through_setup(t)
    t.keys("F10")
    wait_text(t, 1, 1, "DO YOU WISH TO SAVE THE BOARD AS IT IS NOW FOR PLAY AT A LATER TIME?")
    t.answer("Y")
    wait_for(t, "the program to end", lambda s: any(text_at(s, r, 1, 6) == "EXIT=0" for r in range(1, 26)))
    expect(os.path.isfile(os.path.join(t.dir, "ESTAT.DAT")), "no ESTAT.DAT in the working directory")
    leftovers = [n for n in os.listdir(t.dir) if n.endswith(".tmp")]
    expect(not leftovers, "temporary files left: %s" % leftovers)
    t.close_session()
    s = resume_game(t, "AL   ")
    expect(text_at(s, 1, 40, 5) == "AL   ", "the resumed game's first panel: %r" % text_at(s, 1, 27, 54))


def case_saved_not_a_file(t):
    # A saved game that is a FIFO (which would wait for a writer for ever) or a link to a
    # device (read without end) is refused with one line, and the terminal comes back.
    path = os.path.join(t.dir, "ESTAT.DAT")
    for make in (lambda: os.mkfifo(path), lambda: os.symlink("/dev/zero", path)):
        make()
        t.start("%s; echo EXIT=$?; stty -a | grep -o -w -e -icanon -e icanon" % BINARY)
        wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
        t.answer("Y")
        wait_text(t, 23, 1, "Is this a continuation of a prior game (Y-N)?")
        t.answer("Y")
        rows, line = wait_exit(t)
        expect(line == "EXIT=1", "exit line %r" % line)
        expect("the saved game could not be read: cannot read ESTAT.DAT: it is not a regular file" in "".join(rows),
               "the refusal: %s" % rows)
        wait_for(t, "stty's report", lambda s: "icanon" in rows_of(s))
        t.close_session()
        os.unlink(path)


# --- A flood of keys ---------------------------------------------------------------------

def paste(t, text):
    """Pastes text into the window at once, as a terminal pastes the clipboard."""
    path = os.path.join(t.dir, "paste.txt")
    with open(path, "w") as f:
        f.write(text)
    t.tmux("load-buffer", "-b", "paste", path)
    t.tmux("paste-buffer", "-r", "-d", "-b", "paste", "-t", t.name)


def rows_of(s):
    return [text_at(s, r, 1, 80).rstrip() for r in range(1, 26)]


def wait_exit(t, deadline=DEADLINE):
    """The rows once the shell has printed EXIT=, and the exit line itself."""
    s = wait_for(t, "the program to end", lambda s: any(r.startswith("EXIT=") for r in rows_of(s)), deadline)
    return rows_of(s), next(r for r in rows_of(s) if r.startswith("EXIT="))


def case_paste_interrupt(t):
    # Ctrl-C behind a paste of 10,000 characters ends the game at once: every refused
    # answer of the paste would beep, but keys beyond the fifteen typed ahead are dropped.
    t.start("%s; echo EXIT=$? AT=$(date +%%s.%%N)" % BINARY)
    wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
    paste(t, "x\r" * 5000)
    sent = time.time()
    t.keys("C-c")
    rows, line = wait_exit(t)
    expect(line.startswith("EXIT=130 "), "exit line %r" % line)
    print("Ctrl-C to exit under a 10,000-character paste: %.3f s" % (float(line.split("AT=")[1]) - sent))


def bells_in(path):
    if not os.path.exists(path):
        return 0
    with open(path, "rb") as f:
        return f.read().count(b"\x07")


def case_paste_beeps(t):
    # 200 characters pasted at a question that beeps for every refused answer: only the
    # keys typed ahead are answered, the rest dropped with a short warning, so the beeping
    # is over within seconds and the game answers again.
    start_game(t)
    wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
    log = os.path.join(t.dir, "pane.log")
    t.tmux("pipe-pane", "-t", t.name, "cat >> '%s'" % log)
    time.sleep(0.2)
    paste(t, "x\r" * 100)
    bells, after = bells_after(log)
    print("%d bells, the last %.2f s after the paste" % (bells, after))
    # Each refused answer of the fifteen keys kept beeps, and so may a dropped key now and
    # then: never a beep for each of the hundred answers pasted.
    expect(bells <= 25, "%d bells for one paste, the last %.1f s after it" % (bells, after))
    # Escape wipes what the paste left on the line; then the game takes an answer.
    t.keys("Escape")
    time.sleep(1.2)
    t.answer("Y")
    wait_text(t, 23, 1, "Is this a continuation of a prior game (Y-N)?")


def bells_after(log, quiet=3.0):
    """Counts the bells that ring in the pane from now until none came for quiet seconds
    (40 s at most); the count and how long after now the last one came."""
    since = time.monotonic()
    first = last = bells = bells_in(log)
    last_at = since
    while time.monotonic() - last_at < quiet and time.monotonic() - since < 40:
        bells = bells_in(log)
        if bells != last:
            last, last_at = bells, time.monotonic()
        time.sleep(0.05)
    return bells - first, last_at - since


def case_held_key(t):
    # F3 held down through a turn and the computer's, repeating 30 times a second: the
    # beeps for the keys nobody wanted end soon after the key is let go.
    start_game(t)
    through_setup(t, ("AL",))
    log = os.path.join(t.dir, "pane.log")
    t.tmux("pipe-pane", "-t", t.name, "cat >> '%s'" % log)
    end = time.monotonic() + 8.0
    while time.monotonic() < end:
        t.keys("F3")
        time.sleep(1 / 30)
    bells, after = bells_after(log)
    print("%d bells after the key was let go, the last %.2f s after" % (bells, after))
    # At most a beep for each of the fifteen keys typed ahead, and the turn's own.
    expect(bells <= 25, "%d bells after the key was let go, the last %.1f s after" % (bells, after))


def case_leftover_keys(t):
    # Keys that arrive with the Ctrl-C are the game's, not the next command line's.
    t.start("exec bash --norc --noprofile -i")
    t.answer("PS1='$ '; %s; echo EXIT=$?" % BINARY)
    wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
    t.keys("C-c", "q", "w", "e", "F3", "F3")
    rows, line = wait_exit(t)
    expect(line == "EXIT=130", "exit line %r" % line)
    after = lambda s: rows_of(s)[rows_of(s).index("EXIT=130") + 1:]
    wait_for(t, "the shell's prompt", lambda s: any(r.startswith("$") for r in after(s)))
    time.sleep(0.5)
    rows = after(t.capture())
    expect(rows[0] == "$" and not any(rows[1:]), "the command line after the game: %s" % rows)


def case_invalid_utf8(t):
    # A byte that is no UTF-8 is dropped alone; the letters around it are typed.
    start_game(t)
    wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
    t.keys("-H", "41", "ff", "42", "c3", "43", "e2", "82", "44")
    wait_text(t, 23, 43, " ABCD")


# --- Losing the terminal ------------------------------------------------------------------

def wait_gone(pid, deadline=5.0):
    """True once the process has ended."""
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        if not os.path.exists("/proc/%d" % pid) or open("/proc/%d/stat" % pid).read().split()[2] == "Z":
            return True
        time.sleep(0.05)
    return False


def saved(t, name="ESTAT.DAT"):
    path = os.path.join(t.dir, name)
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def case_hang_up_save(t):
    # A game saved at F10, then a new game whose window is closed in mid-game: the board
    # of the new game is kept, the one saved before beside it, and the next start resumes.
    start_game(t)
    through_setup(t)
    t.keys("F10")
    wait_text(t, 1, 1, "DO YOU WISH TO SAVE THE BOARD AS IT IS NOW FOR PLAY AT A LATER TIME?")
    t.answer("Y")
    wait_exit(t)
    first = saved(t)
    expect(first is not None and first.startswith(b"AL   \r\nBO   \r\n"), "the game saved at F10: %r" % first[:40])
    t.close_session()

    start_game(t)
    through_setup(t, ("CY", "DI"))
    pid = t.game_pid()
    t.close_session()  # the terminal goes away
    expect(wait_gone(pid), "the game goes on without its terminal")
    kept = saved(t)
    expect(kept is not None and kept.startswith(b"CY   \r\nDI   \r\nPC\r\n"), "the board kept: %r" % (kept or b"")[:40])
    expect(saved(t, "ESTAT.BAK") == first, "the game saved before was not kept aside")

    s = resume_game(t, "CY   ")
    expect(text_at(s, 1, 40, 5) == "CY   ", "the resumed game's first panel: %r" % text_at(s, 1, 27, 54))
    # A hang-up signal alone does the same, and says where the board went.
    os.kill(t.game_pid(), signal.SIGHUP)
    rows, line = wait_exit(t)
    expect(line == "EXIT=129", "exit line %r" % line)
    expect("estatium: the terminal went away; the board of this turn is kept in ESTAT.DAT" in rows,
           "the last lines: %s" % rows[-4:])


def case_nohup_computers(t):
    # Started with hang-ups ignored, a game of computers whose terminal goes away ends,
    # keeping its board, instead of playing on for ever into a terminal that is gone.
    t.start("trap '' HUP; %s; echo EXIT=$?" % BINARY)
    through_setup(t, ("PCA",))
    pid = t.game_pid()
    time.sleep(1.0)
    t.close_session()
    expect(wait_gone(pid), "the game of computers plays on without its terminal")
    kept = saved(t)
    expect(kept is not None and kept.startswith(b"PCA  \r\nPC\r\n"), "the board kept: %r" % (kept or b"")[:40])


def case_watched_computers_end(t):
    # A game of computers only, watched: F10 (the key menu's "<F10>END") typed while a
    # computer plays, behind keys that are dropped, asks the save question once that
    # turn is over, and the board saved is continued by the next start.
    start_game(t)
    s = through_setup(t, ("PCA",))
    expect(text_at(s, 25, 70, 8) == "<F10>END", "the key menu: %r" % text_at(s, 25, 1, 80))
    time.sleep(1.0)  # the computers are playing
    t.keys("F1", "x", "F3")
    t.keys("F10")
    wait_text(t, 1, 1, "DO YOU WISH TO SAVE THE BOARD AS IT IS NOW FOR PLAY AT A LATER TIME?", deadline=30)
    t.answer("Y")
    rows, line = wait_exit(t)
    expect(line == "EXIT=0", "exit line %r" % line)
    kept = saved(t)
    expect(kept is not None and kept.startswith(b"PCA  \r\nPC\r\n"), "the board saved: %r" % (kept or b"")[:40])
    t.close_session()
    s = resume_game(t, "I now have ")
    expect(text_at(s, 1, 40, 11) == "I now have ", "the resumed game's first panel: %r" % text_at(s, 1, 27, 54))


# The number of write(2) in /proc/PID/task/TID/syscall.
WRITE_SYSCALL = {"x86_64": "1", "aarch64": "64", "i686": "4", "armv7l": "4", "ppc64le": "4", "s390x": "4",
                 "riscv64": "64"}


def signal_pairs(t, wanted_how):
    # How a login ends: SIGTERM and SIGHUP, together or one after the other. The first end
    # the game takes decides, and ends that arrive together are ranked so that keeping the
    # board wins: a hang-up, then SIGTERM, then Ctrl-C. An end after the one taken changes
    # nothing, not even the exit status.
    TERM, HUP, INT = signal.SIGTERM, signal.SIGHUP, signal.SIGINT
    went, ended = "estatium: the terminal went away", "estatium: ended by SIGTERM"
    cases = (("together", (TERM, HUP), "EXIT=129", went), ("together", (INT, HUP), "EXIT=129", went),
             ("together", (INT, TERM), "EXIT=143", ended), ("in turn", (TERM, HUP), "EXIT=143", ended),
             ("in turn", (HUP, TERM), "EXIT=129", went), ("in turn", (HUP, INT), "EXIT=129", went))
    for how, pair, exit_line, cause in cases:
        if how != wanted_how:
            continue
        for name in ("ESTAT.DAT", "ESTAT.BAK"):
            if os.path.exists(os.path.join(t.dir, name)):
                os.unlink(os.path.join(t.dir, name))
        start_game(t)
        through_setup(t)
        pid = t.game_pid()
        if how == "together":
            # Stopped, the game takes both signals at once when it goes on.
            os.kill(pid, signal.SIGSTOP)
            for sig in pair:
                os.kill(pid, sig)
            os.kill(pid, signal.SIGCONT)
        else:
            # The second once the first has been acted on: its board is being kept.
            os.kill(pid, pair[0])
            end = time.monotonic() + DEADLINE
            while saved(t) is None and time.monotonic() < end:
                time.sleep(0.01)
            try:
                os.kill(pid, pair[1])
            except ProcessLookupError:
                pass
        rows, line = wait_exit(t)
        what = "%s %s" % (how, "+".join(signal.Signals(s).name for s in pair))
        expect(line == exit_line, "%s: exit line %r" % (what, line))
        kept = saved(t)
        expect(kept is not None and kept.startswith(b"AL   \r\nBO   \r\n"), "%s: the board kept: %r"
               % (what, (kept or b"")[:40]))
        expect(cause + "; the board of this turn is kept in ESTAT.DAT" in rows, "%s: the last lines %s"
               % (what, rows[-4:]))
        t.close_session()


def case_signals_together(t):
    signal_pairs(t, "together")


def case_signals_in_turn(t):
    signal_pairs(t, "in turn")


def case_huge_terminal(t):
    # A terminal that says it has 32,768 rows or columns (an ssh client can set any size),
    # at the start and in mid-game: the game draws its 80 x 25 at the top-left corner as
    # ever, and plays on.
    t.start("stty rows 32768 cols 120; TERM=xterm-256color %s; echo EXIT=$?" % BINARY)
    wait_text(t, 23, 1, COLOUR_Q)
    t.answer("Y")
    wait_text(t, 23, 1, CONTINUE_Q)
    tty = t.tmux("display-message", "-p", "-t", t.name, "#{pane_tty}").strip()
    for rows, cols in ((25, 80), (40000, 100), (30, 32768), (25, 80)):
        # The terminal tells the game of the new size itself.
        subprocess.run(["stty", "-F", tty, "rows", str(rows), "cols", str(cols)], check=True)
        time.sleep(0.3)
        wait_text(t, 23, 1, CONTINUE_Q)
    t.answer("N")
    wait_text(t, 23, 1, COUNT_Q)
    t.keys("C-c")
    rows, line = wait_exit(t)
    expect(line == "EXIT=130", "exit line %r" % line)


def case_too_small_computers(t):
    # A game of computers whose terminal is made too small: nothing happens unseen. The
    # game waits until its screen can be shown, so a hang-up meanwhile keeps the board of
    # the turn in play when the screen went, the first; a game playing on would have
    # moved on many turns.
    start_game(t)
    through_setup(t, ("PCA",))
    t.resize(60, 20)
    wait_text(t, 1, 1, "Please enlarge the terminal"[:27])
    time.sleep(8)
    os.kill(t.game_pid(), signal.SIGHUP)
    rows, line = wait_exit(t)
    expect(line == "EXIT=129", "exit line %r" % line)
    kept = saved(t)
    expect(kept is not None, "no board kept")
    t.close_session()
    # The same game hung up at once, before its first turn could end.
    os.rename(os.path.join(t.dir, "ESTAT.DAT"), os.path.join(t.dir, "hidden.dat"))
    if os.path.exists(os.path.join(t.dir, "ESTAT.BAK")):
        os.unlink(os.path.join(t.dir, "ESTAT.BAK"))
    start_game(t)
    through_setup(t, ("PCA",))
    os.kill(t.game_pid(), signal.SIGHUP)
    wait_exit(t)
    first = saved(t)
    differ = [(i + 1, a, b) for i, (a, b) in enumerate(zip(kept.split(b"\r\n"), first.split(b"\r\n"))) if a != b]
    expect(kept == first, "the game played on while its screen could not be shown: %d lines of the board differ "
           "from the first turn's, the first %r" % (len(differ), differ[:1]))


class PtyGame:
    """The game on a pseudo-terminal of this script's own, which may stop reading it."""

    def __init__(self, cwd):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.environ["TERM"] = "xterm-256color"
            os.environ["SDL_AUDIODRIVER"] = "none"
            os.execv(BINARY, [BINARY])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        # Keys are typed without waiting: a game that reads nothing must not stop the test.
        fcntl.fcntl(self.fd, fcntl.F_SETFL, fcntl.fcntl(self.fd, fcntl.F_GETFL) | os.O_NONBLOCK)
        self.out = b""

    def read_until(self, text, deadline=DEADLINE):
        end = time.monotonic() + deadline
        while text not in self.out:
            if time.monotonic() > end:
                raise Failure("timed out waiting for %r on the pseudo-terminal" % text)
            r, _, _ = select.select([self.fd], [], [], 0.1)
            if r:
                try:
                    self.out += os.read(self.fd, 65536)
                except OSError:
                    raise Failure("the pseudo-terminal closed while waiting for %r" % text)

    def type(self, data):
        try:
            os.write(self.fd, data)
        except BlockingIOError:
            pass

    def answer(self, question, answer):
        self.read_until(question.encode())
        self.out = b""
        self.type(answer.encode() + b"\r")

    def writing(self):
        """True while a thread of the game is blocked in a write (to the terminal: it
        writes nothing else while it plays)."""
        number = WRITE_SYSCALL.get(os.uname().machine)
        for tid in os.listdir("/proc/%d/task" % self.pid):
            try:
                with open("/proc/%d/task/%s/syscall" % (self.pid, tid)) as f:
                    call = f.read().split()
            except OSError:
                continue
            if call and call[0] == number:
                return True
        return False

    def exit_status(self, deadline):
        end = time.monotonic() + deadline
        while time.monotonic() < end:
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                return os.waitstatus_to_exitcode(status)
            time.sleep(0.05)
        return None

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        os.close(self.fd)


def stalled_game(t):
    """A game in play on a terminal that has stopped taking output."""
    g = PtyGame(t.dir)
    for question, answer in ((COLOUR_Q, "Y"), (CONTINUE_Q, "N"), (COUNT_Q, "2"), ("Player  1 ", "AL"),
                             ("Player  2 ", "BO"), (JOIN_Q, "N"), (DEAL_Q, "N")):
        g.answer(question, answer)
    g.read_until(b"<F1>NXT")
    # Nobody reads from here on; F1 pages the panels, and each page is drawn, until the
    # terminal's buffer is full and the game's write waits.
    end = time.monotonic() + 30
    while not g.writing():
        if time.monotonic() > end:
            g.close()
            raise Failure("the game's output never filled the terminal")
        for _ in range(20):
            g.type(b"\x1bOP")
        time.sleep(0.05)
    return g


def case_stalled_terminal(t):
    # A terminal nobody reads (a stalled connection, a paused client) holds the game's
    # output; a hang-up still ends the game at once and keeps the board, and a second
    # Ctrl-C ends it at once.
    for signals, code in (((signal.SIGHUP,), 129), ((signal.SIGTERM,), 143), ((signal.SIGINT, signal.SIGINT), 130)):
        for name in ("ESTAT.DAT", "ESTAT.BAK"):
            if os.path.exists(os.path.join(t.dir, name)):
                os.unlink(os.path.join(t.dir, name))
        g = stalled_game(t)
        try:
            for sig in signals:
                os.kill(g.pid, sig)
                time.sleep(0.2)
            got = g.exit_status(DEADLINE)
            expect(got == code, "exit status %s after %s on a stalled terminal, wanted %d" % (got, signals, code))
            kept = saved(t)
            if code == 130:
                expect(kept is None, "Ctrl-C kept a board")
            else:
                expect(kept is not None and kept.startswith(b"AL   \r\nBO   \r\n"),
                       "the board kept after %s: %r" % (signals, (kept or b"")[:40]))
        finally:
            g.close()


def case_command_line(t):
    # Options answer in a pipe, with no terminal at all, and write no terminal controls.
    def run(*args):
        r = subprocess.run([BINARY] + list(args), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, env=dict(os.environ, TERM="dumb"), timeout=10)
        expect(b"\x1b" not in r.stdout + r.stderr, "terminal controls written for %s" % (args,))
        return r.returncode, r.stdout.decode(), r.stderr.decode()

    code, out, err = run("--version")
    expect(code == 0 and re.fullmatch(r"estatium \d+\.\d+(\.\d+)*\n", out) and not err,
           "--version: %d %r %r" % (code, out, err))
    code, out, err = run("--help")
    expect(code == 0 and out.startswith("Usage: estatium") and "ESTAT.DAT" in out and not err,
           "--help: %d %r %r" % (code, out, err))
    for args, line in ((["--bogus"], "estatium: unknown option '--bogus'"),
                       (["--mute", "game.dat"], "estatium: unexpected argument 'game.dat'")):
        code, out, err = run(*args)
        lines = err.split("\n")
        expect(code == 2 and not out and lines[0] == line and lines[1].startswith("Usage: estatium"),
               "%s: %d %r %r" % (args, code, out, err))
    # A full standard output is a failure a script must hear of.
    with open("/dev/full", "w") as full:
        r = subprocess.run([BINARY, "--help"], stdout=full, stderr=subprocess.PIPE, timeout=10)
    expect(r.returncode == 1 and r.stderr, "--help into a full disk: %d %r" % (r.returncode, r.stderr))


def case_mute(t):
    # Without a sound device a refused answer rings the terminal's bell; with --mute it
    # rings nothing, and the game goes on at the same pace.
    for mute, bell in (("", "1"), (" --mute", "0")):
        start_game(t, mute)
        wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?")
        t.answer("maybe")
        wait_text(t, 23, 1, "Are You Playing on a Color Computer (Y-N)?" + " " * 10)
        time.sleep(0.5)
        got = t.tmux("display-message", "-p", "-t", t.name, "#{window_bell_flag}").strip()
        expect(got == bell, "bell flag %s with %r, wanted %s" % (got, mute, bell))
        t.answer("Y")
        wait_text(t, 23, 1, "Is this a continuation of a prior game (Y-N)?")
        t.close_session()


def case_letters_beyond_ascii(t):
    # A name keeps the letters of the PC's set: shown as typed, saved as the set's bytes.
    t.start("LC_ALL=C.UTF-8 %s; echo EXIT=$?" % BINARY)
    answer_questions(t, ((COLOUR_Q, "Y"), (CONTINUE_Q, "N"), (COUNT_Q, "1")))
    wait_text(t, 23, 1, name_q(1))
    t.type("Zo€ë")
    wait_text(t, 23, 37, " Zoë ")
    t.keys("Enter")
    answer_questions(t, ((JOIN_Q, "N"), (DEAL_Q, "N")))
    wait_text(t, 1, 40, "Zoë  ")
    t.keys("F10")
    wait_text(t, 1, 1, "DO YOU WISH TO SAVE THE BOARD AS IT IS NOW FOR PLAY AT A LATER TIME?")
    t.answer("Y")
    wait_for(t, "the program to end", lambda s: any(text_at(s, r, 1, 6) == "EXIT=0" for r in range(1, 26)))
    with open(os.path.join(t.dir, "ESTAT.DAT"), "rb") as f:
        first = f.read().split(b"\r\n")[0]
    expect(first == b"Zo\x89  ", "the saved name: %r" % first)


class Client:
    """A tmux client attached to the game's session from a terminal of its own: each runs
    in a window of a second tmux server, which gives it a pseudo-terminal, types its keys
    and shows what the client draws."""

    def __init__(self, outer, name, inner, read_only):
        self.outer, self.name = outer, name
        attach = "tmux -S '%s' attach %s-t %s" % (inner.socket, "-r " if read_only else "", inner.name)
        outer.tmux("new-session", "-d", "-s", name, "-x", "80", "-y", "25", attach)

    def keys(self, *keys):
        self.outer.tmux("send-keys", "-t", self.name, *keys)

    def answer(self, text):
        self.outer.tmux("send-keys", "-t", self.name, "-l", "--", text)
        self.keys("Enter")

    def capture(self):
        return parse_screen(self.outer.tmux("capture-pane", "-p", "-e", "-t", self.name))


# The settings docs/playing.md gives for the machine that runs the game.
PLAYING_TMUX_SETTINGS = """set -g default-terminal tmux-256color
set -as terminal-features ',xterm*:256'
set -sg escape-time 50
set -g status off
"""


def looks(screen):
    return [[(c.ch, c.fg, c.bg, c.blink) for c in row] for row in screen[:25]]


def case_two_places(t):
    # The game in a tmux session, as docs/playing.md tells: one friend attached to play, one
    # onlooker attached read-only, each from a terminal of his own.
    with open(t.config, "a") as f:
        f.write(PLAYING_TMUX_SETTINGS)
    t.start("%s; echo EXIT=$?" % BINARY, term="tmux-256color")
    outer = Tmux("outer")
    try:
        with open(outer.config, "a") as f:
            f.write("set -g default-terminal tmux-256color\n")
        friend = Client(outer, "friend", t, read_only=False)
        onlooker = Client(outer, "onlooker", t, read_only=True)
        answer_questions(friend, ((COLOUR_Q, "Y"), (CONTINUE_Q, "N"), (COUNT_Q, "2"), (name_q(1), "AL"),
                                  (name_q(2), "BO"), (JOIN_Q, "N"), (DEAL_Q, "N")))
        wait_text(friend, 25, 1, "<F1>NXT")
        # The friend's function keys reach the game through both terminals.
        friend.keys("F1")
        wait_text(friend, 1, 40, "BO   ")
        wait_text(onlooker, 1, 40, "BO   ")
        # The onlooker's keys do not.
        before = looks(t.capture())
        onlooker.keys("F1")  # would show AL's panel
        onlooker.answer("x")
        time.sleep(1.5)
        expect(looks(t.capture()) == before, "the onlooker's keys reached the game")
        # Both see the game's screen exactly, text and colours.
        game = looks(t.capture())
        seen = {"friend": looks(friend.capture()), "onlooker": looks(onlooker.capture())}
        for who, screen in seen.items():
            for r in range(25):
                expect(screen[r] == game[r], "%s's row %d differs: %r against %r"
                       % (who, r + 1, "".join(c[0] for c in screen[r]), "".join(c[0] for c in game[r])))
        expect_colors(friend.capture(), 25, 1, 79, 10, 0, "the friend's key menu")
        # And the friend plays on.
        friend.keys("F1")
        wait_text(onlooker, 1, 40, "AL   ")
    finally:
        outer.close()


# What terminals send for F1, whatever their terminfo entries say: the Linux console,
# rxvt and PuTTY, xterm and VTE and tmux, and VT100-style keypads.
F1_SEQUENCES = {
    "linux": "\x1b[[A",
    "rxvt/PuTTY": "\x1b[11~",
    "xterm/VTE/tmux/screen": "\x1bOP",
    "VT100 keypad": "\x1b[1P",
}


def send_bytes(t, text):
    t.keys("-H", *["%02x" % b for b in text.encode()])


def function_key_variants(t, term):
    t.start("%s; echo EXIT=$?" % BINARY, term=term)
    through_setup(t)
    panels = ["BO   ", "I now have", "AL   "]
    for i, (who, seq) in enumerate(F1_SEQUENCES.items()):
        send_bytes(t, seq)
        want = panels[i % 3]
        wait_text(t, 1, 40, want, deadline=5)
    # ESC 0 is F10: the end of the game asks about saving.
    t.keys("Escape", "0")
    wait_text(t, 1, 1, "DO YOU WISH TO SAVE THE BOARD")


def case_function_keys_linux(t):
    function_key_variants(t, "linux")


def case_function_keys_rxvt(t):
    function_key_variants(t, "rxvt")


def case_function_keys_screen(t):
    function_key_variants(t, "screen")


# --- The saved game's files ------------------------------------------------------------

SAVE_Q = "DO YOU WISH TO SAVE THE BOARD AS IT IS NOW FOR PLAY AT A LATER TIME?"
CLAIMED = "A game is already being played in this directory."
WITHOUT_SAVING_Q = "Play this one without saving (Y-N)?"


def save_at_f10(t, names):
    """A game of the people named, saved at once with F10; the bytes saved."""
    start_game(t)
    through_setup(t, names)
    t.keys("F10")
    wait_text(t, 1, 1, SAVE_Q)
    t.answer("Y")
    rows, line = wait_exit(t)
    expect(line == "EXIT=0", "exit line %r after F10: %s" % (line, rows))
    t.close_session()
    return saved(t)


def hang_up_by_signal(t):
    """SIGHUP to the game in play; the text left in the pane, wrapped lines joined."""
    os.kill(t.game_pid(), signal.SIGHUP)
    rows, line = wait_exit(t)
    expect(line == "EXIT=129", "exit line %r" % line)
    return t.joined()


def mode_of(t, name):
    return os.lstat(os.path.join(t.dir, name)).st_mode & 0o7777


def play_without_saving_to_a_refused_save(b):
    """Answers Y to playing without saving, sets up CY and DI, and waits for F10's save to
    be refused while the other game holds the saved games."""
    b.answer("Y")
    through_setup(b, ("CY", "DI"))
    b.keys("F10")
    wait_text(b, 1, 1, SAVE_Q)
    b.answer("Y")
    wait_for(b, "the refused save", lambda s: "a game is already being played in this directory" in
             text_at(s, 3, 1, 80) + text_at(s, 4, 1, 80))


def case_two_copies_save(t):
    # A second copy in the same directory is told so before its title and may play without
    # saving; its F10 is refused while the first plays and works once it has ended. No
    # saved game is lost on the way: each one replaced is kept as ESTAT.BAK.
    earlier = save_at_f10(t, ("SA",))
    start_game(t)
    through_setup(t)
    b = t.another("second")
    start_game(b)
    s = wait_text(b, 12, 1, CLAIMED)
    expect(text_at(s, 14, 1, len(WITHOUT_SAVING_Q)) == WITHOUT_SAVING_Q, "the question: %r" % text_at(s, 14, 1, 80))
    expect(text_at(s, 9, 32, 15) != "E S T A T I U M", "the title came first")
    b.answer("N")
    rows, line = wait_exit(b)
    expect(line == "EXIT=1", "exit line %r after N" % line)
    expect("estatium: a game is already being played in this directory" in rows, "the line after N: %s" % rows)
    b.close_session()

    start_game(b)
    wait_text(b, 14, 1, WITHOUT_SAVING_Q)
    play_without_saving_to_a_refused_save(b)
    expect(saved(t) == earlier, "the second copy wrote the saved game")

    t.keys("F10")
    wait_text(t, 1, 1, SAVE_Q)
    t.answer("Y")
    rows, line = wait_exit(t)
    expect(line == "EXIT=0", "exit line %r of the first copy" % line)
    first = saved(t)
    expect(first.startswith(b"AL   \r\nBO   \r\n"), "the first copy's board: %r" % first[:20])
    expect(saved(t, "ESTAT.BAK") == earlier, "F10 did not keep the game saved before as ESTAT.BAK")

    wait_text(b, 1, 1, SAVE_Q)
    b.answer("Y")
    rows, line = wait_exit(b)
    expect(line == "EXIT=0", "exit line %r of the second copy" % line)
    expect(saved(t).startswith(b"CY   \r\nDI   \r\n"), "the second copy's board: %r" % saved(t)[:20])
    expect(saved(t, "ESTAT.BAK") == first, "the first copy's board was not kept aside")
    leftovers = [n for n in os.listdir(t.dir) if n.endswith(".tmp")]
    expect(not leftovers, "temporary files left: %s" % leftovers)


def case_two_copies_hang_up(t):
    # Both terminals go away at once: the copy that holds the directory keeps its board and
    # the game saved before; the one that played without saving keeps nothing.
    earlier = save_at_f10(t, ("SA",))
    start_game(t)
    through_setup(t)
    b = t.another("second")
    start_game(b)
    wait_text(b, 14, 1, WITHOUT_SAVING_Q)
    b.answer("Y")
    through_setup(b, ("CY", "DI"))
    pids = (t.game_pid(), b.game_pid())
    t.tmux("kill-server", check=False)
    expect(all(wait_gone(p) for p in pids), "a game goes on without its terminal")
    kept = saved(t)
    expect(kept is not None and kept.startswith(b"AL   \r\nBO   \r\n"), "the board kept: %r" % (kept or b"")[:20])
    expect(saved(t, "ESTAT.BAK") == earlier, "the game saved before is gone")


def skip(why):
    """Ends the case as skipped."""
    print("SKIPPED: %s" % why, file=sys.stderr)
    sys.exit(SKIP)


def start_as(t, uid, umask, folder):
    """The game started by the user uid (who needs no account) under umask, in folder."""
    t.start("setpriv --reuid=%d --regid=%d --clear-groups bash -c 'cd %s && umask %s && exec %s'; echo EXIT=$?"
            % (uid, uid, folder, umask, BINARY))


def case_shared_folder_umask(t):
    # In a shared folder (sticky, everybody may write) the first player, whose umask lets
    # nobody else read his files, holds the saved games all the same: the second player is
    # told, and his F10 is refused.
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        skip("two users of the machine are needed: run as root, with setpriv")
    os.chmod(t.dir, 0o755)
    shared = os.path.join(t.dir, "shared")
    os.mkdir(shared)
    os.chmod(shared, 0o1777)
    start_as(t, 65534, "077", shared)
    through_setup(t)
    b = t.another("second")
    start_as(b, 65533, "022", shared)
    s = wait_text(b, 12, 1, CLAIMED)
    expect(text_at(s, 14, 1, len(WITHOUT_SAVING_Q)) == WITHOUT_SAVING_Q, "the question: %r" % text_at(s, 14, 1, 80))
    play_without_saving_to_a_refused_save(b)
    expect(not os.path.exists(os.path.join(shared, "ESTAT.DAT")), "the second player saved")


def case_file_size_limit(t):
    # Under ulimit -f 2 the save cannot be written: reported as a full disk is, asked again,
    # the game still there, and no temporary file left.
    t.start("ulimit -f 2; %s; echo EXIT=$?" % BINARY)
    through_setup(t)
    t.keys("F10")
    wait_text(t, 1, 1, SAVE_Q)
    t.answer("Y")
    wait_text(t, 3, 1, "THE BOARD COULD NOT BE SAVED: cannot write ESTAT.DAT: File too large")
    s = wait_text(t, 1, 1, SAVE_Q)
    names = [n for n in os.listdir(t.dir) if "ESTAT" in n]
    expect(not names, "files left: %s" % names)
    t.answer("N")
    rows, line = wait_exit(t)
    expect(line == "EXIT=0", "exit line %r" % line)
    expect(any("YOU HAVE A NET WORTH OF" in r for r in rows), "the net worths: %s" % rows)


def case_saved_game_link(t):
    # A link planted as the saved game (another user's private file, the program's own
    # environment) is replaced by the board, never copied into ESTAT.BAK nor written through.
    earlier = save_at_f10(t, ("SA",))
    home = os.path.join(t.dir, "home")
    os.mkdir(home, 0o700)
    private = os.path.join(home, "private")
    os.rename(os.path.join(t.dir, "ESTAT.DAT"), private)
    os.chmod(private, 0o600)
    path = os.path.join(t.dir, "ESTAT.DAT")
    for target in (private, "/proc/self/environ"):
        os.symlink(target, path)
        start_game(t)
        through_setup(t, ("CY",))
        text = hang_up_by_signal(t)
        expect("the board of this turn is kept in ESTAT.DAT; what stood there before is not kept in ESTAT.BAK: "
               "it is a link" in text, "the hang-up's line: %s" % text.strip().split("\n")[-3:])
        expect(not os.path.islink(path) and saved(t).startswith(b"CY   \r\n"), "the board is not in a file of its own")
        expect(not os.path.exists(os.path.join(t.dir, "ESTAT.BAK")), "the link's target was copied into ESTAT.BAK")
        t.close_session()
        os.unlink(path)
    with open(private, "rb") as f:
        expect(f.read() == earlier and mode_of(t, "home/private") == 0o600, "the private file was touched")


def case_saved_game_mode(t):
    # A saved game made private stays private through F10 and a hang-up, and so does the
    # game it was, kept as ESTAT.BAK.
    save_at_f10(t, ("SA",))
    os.chmod(os.path.join(t.dir, "ESTAT.DAT"), 0o600)
    save_at_f10(t, ("SB",))
    expect(mode_of(t, "ESTAT.DAT") == 0o600, "after F10 ESTAT.DAT is %o" % mode_of(t, "ESTAT.DAT"))
    expect(mode_of(t, "ESTAT.BAK") == 0o600, "after F10 ESTAT.BAK is %o" % mode_of(t, "ESTAT.BAK"))
    start_game(t)
    through_setup(t, ("SC",))
    hang_up_by_signal(t)
    expect(saved(t).startswith(b"SC   \r\n") and saved(t, "ESTAT.BAK").startswith(b"SB   \r\n"), "the files kept")
    for name in ("ESTAT.DAT", "ESTAT.BAK"):
        expect(mode_of(t, name) == 0o600, "after the hang-up %s is %o" % (name, mode_of(t, name)))


def case_backup_not_replaceable(t):
    # ESTAT.BAK cannot be replaced (here a directory; another user's file in a shared
    # directory is refused the same way): the board is kept all the same, and the line says
    # what became of each file. F10 says so too.
    earlier = save_at_f10(t, ("SA",))
    os.mkdir(os.path.join(t.dir, "ESTAT.BAK"))
    start_game(t)
    through_setup(t, ("CY",))
    text = hang_up_by_signal(t)
    expect("the board of this turn is kept in ESTAT.DAT; the game saved there before is lost: "
           "cannot write ESTAT.BAK: Is a directory" in text, "the hang-up's line: %s" % text.strip().split("\n")[-3:])
    expect(saved(t).startswith(b"CY   \r\n"), "the board was not kept: %r" % (saved(t) or b"")[:20])
    t.close_session()

    start_game(t)
    through_setup(t, ("DI",))
    t.keys("F10")
    wait_text(t, 1, 1, SAVE_Q)
    t.answer("Y")
    rows, line = wait_exit(t)
    expect(line == "EXIT=0", "exit line %r" % line)
    expect("THE BOARD IS SAVED." in rows and
           "THE BOARD SAVED BEFORE IS LOST: cannot write ESTAT.BAK: Is a directory" in rows, "F10's screen: %s" % rows)
    expect("estatium: the board is saved in %s; the game saved there before is lost: cannot write ESTAT.BAK: "
           "Is a directory" % os.path.join(os.path.realpath(t.dir), "ESTAT.DAT") in t.joined(), "F10's line")
    expect(saved(t).startswith(b"DI   \r\n"), "F10 did not save the board")


def comma_locales(t):
    """de_DE.UTF-8 and fr_FR.UTF-8, whose decimal mark is a comma, made with localedef in
    the working directory; the directory to name in LOCPATH. Exits as skipped where
    localedef or the locale definitions are missing."""
    path = os.path.join(t.dir, "locale")
    os.mkdir(path)
    for source in ("de_DE", "fr_FR"):
        made = os.path.join(path, source + ".UTF-8")
        try:
            # localedef may warn (and exit 1) and still make the locale: what it made counts.
            subprocess.run(["localedef", "-i", source, "-f", "UTF-8", made],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except FileNotFoundError:
            pass
        if not os.path.isfile(os.path.join(made, "LC_NUMERIC")):
            print("SKIPPED: localedef could not make %s.UTF-8 (Debian's locales package)" % source, file=sys.stderr)
            sys.exit(SKIP)
    return path


def trade_cash(t, partner, amount):
    """F5: no property, then amount typed as the cash traded to partner."""
    t.keys("F5")
    wait_text(t, 17, 1, "TRADE WITH WHO...")
    t.answer(partner)
    wait_text(t, 19, 1, "TO " + partner)
    t.keys("Enter")
    wait_text(t, 20, 1, "ENTER ANY CASH TRADED TO " + partner)
    t.answer(amount)
    wait_text(t, 17, 1, "TRADE WITH WHO...")
    t.keys("Enter")


def cash_lines(t):
    """The saved cash of the first two players (their lines of numbers), and whether any
    number of the file holds a comma."""
    lines = saved(t).split(b"\r\n")
    return lines[246].split()[0], lines[247].split()[0], any(b"," in line for line in lines[5:292])


def case_comma_locale(t):
    # Where the user's locale writes numbers with a decimal comma, cash with cents is typed,
    # shown, saved at F10 and kept at a hang-up with a point, and resumed to the same cash:
    # the locale named in LC_ALL, in LANG, then in LC_NUMERIC alone.
    locales = comma_locales(t)
    env = "env -u LC_ALL -u LC_NUMERIC -u LANG LOCPATH='%s' " % locales
    start_game(t, env=env + "LC_ALL=de_DE.UTF-8 ")
    through_setup(t)
    trade_cash(t, "BO", "82.5")
    wait_text(t, 1, 40, "AL   , you now have $   1418 and;")
    t.keys("F10")
    wait_text(t, 1, 1, SAVE_Q)
    t.answer("Y")
    s = wait_for(t, "the save", lambda s: any(r.startswith(("EXIT=", "THE BOARD COULD NOT")) for r in rows_of(s)))
    expect("EXIT=0" in rows_of(s), "F10's screen: %s" % rows_of(s)[:4])
    expect(cash_lines(t) == (b"1417.5", b"1582.5", False), "the cash saved: %s" % (cash_lines(t),))
    t.close_session()

    resume_game(t, "AL   , you now have $   1418 and;", env + "LANG=fr_FR.UTF-8 ")
    trade_cash(t, "BO", "-0.25")
    wait_text(t, 1, 40, "AL   , you now have $   1418 and;")
    text = hang_up_by_signal(t)
    expect("the board of this turn is kept in ESTAT.DAT" in text, "the hang-up's line: %s" % text.strip().split("\n")[-3:])
    expect(cash_lines(t) == (b"1417.75", b"1582.25", False), "the cash kept: %s" % (cash_lines(t),))
    t.close_session()

    # Read back with the point: 1417.75 shows as 1418, where 1417 would tell the cents lost.
    resume_game(t, "AL   , you now have $   1418 and;", env + "LANG=C.UTF-8 LC_NUMERIC=de_DE.UTF-8 ")


def case_user_locale_messages(t):
    # Only the character set is taken from the user's locale: the board is drawn in UTF-8,
    # and a system's error message is in the game's English, not half in the user's
    # language with its accents shown as "?".
    locales = comma_locales(t)
    save_at_f10(t, ("SA",))
    os.mkdir(os.path.join(t.dir, "ESTAT.BAK"))  # the game saved before cannot be kept aside
    start_game(t, env="env -u LC_ALL -u LC_MESSAGES LOCPATH='%s' LANG=de_DE.UTF-8 " % locales)
    s = through_setup(t, ("CY",))
    expect(ord(text_at(s, 1, 1, 1)) > 127, "the card's corner: %r" % text_at(s, 1, 1, 26))
    text = hang_up_by_signal(t)
    expect("the game saved there before is lost: cannot write ESTAT.BAK: Is a directory" in text,
           "the hang-up's line: %s" % text.strip().split("\n")[-3:])


# --- The panel beside the screen -------------------------------------------------------

GOLDEN_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")


def region_text(screen, top, left, rows, cols):
    """Rows of a screen region as text, then as colours (fg|bg as PC hex digits, '-' for the
    terminal's own), as the golden files hold them."""
    digit = lambda c: "-" if c is None else "%X" % c if c < 16 else "?"
    text, colours = [], []
    for r in range(top, top + rows):
        cells = screen[r - 1][left - 1:left - 1 + cols] if r - 1 < len(screen) else []
        cells = cells + [Cell(" ", None, None, False)] * (cols - len(cells))
        text.append("".join(c.ch for c in cells))
        colours.append("".join(digit(c.fg) for c in cells) + "|" + "".join(digit(c.bg) for c in cells))
    return "\n".join(text + ["-- colours"] + colours) + "\n"


def expect_golden(name, actual):
    path = os.path.join(GOLDEN_DIR, name + ".txt")
    if os.environ.get("ESTATIUM_UPDATE_GOLDEN") == "1":
        os.makedirs(GOLDEN_DIR, exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(actual)
        return
    with open(path, encoding="utf-8") as f:
        wanted = f.read()
    if actual != wanted:
        diff = [(i + 1, a, w) for i, (a, w) in enumerate(zip(actual.split("\n"), wanted.split("\n"))) if a != w]
        raise Failure("%s differs from its golden file, first at line %d:\n%s\nwanted:\n%s"
                      % (name, diff[0][0], diff[0][1], diff[0][2]) if diff else "%s differs in length" % name)


def looks_of(screen, row, col):
    """A cell as a player sees it: a blank shows only its background, and the terminal's
    own background is black."""
    cell = screen[row - 1][col - 1] if row - 1 < len(screen) and col - 1 < len(screen[row - 1]) else Cell(" ", None, None, False)
    bg = 0 if cell.bg is None else cell.bg
    return (cell.ch, bg) if cell.ch == " " else (cell.ch, cell.fg, bg, cell.blink)


def panel_env(t):
    return "XDG_CONFIG_HOME='%s' " % os.path.join(t.dir, "config")


def playing_screen_at(t, cols, rows):
    """A new game of AL, BO and the computer in a terminal of cols x rows, at its first key."""
    t.start("%s%s; echo EXIT=$?" % (panel_env(t), BINARY), cols=cols, rows=rows)
    through_setup(t)
    return wait_text(t, 1, 40, "AL   ")


def case_panel_side(t):
    # At 120 x 40 the panel takes the 40 columns right of the screen: the board's ring with
    # the three tokens on GO and AL's picked out, the players inside it, the log under it;
    # the 80 x 25 screen is the one an 80 x 25 terminal shows.
    small = t.another("small")
    small.start("mkdir -p small && cd small && %s%s; echo EXIT=$?" % (panel_env(t), BINARY))
    through_setup(small)
    alone = wait_text(small, 1, 40, "AL   ")
    s = playing_screen_at(t, 120, 40)
    s = wait_text(t, 24, 92, "A NEW GAME BEGINS")
    differ = [(r, c) for r in range(1, 26) for c in range(1, 81) if looks_of(s, r, c) != looks_of(alone, r, c)]
    expect(not differ, "the 80 x 25 screen differs beside the panel at %s" % differ[:5])
    expect(all(text_at(alone, r, 81, 1) == " " for r in range(1, 26)), "an 80 x 25 terminal shows no panel")
    small.close_session()
    expect_golden("panel_side_120x40", region_text(s, 1, 81, 40, 40))

    # The panel follows the game: AL throws, and the log says what the screen said.
    t.keys("F3")
    s = wait_for(t, "AL's throw in the log",
                 lambda s: any(text_at(s, r, 84, 15) == "1 AL    THROWS " for r in range(24, 41)))
    log = [text_at(s, r, 81, 40).rstrip() for r in range(24, 41)]
    expect(any(line.startswith("   1 AL    LANDS ON ") for line in log), "no square reached in the log: %s" % log)

    # F8 hides the panel (the game never sees the key) and the choice is kept for the next run.
    t.keys("F8")
    s = wait_for(t, "the panel hidden", lambda s: all(text_at(s, r, 81, 40).strip() == "" for r in range(1, 41)))
    with open(os.path.join(t.dir, "config", "estatium", "panel")) as f:
        expect(f.read() == "hidden\n", "the choice kept")
    pid = t.game_pid()
    t.close_session()
    expect(wait_gone(pid), "the game plays on without its terminal")
    s = playing_screen_at(t, 120, 40)
    time.sleep(0.5)
    s = t.capture()
    expect(all(text_at(s, r, 81, 40).strip() == "" for r in range(1, 41)), "the panel shows after it was hidden")
    t.keys("F8")
    wait_text(t, 24, 92, "A NEW GAME BEGINS")


def case_panel_below(t):
    # At 80 x 40 the panel takes the 15 rows under the screen: the ring of one row a square
    # with the players inside, the log right of it. Made narrower, then 80 x 25, it goes.
    s = playing_screen_at(t, 80, 40)
    s = wait_text(t, 27, 46, "A NEW GAME BEGINS")
    expect_golden("panel_below_80x40", region_text(s, 26, 1, 15, 80))
    t.resize(80, 25)
    time.sleep(0.5)
    s = t.capture()
    expect(len(s) <= 26 and text_at(s, 25, 1, 7) == "<F1>NXT", "80 x 25 after the panel: %r" % text_at(s, 25, 1, 80))
    t.resize(80, 30)  # five rows under the screen: too few
    time.sleep(0.5)
    s = t.capture()
    expect(all(text_at(s, r, 1, 80).strip() == "" for r in range(26, 31)), "a panel in five rows")


CASES = {
    "title_help_setup": case_title_help_setup,
    "playing_screen": case_playing_screen,
    "ctrl_c": case_ctrl_c,
    "terminate": case_terminate,
    "ending_signals": case_ending_signals,
    "too_small": case_too_small,
    "suspend": case_suspend,
    "no_terminal": case_no_terminal,
    "few_descriptors": case_few_descriptors,
    "ascii_locale": case_ascii_locale,
    "hang_up": case_hang_up,
    "end_game": case_end_game,
    "save_and_resume": case_save_and_resume,
    "save_line": case_save_line,
    "command_line": case_command_line,
    "mute": case_mute,
    "letters_beyond_ascii": case_letters_beyond_ascii,
    "two_places": case_two_places,
    "function_keys_linux": case_function_keys_linux,
    "function_keys_rxvt": case_function_keys_rxvt,
    "function_keys_screen": case_function_keys_screen,
    "paste_interrupt": case_paste_interrupt,
    "paste_beeps": case_paste_beeps,
    "leftover_keys": case_leftover_keys,
    "held_key": case_held_key,
    "invalid_utf8": case_invalid_utf8,
    "hang_up_save": case_hang_up_save,
    "saved_not_a_file": case_saved_not_a_file,
    "nohup_computers": case_nohup_computers,
    "watched_computers_end": case_watched_computers_end,
    "two_copies_save": case_two_copies_save,
    "two_copies_hang_up": case_two_copies_hang_up,
    "shared_folder_umask": case_shared_folder_umask,
    "file_size_limit": case_file_size_limit,
    "saved_game_link": case_saved_game_link,
    "saved_game_mode": case_saved_game_mode,
    "backup_not_replaceable": case_backup_not_replaceable,
    "stalled_terminal": case_stalled_terminal,
    "signals_together": case_signals_together,
    "signals_in_turn": case_signals_in_turn,
    "huge_terminal": case_huge_terminal,
    "too_small_computers": case_too_small_computers,
    "comma_locale": case_comma_locale,
    "user_locale_messages": case_user_locale_messages,
    "panel_side": case_panel_side,
    "panel_below": case_panel_below,
}


def main():
    global BINARY
    if len(sys.argv) == 2 and sys.argv[1] == "list":
        print("\n".join(listed_cases(globals(), CASES)))
        return 0
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("tmux") is None:
        print("SKIPPED: tmux is not installed", file=sys.stderr)
        return SKIP
    BINARY = os.path.abspath(sys.argv[1])
    t = Tmux("e2e")
    return run_case(CASES, sys.argv[2], t, t.close, Failure)


if __name__ == "__main__":
    sys.exit(main())
