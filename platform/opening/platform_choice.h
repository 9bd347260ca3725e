// SPDX-License-Identifier: MIT
// Which back end the game opens: the terminal it runs in, or a window of its own.
#pragma once

#include <functional>
#include <memory>

#include "platform/opening/window_module.h"
#include "platform/shared/backend.h"
#include "platform/shared/platform_options.h"

namespace estatium {

using WindowOpener = std::function<std::unique_ptr<Backend>(const PlatformOptions&)>;

// The back end chosen (options.choice); throws PlatformUnavailable with a one-line reason
// when the choice cannot be had. The window comes from openWindow: the window module for
// the game, the window back end linked in for its tests.
std::unique_ptr<Backend> openPlatform(const PlatformOptions& options,
                                      const WindowOpener& openWindow = openWindowModule);

}  // namespace estatium
