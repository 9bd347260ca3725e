// SPDX-License-Identifier: MIT
// What a back end is opened with, and how it refuses: the player's choice of back end and
// of sound from the command line, and the exception a back end that cannot open throws.
// Each back end's opener takes these (platform/terminal/terminal_platform.h,
// platform/window/window_platform.h); platform/opening/ chooses among them.
#pragma once

#include <stdexcept>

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
  bool mute = false;        // no sound at all: the speaker stays silent and rings no bell
  bool wholeScale = false;  // the window scales its screen by whole numbers only
};

}  // namespace estatium
