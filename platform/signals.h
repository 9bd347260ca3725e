// The signals the terminal back end answers. The handlers only note what arrived and wake
// the waiting loop through a pipe; the loop acts on it (end, suspend, resize, repaint).
// Only a fatal signal (a crash) is handled in place: the terminal is reset with bytes
// prepared beforehand, and the signal is raised again with its default action.
#pragma once

#include <termios.h>

#include <string>

namespace estatium::signals {

// What the handlers noted since the last take().
enum Noted : unsigned {
  kInterrupt = 1u << 0,  // Ctrl-C
  kTerminate = 1u << 1,  // SIGTERM
  kHangUp = 1u << 2,     // the terminal went away
  kQuit = 1u << 3,       // Ctrl-backslash
  kResize = 1u << 4,     // the window changed size
  kSuspend = 1u << 5,    // Ctrl-Z
  kContinue = 1u << 6,   // back after a stop
};

// Installs the handlers, before the terminal library starts, so that it leaves them ours.
// original is the terminal mode to put back after a crash.
void install(const termios* original);
// Puts the handlers found by install() back.
void uninstall();
// The bytes written to the terminal after a crash (leave the alternate screen, show the
// cursor, plain colours); written with write(2) only.
void setResetBytes(const std::string& bytes);

// Readable whenever something was noted; poll it beside the keyboard.
int wakeFd();
// What was noted, cleared.
unsigned take();
// The exit code of the ends noted in n (130 for Ctrl-C, 143, 129, 131), 0 for none.
int exitCodeFor(unsigned n);

// Stops the process as Ctrl-Z would with the default action, and returns once continued.
void stopSelf();

}  // namespace estatium::signals
