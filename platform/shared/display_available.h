// SPDX-License-Identifier: MIT
// Whether there is a display to open a window on, as the environment tells it: the
// window's back end asks before it starts SDL's video, the choice of a back end before it
// picks the window, the message box before it shows itself.
#pragma once

namespace estatium {

// True when a display may be there to open a window on. Asks the environment only: no
// part of SDL is loaded for it.
bool displayAvailable();
// True when the environment names a display (DISPLAY or WAYLAND_DISPLAY), not only a
// video driver: one somebody may be looking at.
bool displayNamed();

}  // namespace estatium
