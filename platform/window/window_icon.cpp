// SPDX-License-Identifier: MIT
#include "platform/window/window_icon.h"

namespace estatium {

void setWindowIcon(SDL_Window* window, WindowFont& font) {
  std::vector<std::uint32_t> pixels = windowIconPixels(font);
  // The surface borrows the vector's memory, so pixels must outlive it; SDL keeps its own copy of
  // the icon.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWindowIconSide, kWindowIconSide, 32,
                                                         kWindowIconSide * 4, SDL_PIXELFORMAT_ARGB8888);
  // A window without its icon is still a window: the task bar shows a stand-in.
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace estatium
