// SPDX-License-Identifier: MIT
#include "platform/window/scaled_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace estatium {

// Copies a rectangle of the frame to the surface at a whole-number scale, each pixel
// repeated, each row copied down; what falls outside the surface is left out. SDL's own
// scaled blit does the same for surfaces of another layout, more slowly.
void copyScaled(SDL_Surface* frame, const SDL_Rect& from, SDL_Surface* to, int x, int y, int scale) {
  const Uint32 format = to->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Rect dst{x, y, from.w * scale, from.h * scale};
    SDL_BlitScaled(frame, &from, to, &dst);
    return;
  }
  // The part of the surface the rectangle covers.
  const int left = std::max(x, 0);
  const int right = std::min(x + from.w * scale, to->w);
  const int top = std::max(y, 0);
  const int bottom = std::min(y + from.h * scale, to->h);
  if (left >= right || top >= bottom) return;
  const std::uint32_t opaque = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
  const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 4;
  const int firstCol = (left - x) / scale;
  for (int r = (top - y) / scale; y + r * scale < bottom; ++r) {
    const auto* src =
        reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(frame->pixels) + (from.y + r) * frame->pitch) +
        from.x;
    const int rowTop = std::max(y + r * scale, top);
    const int rowBottom = std::min(y + (r + 1) * scale, bottom);
    char* firstRow = static_cast<char*>(to->pixels) + rowTop * to->pitch;
    auto* dst = reinterpret_cast<std::uint32_t*>(firstRow);
    for (int c = firstCol, dx = x + firstCol * scale; dx < right; ++c) {
      const std::uint32_t px = src[c] | opaque;
      for (int k = 0; k < scale && dx < right; ++k, ++dx) {
        if (dx >= left) dst[dx] = px;
      }
    }
    for (int k = rowTop + 1; k < rowBottom; ++k) {
      std::memcpy(static_cast<char*>(to->pixels) + k * to->pitch + left * 4, firstRow + left * 4, rowBytes);
    }
  }
}

}  // namespace estatium
