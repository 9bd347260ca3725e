// Which back end the game opens: the terminal it runs in, or a window of its own.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace estatium {

enum class PlatformChoice {
  Automatic,  // the terminal when standard input is one, else a window where a display is
  Terminal,
  Window,
};

// A back end in a window, with sound where a device exists. Throws PlatformUnavailable
// with a one-line reason (no display, no font) when it cannot.
std::unique_ptr<Backend> openWindowPlatform();

// True when a display may be there to open a window on.
bool displayAvailable();

// The back end chosen; throws PlatformUnavailable with a one-line reason when the choice
// cannot be had.
std::unique_ptr<Backend> openPlatform(PlatformChoice choice);

}  // namespace estatium
