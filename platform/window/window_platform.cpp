#include "platform/window/window_platform.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/window/window_backend.h"

namespace estatium {

namespace {

bool setInEnvironment(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

}  // namespace

std::unique_ptr<Backend> openWindowPlatform(const PlatformOptions& options) {
  WindowOptions window;
  if (options.mute) window.speaker = [] { return mutedSpeaker(); };
  return std::make_unique<WindowBackend>(window);
}

bool displayAvailable() {
  // A video driver named by hand counts: SDL then says itself whether it can open.
  return setInEnvironment("DISPLAY") || setInEnvironment("WAYLAND_DISPLAY") || setInEnvironment("SDL_VIDEODRIVER");
}

std::unique_ptr<Backend> openPlatform(const PlatformOptions& options) {
  switch (options.choice) {
    case PlatformChoice::Terminal: return openTerminalPlatform(options);
    case PlatformChoice::Window: return openWindowPlatform(options);
    case PlatformChoice::Automatic: break;
  }
  // Started from a terminal, the game plays there; from a desktop launcher, in a window.
  if (::isatty(STDIN_FILENO) || !displayAvailable()) return openTerminalPlatform(options);
  return openWindowPlatform(options);
}

}  // namespace estatium
