// SPDX-License-Identifier: MIT
// Writes the window's font as a table of shapes: every character the font covers, drawn
// as the window draws it, with the font's notice.  Usage: estatium-glyph-table OUT [FONT]
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <string>

#include "platform/shared/glyph_table.h"
#include "platform/shared/platform_options.h"
#include "platform/window/window_font.h"

namespace {

// The font's licence asks that its creator, its copyright, its licence and the disclaimer
// of warranties travel with any copy, and that a change be told of.
constexpr const char* kNotice =
    "The character shapes of this table are those of Px_IBM_VGA9.ttf of the Ultimate Oldschool PC\n"
    "Font Pack (https://int10h.org/oldschool-pc-fonts/), copyright 2015-2016 VileR, licensed under\n"
    "the Creative Commons Attribution-ShareAlike 4.0 International Public License\n"
    "(https://creativecommons.org/licenses/by-sa/4.0/legalcode), which disclaims all warranties\n"
    "(its section 5). Changed: the outlines are drawn as 9 x 16 bitmaps at 16 pixels, and\n"
    "a shape the font draws empty for a character that is no blank is the shape of '?'.\n"
    "This table is shared under the same licence.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace estatium;
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: estatium-glyph-table OUT [FONT]\n");
    return 2;
  }
  try {
    WindowFont font(argc == 3 ? argv[2] : defaultFontFile());
    std::map<char32_t, Glyph> shapes;
    for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
      if (font.covers(ch)) shapes.emplace(ch, font.shape(ch));
    }
    const std::string table = writeGlyphTable(shapes, kNotice);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(table.data(), static_cast<std::streamsize>(table.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "estatium-glyph-table: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "estatium-glyph-table: %s\n", e.what());
    return 1;
  }
  return 0;
}
