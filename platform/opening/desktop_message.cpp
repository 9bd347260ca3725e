// SPDX-License-Identifier: MIT
#include "platform/opening/desktop_message.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include "platform/shared/display_available.h"

namespace estatium {

bool startedWithoutTerminal() { return !::isatty(STDIN_FILENO) && !::isatty(STDERR_FILENO); }

void showDesktopMessage(const std::string& line) {
  // A video driver named by hand (offscreen, dummy) has no one to show the box to.
  if (!displayNamed()) return;
  void* library = nullptr;
  for (const char* name : {"libSDL2-2.0.so.0", "libSDL2.so"}) {
    library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) break;
  }
  if (library == nullptr) return;
  auto show = reinterpret_cast<decltype(&SDL_ShowSimpleMessageBox)>(::dlsym(library, "SDL_ShowSimpleMessageBox"));
  // SDL opens the display for the box by itself, with or without its video started.
  if (show != nullptr) show(SDL_MESSAGEBOX_ERROR, "ESTATIUM", line.c_str(), nullptr);
  // The library stays loaded: the program is ending, and the audio may still hold it.
}

}  // namespace estatium
