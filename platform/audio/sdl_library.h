// SPDX-License-Identifier: MIT
// SDL2's audio functions, taken from the library at run time: the program does not load
// SDL2 and the many libraries it pulls in until the first tone asks for them, so the title
// is on the screen before any of that loading starts. A back end linked with SDL2 itself
// shares the one library already in the process.
#pragma once

#include <SDL.h>

namespace estatium {

struct SdlAudioLibrary {
  decltype(&SDL_SetHint) setHint;
  decltype(&SDL_InitSubSystem) initSubSystem;
  decltype(&SDL_QuitSubSystem) quitSubSystem;
  decltype(&SDL_WasInit) wasInit;
  decltype(&SDL_Quit) quit;
  decltype(&SDL_OpenAudioDevice) openAudioDevice;
  decltype(&SDL_PauseAudioDevice) pauseAudioDevice;
  decltype(&SDL_CloseAudioDevice) closeAudioDevice;
  decltype(&SDL_LockAudioDevice) lockAudioDevice;
  decltype(&SDL_UnlockAudioDevice) unlockAudioDevice;

  // The functions, loaded on the first call; nullptr when SDL2 cannot be loaded.
  static const SdlAudioLibrary* get();
};

}  // namespace estatium
