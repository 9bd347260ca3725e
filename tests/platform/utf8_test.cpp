// SPDX-License-Identifier: MIT
// Reading UTF-8: one reader for whole text and for bytes that arrive one at a time.
#include "platform/shared/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/shared/cp437.h"

namespace estatium {
namespace {

struct ReadCase {
  std::string bytes;
  std::u32string characters;
};

const ReadCase kReadCases[] = {
    // Whole characters of every length, at the edges of each length.
    {"A\x7f", U"A\x7f"},
    {"\xc2\x80\xdf\xbf", U"\u0080\u07ff"},
    {"\xe0\xa0\x80\xef\xbf\xbf", U"\u0800\uffff"},
    {"\xed\x9f\xbf\xee\x80\x80", U"\ud7ff\ue000"},  // either side of the surrogates
    {"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", U"\U00010000\U0010ffff"},
    {"Zo\xc3\xab \xe2\x95\x90", U"Zo\u00eb \u2550"},
    // A byte that begins no character is dropped alone.
    {"A\xff"
     "B",
     U"AB"},
    {"\xfe\xfe\xfe"
     "N",
     U"N"},
    {"\x80"
     "C\xbf",
     U"C"},
    {"\xf5\x80\x80\x80"
     "D",
     U"D"},
    // A lead byte cut short is dropped; the byte that cut it starts afresh.
    {"A\xc3"
     "B",
     U"AB"},
    {"A\xe2\x82"
     "B",
     U"AB"},
    {"\xc3\xc3\xa9", U"\u00e9"},
    {"\xf0\x9f\x98"
     "\xe2\x94\x80",
     U"\u2500"},
    {"A\xf0\x9f\x98", U"A"},  // by the end of the text
    // Overlong forms, surrogates and what lies beyond U+10FFFF are dropped whole.
    {"\xc0\xaf"
     "Z",
     U"Z"},
    {"\xc1\xbf"
     "Z",
     U"Z"},
    {"\xe0\x9f\xbf"
     "Z",
     U"Z"},
    {"\xf0\x8f\xbf\xbf"
     "Z",
     U"Z"},
    {"\xed\xa0\x80"
     "Z\xed\xbf\xbf",
     U"Z"},
    {"\xf4\x90\x80\x80"
     "Z",
     U"Z"},
    {"", U""},
};

TEST(Utf8, WholeTextKeepsTheCharactersAndDropsWhatIsMalformed) {
  for (const ReadCase& c : kReadCases) {
    EXPECT_EQ(decodeUtf8(c.bytes), c.characters) << ::testing::PrintToString(c.bytes);
  }
}

TEST(Utf8, BytesOneAtATimeAreReadAsTheWholeText) {
  for (const ReadCase& c : kReadCases) {
    Utf8Decoder decoder;
    std::u32string got;
    for (const char b : c.bytes) {
      if (const auto ch = decoder.feed(static_cast<unsigned char>(b))) got.push_back(*ch);
    }
    EXPECT_EQ(got, c.characters) << ::testing::PrintToString(c.bytes);
  }
}

// Where each step leaves off decides how many runs were dropped, which a reader that
// marks them (the screen's '?') counts.
TEST(Utf8, AStepMovesPastWhatItRead) {
  struct Case {
    std::string bytes;
    std::optional<char32_t> ch;
    std::size_t end;
  };
  const Case cases[] = {
      {"a", U'a', 1},
      {"\xc3\xa9!", U'\u00e9', 2},
      {"\xe2\x95\x90!", U'\u2550', 3},
      {"\xf0\x9f\x98\x80!", U'\U0001f600', 4},
      {"\xff\x80", std::nullopt, 1},  // no character begins: that byte alone
      {"\x80\x80", std::nullopt, 1},
      {"\xe2\x95"
       "A",
       std::nullopt, 2},  // cut short: up to the byte that cut it
      {"\xe2\xc3\xa9", std::nullopt, 1},
      {"\xf0\x9f\x98", std::nullopt, 3},   // cut short by the end
      {"\xe0\x81\x81!", std::nullopt, 3},  // overlong: the whole form
      {"\xed\xa0\x80!", std::nullopt, 3},  // a surrogate: the whole form
      {"\xf4\x90\x80\x80!", std::nullopt, 4},
  };
  for (const Case& c : cases) {
    std::size_t i = 0;
    EXPECT_EQ(decodeUtf8(c.bytes, i), c.ch) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(i, c.end) << ::testing::PrintToString(c.bytes);
  }
}

TEST(Utf8, WrittenCharactersReadBack) {
  for (const char32_t ch : {U'\u0001', U'~', U'\u0080', U'\u07ff', U'\u0800', U'\ud7ff', U'\ue000', U'\uffff',
                            U'\U00010000', U'\U0010ffff'}) {
    EXPECT_EQ(decodeUtf8(utf8(ch)), std::u32string(1, ch)) << static_cast<unsigned>(ch);
  }
}

// A name as the saved game stores it: one byte of the PC's set a character, the mark for
// a character the set lacks and for each run of malformed bytes.
TEST(Utf8, TextAsThePcsBytesMarksEachRunTheReaderDrops) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"Zo\xc3\xab", "Zo\x89"},
      {"\xc3\x87\xe2\x96\x91", "\x80\xb0"},
      {"Zo\xe2\x82\xac", "Zo?"},  // the euro sign is not in the set
      {"A\xff"
       "B",
       "A?B"},
      {"A\xc3", "A?"},
      {"\xc3\xa9\x80", "\x82?"},
      {"\xed\xa0\x80", "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437FromUtf8(c.text, '?'), c.bytes) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace estatium
