// SPDX-License-Identifier: MIT
#include "platform/opening/platform_choice.h"

#include <unistd.h>

#include "platform/shared/display_available.h"
#include "platform/terminal/terminal_platform.h"

namespace estatium {

std::unique_ptr<Backend> openPlatform(const PlatformOptions& options, const WindowOpener& openWindow) {
  switch (options.choice) {
    case PlatformChoice::Terminal: return openTerminalPlatform(options);
    case PlatformChoice::Window: return openWindow(options);
    case PlatformChoice::Automatic: break;
  }
  // Started from a terminal, the game plays there; from a desktop launcher, in a window.
  if (::isatty(STDIN_FILENO) || !displayAvailable()) return openTerminalPlatform(options);
  return openWindow(options);
}

}  // namespace estatium
