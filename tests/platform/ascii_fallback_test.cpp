#include "platform/terminal/ascii_fallback.h"

#include <gtest/gtest.h>

#include "platform/terminal/screen_text.h"
#include "platform/utf8.h"

namespace estatium {
namespace {

TEST(AsciiFallback, ShapesOfTheBoardHaveLookAlikes) {
  struct Case {
    char32_t shape;
    char standIn;
  };
  const Case cases[] = {
      {U'█', '#'}, {U'▄', '='}, {U'▀', '='}, {U'■', 'o'}, {U'«', '<'}, {U'»', '>'}, {U'░', ':'},
      {U'▓', '%'}, {U'═', '='}, {U'─', '-'}, {U'│', '|'}, {U'║', '|'}, {U'╔', '+'}, {U'╝', '+'},
      {U'╒', '+'}, {U'╕', '+'}, {U'╤', '+'}, {U'┌', '+'}, {U'┘', '+'}, {U'→', '>'}, {U'−', '-'},
      {U'≥', '>'}, {U'≤', '<'}, {U'×', 'x'},
  };
  for (const Case& c : cases) EXPECT_EQ(asciiFallback(c.shape), c.standIn) << utf8(c.shape);
}

TEST(AsciiFallback, AlwaysPrintableAscii) {
  for (char32_t ch = 0; ch < 0x3000; ++ch) {
    const char c = asciiFallback(ch);
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "U+" << std::hex << static_cast<unsigned>(ch);
    if (ch >= 0x20 && ch < 0x7F) {
      EXPECT_EQ(c, static_cast<char>(ch));
    }
  }
  EXPECT_EQ(asciiFallback(U'\u4E00'), '?');
  EXPECT_EQ(asciiFallback(U'\x1B'), '?');
}

TEST(ScreenText, LastScreenKeepsItsTextWithoutTrailingBlanks) {
  Screen s;
  const std::string top = "WINNER: AL";
  for (std::size_t i = 0; i < top.size(); ++i) s.at(1, 1 + static_cast<int>(i)).ch = static_cast<char32_t>(top[i]);
  s.at(3, 2).ch = U'█';
  s.at(3, 3).ch = U'║';
  EXPECT_EQ(plainText(s, true), "WINNER: AL\n\n █║\n");
  EXPECT_EQ(plainText(s, false), "WINNER: AL\n\n #|\n");
  EXPECT_EQ(plainText(Screen{}, true), "");
}

}  // namespace
}  // namespace estatium
