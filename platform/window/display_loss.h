// The display a window runs on can go away under it (the X server ends, the desktop is
// closed). Xlib would then print "X connection broken" and exit at once, taking the game
// with it. Watched here instead: the loss is noted, an event wakes the window's wait, and
// the back end ends the game as a hang-up, keeping the board.
#pragma once

#include <SDL.h>

namespace estatium {

// Takes over the X connection's fatal-error handling for the window's display, when the
// window is on X11 (the Xlib SDL uses is found among the libraries already loaded). On a
// loss, an event of eventType is pushed.
void watchDisplayLoss(SDL_Window* window, Uint32 eventType);
// True once the display was lost: nothing may be drawn or asked of it again.
bool displayLost();

}  // namespace estatium
