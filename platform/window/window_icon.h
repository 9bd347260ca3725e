// SPDX-License-Identifier: MIT
// The window's own icon, for task bars and window switchers: the game's icon
// (icon_picture.h), painted in the window's font.
#pragma once

#include <SDL.h>

#include "platform/window/icon_picture.h"
#include "platform/window/window_font.h"

namespace estatium {

// Gives the window that icon.
void setWindowIcon(SDL_Window* window, WindowFont& font);

}  // namespace estatium
