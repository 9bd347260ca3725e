// SPDX-License-Identifier: MIT
// The font as a table of shapes, as the web page draws with: made at build time from the
// window's font, it holds the very shapes FreeType draws, so that a frame painted from it
// is the window's golden frame; and a table that is no table is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "platform/shared/glyph_table.h"
#include "platform/shared/text_painter.h"
#include "platform/window/png_file.h"
#include "platform/window/window_font.h"
#include "tests/window/scenes.h"

namespace estatium {
namespace {

// Read in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, which GlyphTable refuses with an exception, so the tests that use it fail rather than
// pass on nothing.
std::string builtTable() {
  std::ifstream in(ESTATIUM_GLYPH_TABLE_FILE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cast makes the stream print a number, not a character: hex(U'A') gives "U+41".
std::string hex(char32_t ch) {
  std::ostringstream out;
  out << "U+" << std::hex << static_cast<unsigned>(ch);
  return out.str();
}

TEST(GlyphTable, HoldsForEveryCharacterTheShapeTheWindowsFontDraws) {
  WindowFont font;
  GlyphTable table(builtTable());
  for (char32_t ch = 0x20; ch <= 0x10FFFF; ++ch) {
    if (ch >= 0x7F && ch < 0xA0) continue;  // the console shows no control characters
    // Characters the font lacks are compared too, so both sides must agree on the shape shown
    // instead. ASSERT stops at the first difference; a bad table could otherwise print over a
    // million failures.
    ASSERT_EQ(table.covers(ch), font.covers(ch)) << hex(ch);
    ASSERT_TRUE(table.glyph(ch) == font.shape(ch)) << hex(ch);
  }
}

TEST(GlyphTable, CarriesTheFontsNoticeOfCreatorAndLicence) {
  GlyphTable table(builtTable());
  for (const char* part : {"Px_IBM_VGA9", "copyright 2015-2016 VileR", "Attribution-ShareAlike 4.0",
                           "https://creativecommons.org/licenses/by-sa/4.0/", "disclaims all warranties", "Changed:"}) {
    EXPECT_NE(table.notice().find(part), std::string::npos) << part;
  }
}

TEST(GlyphTable, PaintsTheWindowsGoldenFrames) {
  GlyphTable table(builtTable());
  TextPainter painter(table);
  const struct {
    const char* golden;
    Screen screen;
    double at;
  } cases[] = {
      {"title_shown", testing::titleScreen(), 0.1},
      {"title_hidden", testing::titleScreen(), 0.4},
      {"page_title_shown", testing::titleScreen(Surface::Browser), 0.1},
      {"playing_colour", testing::resumedPlayingScreen(true), 0},
      {"chance_card", testing::chanceCardScreen(), 0},
  };
  for (const auto& c : cases) {
    const auto golden = readPng(std::string(ESTATIUM_SOURCE_DIR) + "/tests/window/golden/" + c.golden + ".png");
    ASSERT_TRUE(golden) << c.golden;
    // One painter takes the cases in turn and repaints only changed cells, so each frame after the
    // first also shows that nothing of the one before is left over.
    painter.paint(c.screen, phaseAt(c.at, false));
    EXPECT_TRUE(painter.pixels() == golden->pixels) << c.golden;
  }
}

TEST(GlyphTable, WritesAndReadsBackEveryShapeAndTheNotice) {
  Glyph question;
  // Both shapes use bit 8, which a single byte cannot hold: 0x1FF is a full row of nine pixels,
  // 0x101 its two ends. A table that kept only the low bytes would fail here.
  question.rows[3] = 0x1FF;
  Glyph box;
  box.rows[0] = 0x101;
  const std::string bytes = writeGlyphTable({{U'?', question}, {U'█', box}}, "a notice\nof two lines\n");
  GlyphTable table(bytes);
  EXPECT_EQ(table.notice(), "a notice\nof two lines\n");
  EXPECT_TRUE(table.glyph(U'█') == box);
  EXPECT_TRUE(table.glyph(U'?') == question);
  EXPECT_TRUE(table.glyph(U'A') == question) << "a character the table lacks shows as '?'";
  EXPECT_TRUE(table.glyph(U' ').blank()) << "a blank the table lacks shows nothing";
}

TEST(GlyphTable, RefusesBytesThatAreNoTable) {
  Glyph g;
  g.rows[0] = 1;
  const std::string good = writeGlyphTable({{U'?', g}, {U'A', g}}, "n");
  std::string wide = good;
  wide[wide.size() - 1] = 0x02;  // the last row's high byte: bit 9
  std::string unordered = writeGlyphTable({{U'?', g}}, "n");
  // A record is 36 bytes: 4 for the character and 2 for each of 16 rows. The table in good ends
  // with the records of '?' and 'A', so the one starting 72 bytes from its end is that of '?'.
  unordered += good.substr(good.size() - 36 * 2, 36);  // '?' again, after '?'
  // The count must go up with the added record; otherwise the length alone would be reason to
  // refuse the table and the order would go untested.
  unordered.replace(unordered.find(" 1\n"), 3, " 2\n");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another kind of file", "GIF89a"},
      {"cut short", good.substr(0, good.size() - 1)},
      {"longer than its count", good + std::string(36, '\0')},
      {"no end of the notice", "ESTATIUM GLYPHS 9x16 0\nnotice"},
      {"a count that is no number", "ESTATIUM GLYPHS 9x16 x\n\0"},
      {"without '?'", writeGlyphTable({{U'A', g}}, "n")},
      {"a row wider than the cell", wide},
      {"out of order", unordered},
  };
  for (const auto& c : cases) EXPECT_THROW(GlyphTable{c.bytes}, GlyphTableError) << c.what;
}

}  // namespace
}  // namespace estatium
