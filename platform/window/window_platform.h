// Which back end the game opens: the terminal it runs in, or a window of its own.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/platform.h"

namespace estatium {

// A back end in a window, with sound where a device exists. Throws PlatformUnavailable
// with a one-line reason (no display, no font) when it cannot.
std::unique_ptr<Backend> openWindowPlatform(const PlatformOptions& options = {});

// True when a display may be there to open a window on.
bool displayAvailable();

// The back end chosen (options.choice); throws PlatformUnavailable with a one-line reason when the choice
// cannot be had.
std::unique_ptr<Backend> openPlatform(const PlatformOptions& options);

}  // namespace estatium
