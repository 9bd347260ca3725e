// SPDX-License-Identifier: MIT
#include "platform/window/window_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/shared/platform_options.h"

namespace estatium {

// Opens a font through FreeType and turns characters into one-bit bitmaps the size of a text cell.
// A lookup goes to the cache first; on a miss the shape is chosen, rasterised and kept. FreeType
// reuses one glyph slot per face, so the bits are copied out before the next character is loaded.
std::string defaultFontFile() { return ESTATIUM_WINDOW_FONT_FILE; }
std::string fontPackage() { return ESTATIUM_WINDOW_FONT_PACKAGE; }

struct WindowFont::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int ascender = 0;  // pixels from the top of a cell to the baseline
  // The face is released before the library it belongs to. Either can still be null here, when the
  // constructor threw halfway.
  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

WindowFont::WindowFont(const std::string& file) : face_(std::make_unique<Face>()) {
  const std::string missing = "the window needs the font " + file + ": install the Debian package " + fontPackage() +
                              " (or play in a terminal with --terminal)";
  if (FT_Init_FreeType(&face_->library) != 0) throw PlatformUnavailable("cannot start the font library");
  if (FT_New_Face(face_->library, file.c_str(), 0, &face_->face) != 0) throw PlatformUnavailable(missing);
  // The font's outlines are pixels of the adapter's 16-pixel-high cell.
  if (FT_Set_Pixel_Sizes(face_->face, 0, kGlyphHeight) != 0) throw PlatformUnavailable(missing);
  // FreeType's metrics count 64ths of a pixel, so 768 >> 6 gives 12. They are for the size just
  // set, so this has to come after it.
  face_->ascender = static_cast<int>(face_->face->size->metrics.ascender >> 6);
}

WindowFont::~WindowFont() = default;

bool WindowFont::covers(char32_t ch) const { return FT_Get_Char_Index(face_->face, ch) != 0; }

bool WindowFont::render(char32_t ch, Glyph& out) const {
  out = Glyph{};
  const FT_UInt index = FT_Get_Char_Index(face_->face, ch);
  if (index == 0) return false;
  if (FT_Load_Glyph(face_->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return false;
  const FT_GlyphSlot slot = face_->face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // bitmap_top counts upwards from the baseline: with an ascender of 12 and a bitmap_top of 9 the
  // shape starts at row 3.
  const int top = face_->ascender - slot->bitmap_top;
  for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
    const int row = top + y;
    if (row < 0 || row >= kGlyphHeight) continue;
    const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
      const int col = slot->bitmap_left + x;
      if (col < 0 || col >= kGlyphWidth) continue;
      if ((line[x / 8] >> (7 - x % 8)) & 1) {
        // Column 0 is the highest bit used: in a cell 9 wide it is bit 8, and column 8 is bit 0.
        out.rows[static_cast<std::size_t>(row)] |= static_cast<std::uint16_t>(1u << (kGlyphWidth - 1 - col));
      }
    }
  }
  return true;
}

Glyph WindowFont::shape(char32_t ch) const {
  Glyph g;
  if (render(ch, g) && (!g.blank() || isBlankCharacter(ch))) return g;
  if (isBlankCharacter(ch)) return Glyph{};
  // render() clears g first, so a font without '?' leaves an empty cell.
  render(U'?', g);
  return g;
}

const Glyph& WindowFont::glyph(char32_t ch) {
  const auto found = cache_.find(ch);
  if (found != cache_.end()) return found->second;
  // The reference stays good as the cache grows: an unordered_map does not move its elements when
  // it rehashes.
  return cache_.emplace(ch, shape(ch)).first->second;
}

}  // namespace estatium
