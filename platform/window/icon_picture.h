// SPDX-License-Identifier: MIT
// The game's icon as pixels: the FREE PARKING card of the desktop entry's icon
// (packaging/make_icon.cpp), painted in the PC's font. The window gives it to the display;
// the web page's icons are drawn from it (glyph_table_tool/page_icons_tool.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/shared/glyph.h"

namespace estatium {

// The icon is square: the card's height, the card standing in the middle of it.
inline constexpr int kWindowIconSide = 15 * kGlyphHeight;

// kWindowIconSide x kWindowIconSide pixels, 0xAARRGGBB, row by row: the card opaque, the
// columns beside it transparent.
std::vector<std::uint32_t> windowIconPixels(GlyphSource& font);

}  // namespace estatium
