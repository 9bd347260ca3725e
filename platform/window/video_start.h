// SPDX-License-Identifier: MIT
// SDL's video started on a driver that shows the window where the player can see it.
#pragma once

namespace estatium {

// Starts SDL's video on a driver that shows a window: the one named in SDL_VIDEODRIVER,
// or else only the drivers of the displays DISPLAY and WAYLAND_DISPLAY name, in SDL's
// order. Never one SDL falls back on that draws nowhere (offscreen): a game nobody can
// see would never end. Throws PlatformUnavailable with a one-line reason.
void startVideo();

}  // namespace estatium
