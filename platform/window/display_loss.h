// SPDX-License-Identifier: MIT
// The display a window runs on can go away under it (the X server ends, the desktop is
// closed). Xlib would then print "X connection broken" and exit at once, taking the game
// with it. Watched here instead: the game ends as on a hang-up, keeping its board.
#pragma once

#include <SDL.h>

namespace estatium {

// Takes over the X connections' fatal-error handling while the window is open on X11 (the
// Xlib SDL uses is found among the libraries already loaded). A loss met on the window's
// own thread throws PlatformExit as a hang-up, out of Xlib and SDL, which must not be
// returned into: they would end the program. Met on another thread, that thread waits
// for the end of the program, which the window's thread brings about.
void watchDisplayLoss();
// Lets an event sent to a window that is gone pass without ending the program; called
// before the video starts, so that SDL hands this handling back when its video ends.
// SDL wakes its own event wait with an event to its window sent over a second
// connection: sent just before the window is destroyed, it may reach the server after
// the window went, and Xlib's default handling of that error is to print it and exit.
// Every other error is handled as before.
void passEventsToGoneWindows();
// Hands fatal errors back to Xlib (a window being closed in the normal way).
void unwatchDisplayLoss();
// True once the display was lost: nothing may be drawn or asked of it again.
bool displayLost();

}  // namespace estatium
