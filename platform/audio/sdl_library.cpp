// SPDX-License-Identifier: MIT
#include "platform/audio/sdl_library.h"

#include <dlfcn.h>

#include <initializer_list>

namespace estatium {

namespace {

// F is deduced from the field passed in, so the cast takes the signature that field declares. A
// missing name leaves f null and gives false.
template <class F>
bool take(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(::dlsym(library, name));
  return f != nullptr;
}

const SdlAudioLibrary* load() {
  void* library = nullptr;
  for (const char* name : {"libSDL2-2.0.so.0", "libSDL2.so"}) {
    // RTLD_NOW resolves the library's functions here, so an unmet dependency fails this load and
    // the next name is tried, rather than failing at a later call.
    library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) break;
  }
  if (library == nullptr) return nullptr;
  static SdlAudioLibrary sdl;
  // The chain stops at the first name not found and leaves the later fields null, so the table is
  // handed out only when every lookup succeeded.
  const bool all = take(library, "SDL_SetHint", sdl.setHint) && take(library, "SDL_InitSubSystem", sdl.initSubSystem) &&
                   take(library, "SDL_QuitSubSystem", sdl.quitSubSystem) && take(library, "SDL_WasInit", sdl.wasInit) &&
                   take(library, "SDL_Quit", sdl.quit) && take(library, "SDL_OpenAudioDevice", sdl.openAudioDevice) &&
                   take(library, "SDL_PauseAudioDevice", sdl.pauseAudioDevice) &&
                   take(library, "SDL_CloseAudioDevice", sdl.closeAudioDevice) &&
                   take(library, "SDL_LockAudioDevice", sdl.lockAudioDevice) &&
                   take(library, "SDL_UnlockAudioDevice", sdl.unlockAudioDevice);
  // The library stays loaded for the life of the program, as a linked one would.
  return all ? &sdl : nullptr;
}

}  // namespace

const SdlAudioLibrary* SdlAudioLibrary::get() {
  // Initialised once, even with several threads calling; a failed load is remembered too, so later
  // calls return nullptr without trying again.
  static const SdlAudioLibrary* const sdl = load();
  return sdl;
}

}  // namespace estatium
