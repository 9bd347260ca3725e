// SPDX-License-Identifier: MIT
// A font's shapes written out as a table of bitmaps, for a back end that has no font
// library at hand: every character the font covers with its shape. A character the table
// lacks shows as a font does that lacks it: nothing for a blank, else the shape of '?'.
//
// The file: the line "ESTATIUM GLYPHS 9x16 N", the font's notice as text, one NUL byte,
// then N records of 36 bytes in ascending order of code point: the code point and the 16
// rows of the shape (bit 8 the leftmost pixel), each little-endian.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared/glyph.h"

namespace estatium {

// The bytes are not a table of this kind; what() says what is wrong in one line.
struct GlyphTableError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The file's bytes for these shapes and this notice (which must hold no NUL).
std::string writeGlyphTable(const std::map<char32_t, Glyph>& shapes, std::string_view notice);

class GlyphTable : public GlyphSource {
 public:
  // Reads a table; throws GlyphTableError when the bytes are none, or have no '?'.
  explicit GlyphTable(std::string_view bytes);

  const Glyph& glyph(char32_t ch) override;
  // True when the table holds a shape of its own for ch.
  bool covers(char32_t ch) const;
  // The notice that came with the font.
  const std::string& notice() const { return notice_; }
  std::size_t size() const { return codes_.size(); }

 private:
  const Glyph* find(char32_t ch) const;

  std::vector<char32_t> codes_;  // ascending
  std::vector<Glyph> shapes_;    // the shape of each code point in codes_
  std::string notice_;
  Glyph blank_;
};

}  // namespace estatium
