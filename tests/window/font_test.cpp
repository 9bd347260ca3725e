// SPDX-License-Identifier: MIT
// The window's font: every character the console can put in a cell has a proper shape,
// the shapes of the PC's code page come from the font itself, and the line-drawing
// characters run on through the ninth column.
#include <gtest/gtest.h>

#include "platform/shared/platform_options.h"
#include "platform/window/window_font.h"

namespace estatium {
namespace {

// What the console lets into a cell: every code point but the control characters.
bool consoleCanShow(char32_t ch) { return ch >= 0x20 && !(ch >= 0x7F && ch < 0xA0) && ch <= 0x10FFFF; }

// The 256 shapes of the PC's code page 437 beyond the control character 0.
std::vector<char32_t> codePage437() {
  static const char32_t low[] = {0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
                                 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC,
                                 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  static const char32_t high[] = {
      0xC7,   0xFC,   0xE9,   0xE2,   0xE4,   0xE0,   0xE5,   0xE7,   0xEA,   0xEB,   0xE8,   0xEF,   0xEE,
      0xEC,   0xC4,   0xC5,   0xC9,   0xE6,   0xC6,   0xF4,   0xF6,   0xF2,   0xFB,   0xF9,   0xFF,   0xD6,
      0xDC,   0xA2,   0xA3,   0xA5,   0x20A7, 0x192,  0xE1,   0xED,   0xF3,   0xFA,   0xF1,   0xD1,   0xAA,
      0xBA,   0xBF,   0x2310, 0xAC,   0xBD,   0xBC,   0xA1,   0xAB,   0xBB,   0x2591, 0x2592, 0x2593, 0x2502,
      0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
      0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
      0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
      0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x3B1,  0xDF,   0x393,  0x3C0,  0x3A3,  0x3C3,  0xB5,   0x3C4,
      0x3A6,  0x398,  0x3A9,  0x3B4,  0x221E, 0x3C6,  0x3B5,  0x2229, 0x2261, 0xB1,   0x2265, 0x2264, 0x2320,
      0x2321, 0xF7,   0x2248, 0xB0,   0x2219, 0xB7,   0x221A, 0x207F, 0xB2,   0x25A0, 0xA0};
  std::vector<char32_t> all(std::begin(low), std::end(low));
  for (char32_t c = 0x20; c < 0x7F; ++c) all.push_back(c);
  all.push_back(0x2302);
  all.insert(all.end(), std::begin(high), std::end(high));
  return all;
}

TEST(WindowFont, EveryCharacterTheConsoleCanShowHasAProperShape) {
  WindowFont font;
  const Glyph question = font.shape(U'?');
  ASSERT_FALSE(question.blank());
  std::size_t walked = 0;
  for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
    if (!consoleCanShow(ch)) continue;
    ++walked;
    const Glyph g = font.shape(ch);
    if (isBlankCharacter(ch)) {
      EXPECT_TRUE(g.blank()) << std::hex << "U+" << static_cast<unsigned>(ch) << " is a blank";
    } else {
      ASSERT_FALSE(g.blank()) << std::hex << "U+" << static_cast<unsigned>(ch) << " shows nothing";
    }
  }
  EXPECT_GT(walked, 1000000u);
}

TEST(WindowFont, EveryShapeOfThePcCodePageIsTheFontsOwn) {
  WindowFont font;
  const std::vector<char32_t> shapes = codePage437();
  EXPECT_EQ(shapes.size(), 255u);
  for (const char32_t ch : shapes) {
    EXPECT_TRUE(font.covers(ch)) << std::hex << "U+" << static_cast<unsigned>(ch) << " is missing from the font";
  }
  // Characters beyond it show the question mark, as the console shows bad text.
  EXPECT_FALSE(font.covers(U'\u4E00'));
  EXPECT_EQ(font.shape(U'\u4E00'), font.shape(U'?'));
}

TEST(WindowFont, LineDrawingCharactersRunOnThroughTheNinthColumnAndLettersDoNot) {
  WindowFont font;
  const auto ninthMatchesEighth = [&](char32_t ch) {
    const Glyph& g = font.glyph(ch);
    for (int y = 0; y < kGlyphHeight; ++y) {
      if (g.pixel(8, y) != g.pixel(7, y)) return false;
    }
    return true;
  };
  const auto ninthBlank = [&](char32_t ch) {
    const Glyph& g = font.glyph(ch);
    for (int y = 0; y < kGlyphHeight; ++y) {
      if (g.pixel(8, y)) return false;
    }
    return true;
  };
  for (const char32_t ch : {U'─', U'═', U'╤', U'┌', U'█', U'▄', U'▀'}) {
    EXPECT_TRUE(ninthMatchesEighth(ch)) << std::hex << static_cast<unsigned>(ch);
    EXPECT_FALSE(ninthBlank(ch)) << std::hex << static_cast<unsigned>(ch);
  }
  for (const char32_t ch : {U'A', U'M', U'▓', U'░', U'■'})
    EXPECT_TRUE(ninthBlank(ch)) << std::hex << static_cast<unsigned>(ch);
  // The full block fills the cell; the upper half block its top rows only.
  const Glyph& full = font.glyph(U'█');
  for (int y = 0; y < kGlyphHeight; ++y) EXPECT_EQ(full.rows[static_cast<std::size_t>(y)], 0x1FF);
  EXPECT_EQ(font.glyph(U'▀').rows[0], 0x1FF);
  EXPECT_EQ(font.glyph(U'▀').rows[15], 0);
}

TEST(WindowFont, AMissingFontSaysInOneLineWhichPackageToInstall) {
  try {
    WindowFont font("/nonexistent/font.ttf");
    FAIL() << "a missing font must be refused";
  } catch (const PlatformUnavailable& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("/nonexistent/font.ttf"), std::string::npos) << what;
    EXPECT_NE(what.find("install the Debian package " + fontPackage()), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace estatium
