// The real platform: the terminal (ncursesw) and the speaker (SDL2 audio).
#pragma once

#include <memory>
#include <stdexcept>

#include "platform/backend.h"

namespace estatium {

// The platform cannot be used (no terminal, TERM=dumb, ...); what() says why in one line.
struct PlatformUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// How the player asked for the platform on the command line.
struct PlatformOptions {
  bool mute = false;  // no sound at all: the speaker stays silent and rings no bell
};

// A back end on the terminal the program runs in, with sound where a device exists.
// Destroying it restores the terminal and closes the audio device, and leaves the last
// screen shown in the terminal.
std::unique_ptr<Backend> openPlatform(const PlatformOptions& options = {});

}  // namespace estatium
