// SPDX-License-Identifier: MIT
// The keyboard every back end shares: named keys and typed characters as the game's keys.
#include "platform/shared/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace estatium {
namespace {

::testing::AssertionResult isChar(const Key& k, char c) {
  if (k.kind == Key::Kind::Char && k.ch == c) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "kind " << static_cast<int>(k.kind) << " ch " << int(k.ch) << " scan "
                                       << k.scanCode << ", wanted character " << int(c);
}

std::string describe(const std::optional<Key>& k) {
  if (!k) return "nothing";
  if (k->isExtended()) return "extended " + std::to_string(k->scanCode);
  if (k->kind == Key::Kind::Char) return "character " + std::to_string(static_cast<unsigned char>(k->ch));
  return "none";
}

// Every ASCII character but NUL is a key of its own; Enter and Backspace arrive as one
// key whichever of their two codes the terminal sends.
TEST(Keys, EveryAsciiCharacterIsAGameKey) {
  for (char32_t c = 1; c < 128; ++c) {
    const auto key = keyFromCharacter(c);
    ASSERT_TRUE(key.has_value()) << int(c);
    char expected = static_cast<char>(c);
    if (c == U'\n') expected = '\r';
    if (c == 127) expected = '\b';
    EXPECT_TRUE(isChar(*key, expected)) << int(c);
  }
}

TEST(Keys, CharactersBeyondAsciiComeAsThePcsBytes) {
  struct Case {
    char32_t typed;
    unsigned char byte;
  };
  const Case cases[] = {
      {U'\u00E9', 0x82},
      {U'\u00EB', 0x89},
      {U'\u00C7', 0x80},
      {U'\u00F1', 0xA4},
      {U'\u00D1', 0xA5},
      {U'\u00FC', 0x81},
      {U'\u00DF', 0xE1},
      {U'\u2588', 0xDB},
      {U'\u00A0', 0xFF},
      // What the set does not hold still arrives, to be refused with a beep.
      {U'\u20AC', static_cast<unsigned char>(Key::kNotInCharacterSet)},
      {U'\u0153', static_cast<unsigned char>(Key::kNotInCharacterSet)},
      {U'\U0001F600', static_cast<unsigned char>(Key::kNotInCharacterSet)},
  };
  for (const Case& c : cases) {
    const auto key = keyFromCharacter(c.typed);
    ASSERT_TRUE(key.has_value()) << int(c.typed);
    EXPECT_EQ(key->kind, Key::Kind::Char);
    EXPECT_EQ(static_cast<unsigned char>(key->ch), c.byte) << int(c.typed);
  }
  // NUL and the C1 controls are nothing a keyboard types.
  for (char32_t c : {U'\0', char32_t{0x80}, char32_t{0x9B}}) {
    EXPECT_FALSE(keyFromCharacter(c).has_value()) << int(c);
  }
}

// Every named key, with the code the game sees: F1 to F10 its function keys in order,
// the others extended keys with the PC's scan codes that no command answers to, and the
// keys that are characters on the PC as those characters.
TEST(Keys, EveryNamedKeyHasThePcsCode) {
  struct Case {
    NamedKey named;
    std::optional<Key> key;
  };
  const Case cases[] = {
      {NamedKey::F1, Key::extended(59)},
      {NamedKey::F2, Key::extended(60)},
      {NamedKey::F3, Key::extended(61)},
      {NamedKey::F4, Key::extended(62)},
      {NamedKey::F5, Key::extended(63)},
      {NamedKey::F6, Key::extended(64)},
      {NamedKey::F7, Key::extended(65)},
      {NamedKey::F8, Key::extended(66)},
      {NamedKey::F9, Key::extended(67)},
      {NamedKey::F10, Key::extended(68)},
      {NamedKey::F11, Key::extended(133)},
      {NamedKey::F12, Key::extended(134)},
      {NamedKey::Up, Key::extended(72)},
      {NamedKey::Down, Key::extended(80)},
      {NamedKey::Left, Key::extended(75)},
      {NamedKey::Right, Key::extended(77)},
      {NamedKey::Home, Key::extended(71)},
      {NamedKey::End, Key::extended(79)},
      {NamedKey::PageUp, Key::extended(73)},
      {NamedKey::PageDown, Key::extended(81)},
      {NamedKey::Insert, Key::extended(82)},
      {NamedKey::Delete, Key::extended(83)},
      {NamedKey::Center, Key::extended(76)},
      {NamedKey::Enter, Key::character('\r')},
      {NamedKey::KeypadEnter, Key::character('\r')},
      {NamedKey::Backspace, Key::character('\b')},
      {NamedKey::Escape, Key::character(27)},
      {NamedKey::Tab, Key::character('\t')},
      {NamedKey::Other, std::nullopt},
  };
  std::set<int> codes;
  for (const Case& c : cases) {
    const auto key = keyFromNamed(c.named);
    EXPECT_EQ(describe(key), describe(c.key)) << "named key " << static_cast<int>(c.named);
    if (key && key->isExtended()) {
      EXPECT_TRUE(codes.insert(key->keyCode()).second) << "code " << key->keyCode() << " given twice";
    }
  }
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(keyFromNamed(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + n - 1))->keyCode(), kF1 + n - 1);
  }
}

TEST(Keys, ALetterTypedWithCtrlIsItsControlCharacter) {
  struct Case {
    char32_t letter;
    std::optional<Key> key;
  };
  const Case cases[] = {
      {U'a', Key::character(1)}, {U'c', Key::character(3)},  {U'z', Key::character(26)},
      {U'A', Key::character(1)}, {U'Z', Key::character(26)}, {U'1', std::nullopt},
      {U'@', std::nullopt},      {U'[', std::nullopt},       {U'\u00e9', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(keyFromControlLetter(c.letter)), describe(c.key)) << static_cast<unsigned>(c.letter);
  }
}

TEST(Keys, TypedTextIsOneKeyACharacterWithoutTheControls) {
  struct Case {
    std::string text;
    std::string keys;
  };
  const Case cases[] = {
      {"Zo\xc3\xab", "Zo\x89"},
      {"\xc3\xb1x \xe2\x96\x91", "\xa4x \xb0"},
      {"\xe2\x82\xac"
       "1",
       std::string(1, Key::kNotInCharacterSet) + "1"},
      {"a\r\n\t\x1b\x7f"
       "b",
       "ab"},  // those keys arrive as presses
      {"a\xff\xc3"
       "b\xc2\x9b",
       "ab"},  // malformed bytes and the C1 controls are nothing
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string got;
    for (const Key& k : keysFromText(c.text)) {
      EXPECT_EQ(k.kind, Key::Kind::Char);
      got += k.ch;
    }
    EXPECT_EQ(got, c.keys) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace estatium
