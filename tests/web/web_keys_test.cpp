// SPDX-License-Identifier: MIT
// What the page adds to the shared keyboard: a tap on the key menu or on a screen that
// asks for any key, Escape then a digit as a function key, and the line the game asks on.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/web_keys.h"

namespace estatium {
namespace {

// Two empty optionals count as equal, and an empty one never equals a filled one. Filled ones must
// agree in kind, character and scan code, so the digit 3 as a character is not taken for the
// function key F3.
bool same(const std::optional<Key>& a, const std::optional<Key>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return a->kind == b->kind && a->ch == b->ch && a->scanCode == b->scanCode;
}

// The cast to unsigned char keeps a character above 127 from showing as a negative number where
// char is signed.
std::string show(const std::optional<Key>& k) {
  if (!k) return "nothing";
  if (k->isExtended()) return "extended " + std::to_string(k->scanCode);
  return "char " + std::to_string(static_cast<unsigned char>(k->ch));
}

// Writes the text along the screen's last row from column 1: at() counts from 1, so menu[0] goes
// to column 1. Text beyond kScreenCols is dropped.
Screen withKeyMenu(const std::u32string& menu) {
  Screen s;
  for (std::size_t i = 0; i < menu.size() && i < kScreenCols; ++i)
    s.at(kScreenRows, static_cast<int>(i) + 1).ch = menu[i];
  return s;
}

// Both ends of an entry are tried, since its columns include the <F..> part as well as the label.
// <F2>BUY HOUSES has 14 characters from column 9, so it ends at 22; column 23 is blank and <F3>
// begins at 24.
TEST(WebKeys, ATapOnAKeyMenuEntryIsItsKey) {
  const Screen s = withKeyMenu(U"<F1>NXT <F2>BUY HOUSES <F3>ROLL <F4>MOR <F5>TRADE <F6>UN-MOR <F9>SND <F10>END");
  // Row 24, column 24 lies directly above <F3>, which shows that the row counts too. Columns 0 and
  // 81 are just outside the screen and must give nothing.
  const struct {
    int row;
    int col;
    std::optional<Key> key;
  } cases[] = {
      {25, 1, Key::function(1)},   {25, 7, Key::function(1)},   {25, 8, std::nullopt},  // the blank between
      {25, 9, Key::function(2)},   {25, 22, Key::function(2)},  {25, 24, Key::function(3)}, {25, 31, Key::function(3)},
      {25, 70, Key::function(10)}, {25, 77, Key::function(10)}, {25, 78, std::nullopt},     {24, 24, std::nullopt},
      {25, 0, std::nullopt},       {25, 81, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(same(keyMenuKeyAt(s, c.row, c.col), c.key))
        << c.row << "," << c.col << ": " << show(keyMenuKeyAt(s, c.row, c.col));
  }
  // Column 8 is the E of <Enter>, so the tap does fall inside angle brackets, but on a word that
  // is no function key.
  EXPECT_FALSE(keyMenuKeyAt(withKeyMenu(U"Press <Enter> to go on"), 25, 8)) << "no function key there";
  // <F0>X fills columns 1 to 5 and <F11>Y columns 7 to 12; this tap and the next each land inside
  // one of them.
  EXPECT_FALSE(keyMenuKeyAt(withKeyMenu(U"<F0>X <F11>Y"), 25, 2));
  EXPECT_FALSE(keyMenuKeyAt(withKeyMenu(U"<F0>X <F11>Y"), 25, 8));
}

// The screen's rows as given (row 1 first), the cursor where it is said to stand.
Screen withRows(const std::vector<std::u32string>& rows, int cursorRow, int cursorCol) {
  // Cells that the given rows don't reach stay as a new Screen has them. Only the length of a row
  // is capped below, so the caller must not pass more rows than the screen has.
  Screen s;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < rows[r].size() && i < kScreenCols; ++i)
      s.at(static_cast<int>(r) + 1, static_cast<int>(i) + 1).ch = rows[r][i];
  }
  s.cursorRow = cursorRow;
  s.cursorCol = cursorCol;
  return s;
}

TEST(WebKeys, TheKeyMenusEntriesAreItsKeysLabelsAndColumns) {
  const std::vector<KeyMenuEntry> entries =
      keyMenuEntries(withKeyMenu(U"<F1>NXT <F2>BUY HOUSES <F3>ROLL <F4>MOR <F5>TRADE <F6>UN-MOR <F9>SND <F10>END   "));
  const std::vector<std::pair<int, std::u32string>> want = {{1, U"NXT"}, {2, U"BUY HOUSES"}, {3, U"ROLL"},
                                                            {4, U"MOR"}, {5, U"TRADE"},      {6, U"UN-MOR"},
                                                            {9, U"SND"}, {10, U"END"}};
  // An ASSERT, because the loop below indexes entries by the size of want and must not run on a
  // shorter result.
  ASSERT_EQ(entries.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(entries[i].key, want[i].first) << i;
    EXPECT_TRUE(entries[i].label == want[i].second) << i;
  }
  EXPECT_EQ(entries[1].firstCol, 9);
  EXPECT_EQ(entries[1].lastCol, 22) << "the blank after an entry is none of it";
  // The menu text ends in three blanks, yet the last entry stops at its own last letter: <F10>END
  // is 8 characters from column 70.
  EXPECT_EQ(entries.back().lastCol, 77);
  // An entry of no key of F1 to F10 is none, and ends the one before it.
  const std::vector<KeyMenuEntry> odd = keyMenuEntries(withKeyMenu(U"<F2>A <F11>B <F0>C <Fx>D <F3>"));
  ASSERT_EQ(odd.size(), 2u);
  EXPECT_EQ(odd[0].key, 2);
  // <F2>A takes columns 1 to 5. If <F11> did not end it, the label would run on into the text that
  // follows.
  EXPECT_EQ(odd[0].lastCol, 5);
  EXPECT_EQ(odd[1].key, 3);
  // A key with nothing behind it is still an entry, with an empty label.
  EXPECT_TRUE(odd[1].label.empty());
  EXPECT_TRUE(keyMenuEntries(Screen{}).empty());
}

// The caret counts from 0, so on the cursor's own row it is the column less one. It is -1 when the
// text comes from the row above, where no typing goes on.
TEST(WebKeys, TheLineAskedOnIsTheCursorsRowOrTheQuestionItLeft) {
  const std::u32string question = U"Are You Playing on a Color Computer (Y-N)? ";
  // The question has 43 characters with its blank, so the cursor waits at column 44 and the caret
  // is 43, one beyond the 42 characters left after the cut. The holdings case has no border
  // character beside its words; it carries a key menu on row 25 instead. With the top row blank
  // there is no row above to fall back on, so the text is empty and the caret 0.
  const struct {
    const char* what;
    Screen screen;
    std::u32string text;
    int caret;
  } cases[] = {
      {"a question waiting for its answer, the blank after the ? cut", withRows({U"", U"", question}, 3, 44),
       U"Are You Playing on a Color Computer (Y-N)?", 43},
      {"the answer typed so far", withRows({U"", U"", question + U"Y"}, 3, 45),
       U"Are You Playing on a Color Computer (Y-N)? Y", 44},
      {"printed with its line's end: the row above", withRows({U"PASSING GO..", U"PRESS ANY KEY TO CONTINUE..."}, 3, 1),
       U"PRESS ANY KEY TO CONTINUE...", -1},
      {"a blank row with the cursor further on is the cursor's own", withRows({U"OK", U""}, 2, 5), U"", 4},
      {"the board beside the question is none of it",
       withRows({U"DO YOU WANT TO BUY.....               \u2551 Rent          $8 \u2551"}, 1, 24),
       U"DO YOU WANT TO BUY.....", 23},
      {"on the playing screen, the holdings beside the message area are none of it",
       withRows({U"TRADE WITH WHO...? B                       12   ST. JAMES PLACE",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"",
                 U"<F1>NXT <F10>END"},
                1, 21),
       U"TRADE WITH WHO...? B", 20},
      {"a row of the board alone has no words: the row above",
       withRows({U"PRESS ANY KEY TO CONTINUE...", U"                                      \u2551  \u2588\u2588 \u2551"},
                2, 1),
       U"PRESS ANY KEY TO CONTINUE...", -1},
      {"the top row blank", withRows({}, 1, 1), U"", 0},
  };
  for (const auto& c : cases) {
    const AskedLine asked = askedLine(c.screen);
    EXPECT_TRUE(asked.text == c.text) << c.what;
    EXPECT_EQ(asked.caret, c.caret) << c.what;
  }
}

TEST(WebKeys, ATapAnswersPressAnyKeyAndTypesNothingIntoAnAnswer) {
  const std::u32string menu = U"<F1>NXT <F2>BUY HOUSES <F3>ROLL";
  std::vector<std::u32string> rows(25);
  rows[24] = menu;
  // Each call works on its own copy of rows, so a text put on one screen does not turn up on the
  // next. Row numbers count from 1, hence the minus one for the index.
  auto at = [&](int row, const std::u32string& text, int cursorRow, int cursorCol) {
    std::vector<std::u32string> r = rows;
    r[static_cast<std::size_t>(row) - 1] = text;
    return withRows(r, cursorRow, cursorCol);
  };
  // The text is 28 characters long, so column 29 is right behind it on the same row.
  const Screen afterTurn = at(22, U"PRESS ANY KEY TO CONTINUE...", 22, 29);
  const Screen passingGo = at(18, U"PRESS ANY KEY TO CONTINUE...", 19, 1);
  const Screen question = at(23, U"May I play too? ", 23, 17);
  // The cursor is five rows below the notice, neither on its row nor on the one after it.
  const Screen oldNotice = at(18, U"PRESS ANY KEY TO CONTINUE...", 23, 5);
  // Both the notice's row and the cursor's row carry the card's border, so the cursor's row is not
  // blank although it holds no words.
  std::vector<std::u32string> beside = rows;
  beside[17] = U"PRESS ANY KEY TO CONTINUE...          \u2551 GO \u2551";
  beside[18] = U"                                      \u2551    \u2551";
  const Screen besideTheCard = withRows(beside, 19, 1);
  EXPECT_TRUE(same(tapKeyAt(afterTurn, 10, 40), Key::character(' ')));
  EXPECT_TRUE(same(tapKeyAt(passingGo, 1, 1), Key::character(' '))) << "the question printed with its line's end";
  EXPECT_TRUE(same(tapKeyAt(besideTheCard, 1, 1), Key::character(' '))) << "the square's card beside it";
  // Column 26 is inside <F3>ROLL, columns 24 to 31. The menu wins over the any-key answer, which
  // would have been a blank.
  EXPECT_TRUE(same(tapKeyAt(afterTurn, 25, 26), Key::function(3))) << "the key menu's entry stays its key";
  EXPECT_TRUE(same(tapKeyAt(afterTurn, 25, 8), Key::character(' '))) << "off the entries, on the menu's row";
  EXPECT_FALSE(tapKeyAt(question, 10, 40)) << "a question waits for typing";
  EXPECT_FALSE(tapKeyAt(oldNotice, 10, 40)) << "the words on another row ask nothing now";
  // The menu's entries work during a typed question too; only taps elsewhere are ignored.
  EXPECT_TRUE(same(tapKeyAt(question, 25, 1), Key::function(1)));
}

TEST(WebKeys, EscapeThenADigitIsAFunctionKeyAndAnEscapeAloneComesASecondLater) {
  EscapeDigits escape;
  // The Escape is held back, not returned, because the next key decides what it means. The
  // deadline is one second after the press.
  EXPECT_TRUE(escape.press(Key::character(27), 10.0).empty());
  EXPECT_EQ(escape.deadline(), 11.0);
  const std::vector<Key> f3 = escape.press(Key::character('3'), 10.5);
  ASSERT_EQ(f3.size(), 1u);
  EXPECT_TRUE(same(f3[0], Key::function(3)));
  // Once the pair has become a key nothing is held, so there is no deadline left.
  EXPECT_FALSE(escape.deadline());

  escape.press(Key::character(27), 20.0);
  // Zero stands for F10, as there is no single digit for ten.
  const std::vector<Key> f10 = escape.press(Key::character('0'), 20.2);
  ASSERT_EQ(f10.size(), 1u);
  EXPECT_TRUE(same(f10[0], Key::function(10)));

  escape.press(Key::character(27), 30.0);
  // At 30.9 the second is not yet over; the deadline itself, 31.0, already counts as expired.
  EXPECT_FALSE(escape.expire(30.9));
  EXPECT_TRUE(same(escape.expire(31.0), Key::character(27)));
  EXPECT_FALSE(escape.expire(32.0)) << "an Escape comes once";

  escape.press(Key::character(27), 40.0);
  // A key that is no digit releases the held Escape first and then follows it, so neither is lost
  // and their order stays.
  const std::vector<Key> both = escape.press(Key::character('y'), 40.1);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE(same(both[0], Key::character(27)));
  EXPECT_TRUE(same(both[1], Key::character('y')));

  escape.press(Key::character(27), 50.0);
  EXPECT_TRUE(same(escape.press(Key::character(27), 50.1).at(0), Key::character(27)))
      << "a second Escape lets the first go";
  // The second Escape is now the held one, with its second counted from its own press at 50.1.
  EXPECT_EQ(escape.deadline(), 51.1);

  // A fresh object is needed, because escape still holds an Escape that would turn the 3 into F3.
  EscapeDigits plain;
  const std::vector<Key> digit = plain.press(Key::character('3'), 1.0);
  ASSERT_EQ(digit.size(), 1u);
  EXPECT_TRUE(same(digit[0], Key::character('3'))) << "a digit alone is a digit";
}

}  // namespace
}  // namespace estatium
