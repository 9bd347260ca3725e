// SPDX-License-Identifier: MIT
#include "platform/window/icon_picture.h"

#include "platform/shared/text_painter.h"
#include "platform/window/icon_card.h"

namespace estatium {

// Paints the card's cells into the top left corner of a text screen, then cuts that corner out of
// the painted frame and centres it in a transparent square; the copy loops rely on these asserts,
// as they read exactly kWindowIconSide rows.
static_assert(icon_card::kRows * kGlyphHeight == kWindowIconSide);
static_assert(icon_card::kCols * kGlyphWidth <= kWindowIconSide);

std::vector<std::uint32_t> windowIconPixels(GlyphSource& font) {
  Screen screen;
  for (int r = 1; r <= icon_card::kRows; ++r) {
    for (int c = 1; c <= icon_card::kCols; ++c) screen.at(r, c) = icon_card::kCells[(r - 1) * icon_card::kCols + c - 1];
  }
  TextPainter painter(font);
  painter.paint(screen, {});
  const std::vector<std::uint32_t>& frame = painter.pixels();

  constexpr int kCardWidth = icon_card::kCols * kGlyphWidth;
  constexpr int kLeft = (kWindowIconSide - kCardWidth) / 2;
  std::vector<std::uint32_t> icon(static_cast<std::size_t>(kWindowIconSide * kWindowIconSide), 0);
  for (int y = 0; y < kWindowIconSide; ++y) {
    for (int x = 0; x < kCardWidth; ++x) {
      // Source rows step by the whole frame's width, not the card's; the OR makes each card pixel
      // opaque.
      icon[static_cast<std::size_t>(y * kWindowIconSide + kLeft + x)] =
          0xFF000000u | frame[static_cast<std::size_t>(y * kFrameWidth + x)];
    }
  }
  return icon;
}

}  // namespace estatium
