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

std::unique_ptr<Backend> openWindowPlatform() { return std::make_unique<WindowBackend>(); }

bool displayAvailable() {
  // A video driver named by hand counts: SDL then says itself whether it can open.
  return setInEnvironment("DISPLAY") || setInEnvironment("WAYLAND_DISPLAY") || setInEnvironment("SDL_VIDEODRIVER");
}

std::unique_ptr<Backend> openPlatform(PlatformChoice choice) {
  switch (choice) {
    case PlatformChoice::Terminal: return openPlatform();
    case PlatformChoice::Window: return openWindowPlatform();
    case PlatformChoice::Automatic: break;
  }
  // Started from a terminal, the game plays there; from a desktop launcher, in a window.
  if (::isatty(STDIN_FILENO) || !displayAvailable()) return openPlatform();
  return openWindowPlatform();
}

}  // namespace estatium
