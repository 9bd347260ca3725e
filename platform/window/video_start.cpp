// SPDX-License-Identifier: MIT
#include "platform/window/video_start.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/shared/platform_options.h"

namespace estatium {

namespace {

// The displays the environment names, each with the video driver that shows on it.
struct NamedDisplay {
  const char* variable;
  const char* driver;
};
constexpr NamedDisplay kDisplays[] = {{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}};

const char* valueOf(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// The driver's display is named in the environment.
bool displayNamedFor(const char* driver) {
  for (const NamedDisplay& d : kDisplays) {
    if (std::strcmp(d.driver, driver) == 0) return valueOf(d.variable) != nullptr;
  }
  return false;
}

// Where the display was looked for, for the reason given when none answers.
std::string displaysNamed() {
  std::string named;
  for (const NamedDisplay& d : kDisplays) {
    const char* value = valueOf(d.variable);
    if (value == nullptr) continue;
    if (!named.empty()) named += " or ";
    named += std::string(d.variable) + "=" + value;
  }
  return named;
}

}  // namespace

void startVideo() {
  const char* named = std::getenv("SDL_VIDEODRIVER");
  if (named != nullptr && *named != '\0') {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      throw PlatformUnavailable(std::string("no display for a window (") + SDL_GetError() + ")");
    }
    return;
  }
  std::string real;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (driver == nullptr || !displayNamedFor(driver)) continue;
    if (!real.empty()) real += ",";
    real += driver;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, real.c_str());
  const int started = real.empty() ? -1 : SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
  if (started != 0) throw PlatformUnavailable("no display for a window (none answers at " + displaysNamed() + ")");
}

}  // namespace estatium
