// SPDX-License-Identifier: MIT
// The shapes of the text screen's characters: 9 x 16 pixels a cell, as the VGA adapter
// drew them, and where a painter takes them from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace estatium {

inline constexpr int kGlyphWidth = 9;
inline constexpr int kGlyphHeight = 16;

// One character's pixels: 16 rows of 9 bits, bit 8 the leftmost pixel.
struct Glyph {
  std::array<std::uint16_t, kGlyphHeight> rows{};
  bool blank() const;
  bool pixel(int x, int y) const { return (rows[static_cast<std::size_t>(y)] >> (kGlyphWidth - 1 - x)) & 1; }
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

// The characters that rightly show nothing: the space and the other blanks.
bool isBlankCharacter(char32_t ch);

// Where a painter finds the shape of each character it paints.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // The shape shown for ch; stays valid as long as the source.
  virtual const Glyph& glyph(char32_t ch) = 0;
};

}  // namespace estatium
