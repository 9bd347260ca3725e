// SPDX-License-Identifier: MIT
// The real platform: the terminal (ncursesw) and the speaker (SDL2 audio); the window is
// in platform/window, loaded at run time as a module (platform/window_module.h).
#pragma once

#include <memory>
#include <stdexcept>

#include "platform/backend.h"

namespace estatium {

// The platform cannot be used (no terminal, TERM=dumb, ...); what() says why in one line.
struct PlatformUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Which back end the game opens: the terminal it runs in, or a window of its own.
enum class PlatformChoice {
  Automatic,  // the terminal when standard input is one, else a window where a display is
  Terminal,
  Window,
};

// How the player asked for the platform on the command line.
struct PlatformOptions {
  PlatformChoice choice = PlatformChoice::Automatic;
  bool mute = false;  // no sound at all: the speaker stays silent and rings no bell
};

// A back end on the terminal the program runs in, with sound where a device exists.
// Destroying it restores the terminal and closes the audio device, and leaves the last
// screen shown in the terminal.
std::unique_ptr<Backend> openTerminalPlatform(const PlatformOptions& options = {});

// True when a display may be there to open a window on. Asks the environment only: no
// part of SDL is loaded for it.
bool displayAvailable();
// True when the environment names a display (DISPLAY or WAYLAND_DISPLAY), not only a
// video driver: one somebody may be looking at.
bool displayNamed();

}  // namespace estatium
