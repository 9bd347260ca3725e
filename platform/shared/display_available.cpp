// SPDX-License-Identifier: MIT
#include <cstdlib>

#include "platform/shared/display_available.h"

namespace estatium {

namespace {

bool setInEnvironment(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

}  // namespace

bool displayNamed() { return setInEnvironment("DISPLAY") || setInEnvironment("WAYLAND_DISPLAY"); }

bool displayAvailable() {
  // A video driver named by hand counts: SDL then says itself whether it can open.
  return displayNamed() || setInEnvironment("SDL_VIDEODRIVER");
}

}  // namespace estatium
