// SPDX-License-Identifier: MIT
// The signals the terminal and the window answer. The handlers only note what arrived and
// wake the waiting loop through a pipe; the loop acts on it (end, suspend, resize, repaint).
// A crash, and any other signal whose default action ends the program, is handled in
// place: the terminal is reset with bytes prepared beforehand, and the signal is raised
// again with its default action.
//
// How the game ends is decided by the first end the game takes: a hang-up (SIGHUP, or
// SIGPIPE from a terminal that vanished) or SIGTERM keeps the board of the turn; Ctrl-C
// quits and keeps nothing, as the player asked, and so does Ctrl-backslash. Ends that
// arrive together (before the game took either) are ranked: a hang-up, then SIGTERM, then
// Ctrl-C, then Ctrl-backslash. Keeping wins, as it loses nothing: the game saved before
// is kept aside. An end that comes after the one taken changes nothing, not even the exit
// status (ignoreLateEnds), except a second Ctrl-C while the first is unanswered, which
// means the program is stuck: it ends at once.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string>

namespace estatium::signals {

// What the handlers noted since the last take().
enum Noted : unsigned {
  kInterrupt = 1u << 0,  // Ctrl-C
  kTerminate = 1u << 1,  // SIGTERM
  kHangUp = 1u << 2,     // the terminal went away (SIGHUP, SIGPIPE)
  kQuit = 1u << 3,       // Ctrl-backslash
  kResize = 1u << 4,     // the window changed size
  kSuspend = 1u << 5,    // Ctrl-Z
  kContinue = 1u << 6,   // back after a stop
};

// The signals that end the game.
inline constexpr unsigned kEnds = kInterrupt | kTerminate | kHangUp | kQuit;

// Installs the handlers, before the terminal library starts, so that it leaves them ours.
// original is the terminal mode to put back after a crash.
void install(const termios* original);
// Puts the handlers found by install() back.
void uninstall();
// The bytes written to the terminal after a crash (leave the alternate screen, show the
// cursor, plain colours); written with write(2) only, and never waited for.
void setResetBytes(const std::string& bytes);
// Resets the terminal as after a crash: the reset bytes, written as far as the terminal
// takes them, and the mode given to install().
void restoreTerminal();

// Readable whenever something was noted; poll it beside the keyboard.
int wakeFd();
// What was noted, cleared.
unsigned take();
// The end that decides among the ends noted together (one of kEnds), 0 for none.
unsigned endOf(unsigned noted);
// True once an end arrived since install(), taken or not: the program is ending.
bool endArrived();
// Once the game has taken its end: ends that come later are let pass without effect,
// until the program is gone; uninstall() afterwards leaves them so.
void ignoreLateEnds();
// Empties the wake-up pipe and leaves what was noted for take().
void quietWake();
// The exit code of an end (130 for Ctrl-C, 143, 129, 131), 0 for none.
int exitCodeFor(unsigned end);
// True for the ends that keep the board of the turn: a hang-up and SIGTERM.
bool keepsBoard(unsigned end);

// Stops the process as Ctrl-Z would with the default action, and returns once continued.
void stopSelf();

// Writes bytes to fd, waiting at most waitMs in all for a terminal that takes no more
// (nobody reads it): what it has not taken by then is dropped. The descriptor's blocking
// mode is put back afterwards. Async-signal-safe.
void writeBounded(int fd, const char* bytes, std::size_t length, int waitMs);

}  // namespace estatium::signals
