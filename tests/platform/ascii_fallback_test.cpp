// SPDX-License-Identifier: MIT
#include "platform/terminal/ascii_fallback.h"

#include <gtest/gtest.h>

#include "platform/shared/utf8.h"
#include "platform/terminal/screen_text.h"

namespace estatium {
namespace {

TEST(AsciiFallback, ShapesOfTheBoardHaveLookAlikes) {
  struct Case {
    char32_t shape;
    char standIn;
  };
  const Case cases[] = {
      {U'█', '#'}, {U'▄', '='}, {U'▀', '='}, {U'■', 'o'}, {U'«', '<'}, {U'»', '>'}, {U'░', ':'}, {U'▓', '%'},
      {U'═', '='}, {U'─', '-'}, {U'│', '|'}, {U'║', '|'}, {U'╔', '+'}, {U'╝', '+'}, {U'╒', '+'}, {U'╕', '+'},
      {U'╤', '+'}, {U'┌', '+'}, {U'┘', '+'}, {U'→', '>'}, {U'−', '-'}, {U'≥', '>'}, {U'≤', '<'}, {U'×', 'x'},
  };
  for (const Case& c : cases) EXPECT_EQ(asciiFallback(c.shape), c.standIn) << utf8(c.shape);
}

TEST(AsciiFallback, AlwaysPrintableAscii) {
  // The range takes in the control characters and 0x7F, which must come out printable too, while
  // 0x20 to 0x7E must come back unchanged.
  for (char32_t ch = 0; ch < 0x3000; ++ch) {
    const char c = asciiFallback(ch);
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "U+" << std::hex << static_cast<unsigned>(ch);
    if (ch >= 0x20 && ch < 0x7F) {
      EXPECT_EQ(c, static_cast<char>(ch));
    }
  }
  EXPECT_EQ(asciiFallback(U'\u4E00'), '?');
  // An escape passed through as it is would start a control sequence on a terminal.
  EXPECT_EQ(asciiFallback(U'\x1B'), '?');
}

TEST(ScreenText, LastScreenKeepsItsTextWithoutTrailingBlanks) {
  Screen s;
  const std::string top = "WINNER: AL";
  for (std::size_t i = 0; i < top.size(); ++i) s.at(1, 1 + static_cast<int>(i)).ch = static_cast<char32_t>(top[i]);
  s.at(3, 2).ch = U'█';
  s.at(3, 3).ch = U'║';
  // Rows and columns count from 1. The empty row 2 and the blank before the block survive because
  // something follows them; blanks after the last shape and rows below it are dropped, so an empty
  // screen gives no newline at all.
  EXPECT_EQ(screenText(s, true), "WINNER: AL\n\n █║\n");
  EXPECT_EQ(screenText(s, false), "WINNER: AL\n\n #|\n");
  EXPECT_EQ(screenText(Screen{}, true), "");
}

TEST(ScreenText, LastScreenKeepsItsColoursRunByRun) {
  Screen s;
  const auto put = [&s](int row, int col, std::u32string_view text, std::uint8_t fg, std::uint8_t bg) {
    for (const char32_t ch : text) s.at(row, col++) = Cell{ch, fg, bg, false};
  };
  put(1, 15, U"AL", 2, 0);
  put(1, 17, U", WON", 2, 0);
  put(3, 1, U"Zoë", 14, 1);
  put(3, 4, U"  ", 15, 4);  // blanks on a colour are part of the picture
  put(5, 80, U" ", 0, 7);   // so is a lone blank on grey at the end of a row
  s.at(6, 1).blink = true;  // and a blinking blank
  const TextColors marks{[](const Cell& c) {
                           return "<" + std::to_string(c.fg) + "/" + std::to_string(c.bg) + (c.blink ? "*" : "") + ">";
                         },
                         "</>"};
  // AL and ", WON" touch and share 2/0, so they form one run under one mark. Each line with
  // content closes with the end mark and the next states its colours afresh; default blanks at the
  // end and wholly default rows get no mark.
  EXPECT_EQ(screenText(s, true, marks),
            "<7/0>              <2/0>AL, WON</>\n"
            "\n"
            "<14/1>Zoë<15/4>  </>\n"
            "\n"
            "<7/0>" +
                std::string(79, ' ') +
                "<0/7> </>\n"
                "<7/0*> </>\n");
  // Outside UTF-8 the stand-ins keep their colours too.
  Screen box;
  box.at(1, 1) = Cell{U'║', 3, 0, false};
  EXPECT_EQ(screenText(box, false, marks), "<3/0>|</>\n");
  EXPECT_EQ(screenText(Screen{}, true, marks), "");
}

}  // namespace
}  // namespace estatium
