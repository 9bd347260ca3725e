// SPDX-License-Identifier: MIT
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace estatium {
namespace {

// What the terminal has ready, handed to the decoder one input at a time.
struct Typed {
  std::deque<TerminalInput> inputs;
  KeyDecoder::Source source() {
    return [this]() -> std::optional<TerminalInput> {
      if (inputs.empty()) return std::nullopt;
      TerminalInput in = inputs.front();
      inputs.pop_front();
      return in;
    };
  }
};

std::vector<Key> decodeAll(std::deque<TerminalInput> inputs) {
  Typed typed{std::move(inputs)};
  KeyDecoder decoder;
  const auto source = typed.source();
  std::vector<Key> keys;
  double clock = 0;
  for (;;) {
    if (auto k = decoder.next(source, clock)) {
      keys.push_back(*k);
    } else if (auto deadline = decoder.escapeDeadline()) {
      clock = *deadline;  // nothing more is typed: let the ESC's second pass
    } else {
      break;
    }
  }
  return keys;
}

TerminalInput ch(char32_t c) { return TerminalInput::character(c); }

::testing::AssertionResult isChar(const Key& k, char c) {
  if (k.kind == Key::Kind::Char && k.ch == c) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "kind " << static_cast<int>(k.kind) << " ch " << int(k.ch) << " scan "
                                       << k.scanCode << ", wanted character " << int(c);
}

TEST(KeyDecoder, ABrokenByteIsDroppedAloneAndTheLettersAroundItStay) {
  // The terminal's bytes one by one: a byte that is no UTF-8, a lead byte cut short and
  // an overlong form give nothing, and no letter after them is lost; a whole character
  // beyond ASCII is the PC set's byte, or the mark of a character outside the set.
  struct Case {
    std::string bytes;
    std::string keys;
  };
  const Case cases[] = {
      {"A\xff"
       "B",
       "AB"},
      {"A\xc3"
       "B",
       "AB"},
      {"A\xe2\x82"
       "B",
       "AB"},
      {"\xc3\xa9"
       "B\x80"
       "C",
       "\x82"
       "BC"},
      {"\xf0\x9f\x98\x80"
       "Y",
       std::string(1, Key::kNotInCharacterSet) + "Y"},
      {"\xc3\xab\xc3"
       "\xa7",
       "\x89\x87"},
      {"\xc0\xaf"
       "\xed\xa0\x80"
       "Z",
       "Z"},
      {"\xfe\xfe\xfe"
       "N\r",
       "N\r"},
  };
  for (const Case& c : cases) {
    std::deque<TerminalInput> inputs;
    for (const char b : c.bytes) inputs.push_back(ch(static_cast<unsigned char>(b)));
    std::string got;
    for (const Key& k : decodeAll(inputs)) got += k.ch;
    EXPECT_EQ(got, c.keys) << "bytes " << ::testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, EscapeThenDigitIsAFunctionKey) {
  const char digits[] = "1234567890";
  for (int n = 1; n <= 10; ++n) {
    const auto keys = decodeAll({ch(27), ch(static_cast<char32_t>(digits[n - 1]))});
    ASSERT_EQ(keys.size(), 1u) << n;
    EXPECT_EQ(keys[0].keyCode(), kF1 + n - 1) << "ESC " << digits[n - 1];
  }
}

TEST(KeyDecoder, EscapeTypedAloneWaitsASecondForADigitTypedByHand) {
  std::deque<TerminalInput> typed;
  Typed keyboard{typed};
  KeyDecoder decoder;
  const auto source = keyboard.source();
  keyboard.inputs.push_back(ch(27));
  EXPECT_FALSE(decoder.next(source, 10.0));  // nothing follows yet
  ASSERT_TRUE(decoder.escapeDeadline());
  EXPECT_DOUBLE_EQ(*decoder.escapeDeadline(), 11.0);
  EXPECT_FALSE(decoder.next(source, 10.5));
  keyboard.inputs.push_back(ch('3'));
  const auto key = decoder.next(source, 10.7);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->keyCode(), kF3);
  EXPECT_FALSE(decoder.escapeDeadline());

  // Past the second, the ESC is an ESC and the digit only a digit.
  keyboard.inputs.push_back(ch(27));
  EXPECT_FALSE(decoder.next(source, 20.0));
  const auto esc = decoder.next(source, 21.0);
  ASSERT_TRUE(esc);
  EXPECT_TRUE(isChar(*esc, 27));
}

TEST(KeyDecoder, EscapeAloneOrBeforeAnotherKeyStaysAnEscape) {
  auto keys = decodeAll({ch(27)});
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_TRUE(isChar(keys[0], 27));

  // The key after the ESC is not lost, and is delivered after it.
  keys = decodeAll({ch(27), ch(U'y'), ch(U'2')});
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_TRUE(isChar(keys[0], 27));
  EXPECT_TRUE(isChar(keys[1], 'y'));
  EXPECT_TRUE(isChar(keys[2], '2'));

  keys = decodeAll({ch(27), TerminalInput::of(NamedKey::F3)});
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_TRUE(isChar(keys[0], 27));
  EXPECT_EQ(keys[1].keyCode(), 61);

  // Two escapes then a digit: the first is an ESC, the second starts F-key 4.
  keys = decodeAll({ch(27), ch(27), ch(U'4')});
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_TRUE(isChar(keys[0], 27));
  EXPECT_EQ(keys[1].keyCode(), 62);
}

TEST(KeyDecoder, UnusableInputIsSkippedNotDelivered) {
  const auto keys = decodeAll({TerminalInput::of(NamedKey::Other), ch(0x9B), ch(U'n'), ch(0)});
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_TRUE(isChar(keys[0], 'n'));
  // A digit without an ESC before it is only a digit.
  const auto digit = decodeAll({ch(U'1')});
  ASSERT_EQ(digit.size(), 1u);
  EXPECT_TRUE(isChar(digit[0], '1'));
}

TEST(KeyDecoder, ExtraSequencesCoverTheTerminalsThatDisagree) {
  std::set<std::string> seen;
  for (const ExtraSequence& s : extraSequences()) {
    const std::string bytes = s.bytes;
    EXPECT_EQ(bytes.front(), '\033') << bytes.substr(1);
    EXPECT_TRUE(seen.insert(bytes).second) << "twice: " << bytes.substr(1);
    EXPECT_TRUE(keyFromNamed(s.key).has_value()) << bytes.substr(1);
  }
  const auto keyOf = [](const std::string& bytes) -> int {
    for (const ExtraSequence& s : extraSequences()) {
      if (bytes == s.bytes) return keyFromNamed(s.key)->keyCode();
    }
    return -1;
  };
  EXPECT_EQ(keyOf("\033[11~"), 59);  // rxvt, PuTTY F1
  EXPECT_EQ(keyOf("\033[15~"), 63);  // rxvt, PuTTY F5
  EXPECT_EQ(keyOf("\033OP"), 59);    // xterm, VTE, tmux F1
  EXPECT_EQ(keyOf("\033[[A"), 59);   // Linux console F1
  EXPECT_EQ(keyOf("\033[[E"), 63);   // Linux console F5
  EXPECT_EQ(keyOf("\033[21~"), 68);  // F10
  EXPECT_EQ(keyOf("\033[7~"), 71);   // rxvt Home
}

}  // namespace
}  // namespace estatium
