// SPDX-License-Identifier: MIT
// What the page adds to the shared keyboard: a tap on the key menu, and Escape then a
// digit as a function key.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/web_keys.h"

namespace estatium {
namespace {

// Two empty keys match, and an empty one never matches a set one; the fields are read only once
// both are known to be set.
bool same(const std::optional<Key>& a, const std::optional<Key>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return a->kind == b->kind && a->ch == b->ch && a->scanCode == b->scanCode;
}

// The character is printed as its number, so a control key such as Escape reads "char 27" in a
// failure message.
std::string show(const std::optional<Key>& k) {
  if (!k) return "nothing";
  if (k->isExtended()) return "extended " + std::to_string(k->scanCode);
  return "char " + std::to_string(static_cast<unsigned char>(k->ch));
}

// Columns count from 1, so menu[0] lands in column 1 of the bottom row; text past kScreenCols is
// cut off.
Screen withKeyMenu(const std::u32string& menu) {
  Screen s;
  for (std::size_t i = 0; i < menu.size() && i < kScreenCols; ++i)
    s.at(kScreenRows, static_cast<int>(i) + 1).ch = menu[i];
  return s;
}

TEST(WebKeys, ATapOnAKeyMenuEntryIsItsKey) {
  // "<F1>NXT" fills columns 1 to 7 and the blank is 8. "<F2>BUY HOUSES" fills 9 to 22, so the
  // blank inside a label does not end its entry. "<F10>END" fills 70 to 77.
  const Screen s = withKeyMenu(U"<F1>NXT <F2>BUY HOUSES <F3>ROLL <F4>MOR <F5>TRADE <F6>UN-MOR <F9>SND <F10>END");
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
  EXPECT_FALSE(keyMenuKeyAt(withKeyMenu(U"Press <Enter> to go on"), 25, 8)) << "no function key there";
  // Columns 2 and 8 are the F of each entry, but 0 and 11 are not among the menu's function keys.
  EXPECT_FALSE(keyMenuKeyAt(withKeyMenu(U"<F0>X <F11>Y"), 25, 2));
  EXPECT_FALSE(keyMenuKeyAt(withKeyMenu(U"<F0>X <F11>Y"), 25, 8));
}

TEST(WebKeys, EscapeThenADigitIsAFunctionKeyAndAnEscapeAloneComesASecondLater) {
  EscapeDigits escape;
  // Times are seconds handed in by the caller. The Escape is held back, so nothing comes out until
  // a key or the deadline settles it.
  EXPECT_TRUE(escape.press(Key::character(27), 10.0).empty());
  EXPECT_EQ(escape.deadline(), 11.0);
  // The digit comes before 11.0, so it uses up the held Escape and clears the deadline.
  const std::vector<Key> f3 = escape.press(Key::character('3'), 10.5);
  ASSERT_EQ(f3.size(), 1u);
  EXPECT_TRUE(same(f3[0], Key::function(3)));
  EXPECT_FALSE(escape.deadline());

  escape.press(Key::character(27), 20.0);
  const std::vector<Key> f10 = escape.press(Key::character('0'), 20.2);
  ASSERT_EQ(f10.size(), 1u);
  EXPECT_TRUE(same(f10[0], Key::function(10)));

  escape.press(Key::character(27), 30.0);
  // The deadline itself counts as expired: 30.9 is too early, 31.0 is not.
  EXPECT_FALSE(escape.expire(30.9));
  EXPECT_TRUE(same(escape.expire(31.0), Key::character(27)));
  EXPECT_FALSE(escape.expire(32.0)) << "an Escape comes once";

  escape.press(Key::character(27), 40.0);
  const std::vector<Key> both = escape.press(Key::character('y'), 40.1);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE(same(both[0], Key::character(27)));
  EXPECT_TRUE(same(both[1], Key::character('y')));

  escape.press(Key::character(27), 50.0);
  EXPECT_TRUE(same(escape.press(Key::character(27), 50.1).at(0), Key::character(27)))
      << "a second Escape lets the first go";
  // The second Escape is now the held one, with a full second counted from its own press.
  EXPECT_EQ(escape.deadline(), 51.1);

  EscapeDigits plain;
  const std::vector<Key> digit = plain.press(Key::character('3'), 1.0);
  ASSERT_EQ(digit.size(), 1u);
  EXPECT_TRUE(same(digit[0], Key::character('3'))) << "a digit alone is a digit";
}

}  // namespace
}  // namespace estatium
