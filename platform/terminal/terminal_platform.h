// SPDX-License-Identifier: MIT
// The terminal back end behind the platform's options, as platform/opening/ and the
// terminal's tests open it.
#pragma once

#include <memory>

#include "platform/shared/backend.h"
#include "platform/shared/platform_options.h"

namespace estatium {

// A back end on the terminal the program runs in, with sound where a device exists.
// Destroying it restores the terminal and closes the audio device, and leaves the last
// screen shown in the terminal. Throws PlatformUnavailable with a one-line reason (no
// terminal, TERM=dumb, ...) when it cannot.
std::unique_ptr<Backend> openTerminalPlatform(const PlatformOptions& options = {});

}  // namespace estatium
