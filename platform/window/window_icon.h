// SPDX-License-Identifier: MIT
// The window's own icon, for task bars and window switchers: the FREE PARKING card of the
// desktop entry's icon (packaging/make_icon.cpp), painted in the window's font.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/window/window_font.h"

namespace estatium {

// The icon is square: the card's height, the card standing in the middle of it.
inline constexpr int kWindowIconSide = 15 * kGlyphHeight;

// kWindowIconSide x kWindowIconSide pixels, 0xAARRGGBB, row by row: the card opaque, the
// columns beside it transparent.
std::vector<std::uint32_t> windowIconPixels(WindowFont& font);

// Gives the window that icon.
void setWindowIcon(SDL_Window* window, WindowFont& font);

}  // namespace estatium
