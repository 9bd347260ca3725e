// SPDX-License-Identifier: MIT
// The frame copied to the window's surface at a whole-number scale.
#pragma once

#include <SDL.h>

namespace estatium {

// Copies a rectangle of the frame to the surface at a whole-number scale, its top-left
// corner at x, y of the surface; what falls outside the surface is left out.
void copyScaled(SDL_Surface* frame, const SDL_Rect& from, SDL_Surface* to, int x, int y, int scale);

}  // namespace estatium
