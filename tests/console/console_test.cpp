// SPDX-License-Identifier: MIT
// The console services: number templates, bare numbers, wrapping and scrolling, colours
// and blinking, line input, and the speaker's timing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include "console/console.h"
#include "console/number_format.h"

#include "platform/headless/headless_backend.h"

namespace estatium {
namespace {

struct UsingCase {
  const char* tmpl;
  double value;
  const char* expected;
};

void PrintTo(const UsingCase& c, std::ostream* os) { *os << '"' << c.tmpl << "\" with " << c.value; }

class PrintUsingTest : public ::testing::TestWithParam<UsingCase> {};

TEST_P(PrintUsingTest, FillsTheFieldAsTheTemplateSays) {
  const UsingCase& c = GetParam();
  EXPECT_EQ(formatUsing(c.tmpl, c.value), c.expected) << c.tmpl << " with " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Templates, PrintUsingTest,
    ::testing::Values(UsingCase{"$###", 1000, "$%1000"},  // too wide: the number whole behind "%"
                      UsingCase{"###", -12, "-12"},       // the minus takes one place
                      UsingCase{"##", 2.5, " 3"},         // halves away from zero
                      UsingCase{"##", -2.5, "-3"}, UsingCase{"#", -3, "%-3"}, UsingCase{"##", 0.4, " 0"},
                      UsingCase{"##", -0.4, " 0"}, UsingCase{"$#######", 1500, "$   1500"},
                      UsingCase{"$#######", -25, "$    -25"}, UsingCase{"$####", 192.5, "$ 193"},
                      UsingCase{"$####", 123.4, "$ 123"},
                      UsingCase{"I NOW HAVE $####### and;", 17.5, "I NOW HAVE $     18 and;"},
                      UsingCase{"with # houses", 3, "with 3 houses"}, UsingCase{"RENT $##", 2, "RENT $ 2"},
                      UsingCase{"no field", 5, "no field"},
                      // Too wide by far: the number behind "%" keeps to 13 characters,
                      // taking the exponent form of a bare number beyond.
                      UsingCase{"$#######", 10000199, "$%10000199"}, UsingCase{"#", -999999995904.0, "%-999999995904"},
                      UsingCase{"#", 9999999827968.0, "%9999999827968"}, UsingCase{"#", -9999999827968.0, "%-1E+13"},
                      UsingCase{"#", -99999998430674944.0, "%-1E+17"},
                      UsingCase{" you now have $####### and;", 1e30, " you now have $%1E+30 and;"},
                      UsingCase{"#", -3.4e38, "%-3.4E+38"}));

struct NumberCase {
  double value;
  const char* expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.value; }

class PrintNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PrintNumberTest, SignDigitsAndOneBlank) { EXPECT_EQ(formatNumber(GetParam().value), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Numbers, PrintNumberTest,
                         ::testing::Values(NumberCase{1500, " 1500 "}, NumberCase{-25, "-25 "}, NumberCase{0.5, " .5 "},
                                           NumberCase{-0.5, "-.5 "}, NumberCase{0, " 0 "}, NumberCase{82.5, " 82.5 "},
                                           NumberCase{1376.6f, " 1376.6 "}, NumberCase{1234567, " 1234567 "},
                                           NumberCase{123.4f, " 123.4 "}, NumberCase{1, " 1 "}));

TEST(ValueOf, TakesTheNumberAtTheStartOfTheText) {
  EXPECT_EQ(valueOf(""), 0);
  EXPECT_EQ(valueOf("abc"), 0);
  EXPECT_EQ(valueOf("  12abc"), 12);
  EXPECT_EQ(valueOf("-3"), -3);
  EXPECT_FLOAT_EQ(valueOf("2.5"), 2.5f);
  EXPECT_FLOAT_EQ(valueOf(".5"), 0.5f);
  EXPECT_EQ(valueOf("7:05"), 7);
  EXPECT_EQ(valueOf("1E5"), 1);  // no exponent in a typed property number
  EXPECT_TRUE(std::isfinite(valueOf(std::string(400, '9'))));
}

TEST(ParseNumberAnswer, AcceptsOnlyAWholeNumber) {
  EXPECT_EQ(parseNumberAnswer(""), 0.0f);
  EXPECT_EQ(parseNumberAnswer(" 3 "), 3.0f);
  EXPECT_EQ(parseNumberAnswer("-2.5"), -2.5f);
  EXPECT_EQ(parseNumberAnswer("1E3"), 1000.0f);
  EXPECT_FALSE(parseNumberAnswer("abc"));
  EXPECT_FALSE(parseNumberAnswer("3x"));
  EXPECT_FALSE(parseNumberAnswer("1E99"));  // beyond single precision
  EXPECT_FALSE(parseNumberAnswer("."));
}

struct ConsoleTest : ::testing::Test {
  HeadlessBackend backend;
  Console con{backend};
  std::string row(int r) {
    con.flush();
    return backend.text(r);
  }
};

TEST_F(ConsoleTest, TextWrapsAfterColumn80) {
  con.locate(3, 75);
  con.printText("ABCDEFGH", false);
  EXPECT_EQ(row(3).substr(74), "ABCDEF");
  EXPECT_EQ(row(4).substr(0, 2), "GH");
  EXPECT_EQ(con.cursorRow(), 4);
  EXPECT_EQ(con.cursorCol(), 3);
}

TEST_F(ConsoleTest, ANewLineOnRow24ScrollsRows1To24AndLeavesRow25) {
  con.locate(1, 1);
  con.printText("top", false);
  con.locate(2, 1);
  con.printText("second", false);
  con.locate(25, 1);
  con.printText("menu", false);
  con.locate(24, 1);
  con.printText("last");
  EXPECT_EQ(row(1).substr(0, 6), "second");
  EXPECT_EQ(row(23).substr(0, 4), "last");
  EXPECT_EQ(row(24).substr(0, 4), "    ");
  EXPECT_EQ(row(25).substr(0, 4), "menu");
  EXPECT_EQ(con.cursorRow(), 24);
}

TEST_F(ConsoleTest, ANewLineOnRow25ScrollsToo) {
  con.locate(1, 1);
  con.printText("top", false);
  con.locate(25, 1);
  con.printText("menu");
  EXPECT_EQ(row(1).substr(0, 3), "   ");
  EXPECT_EQ(row(25).substr(0, 4), "menu");
  EXPECT_EQ(con.cursorRow(), 24);
  EXPECT_EQ(con.cursorCol(), 1);
}

TEST_F(ConsoleTest, BlinkFlagBlinksUntilBlinkingIsDisabledThenGivesABrightBackground) {
  con.setColor(16, 1);
  con.locate(1, 1);
  con.printText("X", false);
  con.flush();
  EXPECT_TRUE(backend.shown().at(1, 1).blink);
  EXPECT_EQ(backend.shown().at(1, 1).bg, 1);
  con.disableBlink();
  con.setColor(16, 9);
  con.printText("Y", false);
  con.setColor(0, 9);  // without the flag only the dark half of the background shows
  con.printText("Z", false);
  con.flush();
  EXPECT_FALSE(backend.shown().at(1, 1).blink);
  EXPECT_EQ(backend.shown().at(1, 1).bg, 9);
  EXPECT_EQ(backend.shown().at(1, 2).bg, 9);
  EXPECT_EQ(backend.shown().at(1, 2).fg, 0);
  EXPECT_EQ(backend.shown().at(1, 3).bg, 1);
}

TEST_F(ConsoleTest, ClearScreenUsesTheCurrentBackground) {
  con.setColor(7, 4);
  con.clearScreen();
  con.flush();
  EXPECT_EQ(backend.shown().at(25, 80).bg, 4);
  EXPECT_EQ(con.cursorRow(), 1);
}

TEST_F(ConsoleTest, InputLineEchoesCorrectsAndDropsLeadingBlanks) {
  backend.pressChars("  AX");
  backend.pressChar('\b');
  backend.typeLine("L ");
  con.locate(23, 1);
  EXPECT_EQ(con.inputLine("Name", true), "AL ");
  EXPECT_EQ(row(23).substr(0, 11), "Name?   AL ");
  EXPECT_EQ(con.cursorRow(), 24);
}

TEST_F(ConsoleTest, EscapeWipesWhatHasBeenTypedAcrossAWrappedRow) {
  con.locate(7, 78);
  backend.pressChars("ABCDE");
  backend.pressKey(Key::character('\x1b'));
  backend.typeLine("OK");
  EXPECT_EQ(con.inputLine("", false), "OK");
  EXPECT_EQ(row(7).substr(77), "OK ");
  EXPECT_EQ(row(8).substr(0, 3), "   ");
}

TEST_F(ConsoleTest, InputLineRefusesACommaAndALeadingQuote) {
  backend.typeLine("A,B");
  backend.typeLine("\"Q");
  backend.typeLine("OK");
  con.locate(10, 1);
  EXPECT_EQ(con.inputLine("Q", true), "OK");
  EXPECT_EQ(row(11).substr(0, 16), "?Redo from start");
  EXPECT_EQ(row(13).substr(0, 16), "?Redo from start");
}

// Only printable characters are taken, and only as far as the answer edge: every key
// beyond it beeps. By default an answer reaches column 79 and never wraps.
TEST_F(ConsoleTest, InputLineTakesOnlyPrintableCharactersUpToTheAnswerEdge) {
  for (const int edge : {38, 0}) {
    HeadlessBackend keys;
    Console c{keys};
    if (edge != 0) c.setAnswerEdge(edge);
    keys.pressKey(Key::character('\x1b'));
    keys.pressKey(Key::character('\x07'));
    keys.pressFunction(3);
    keys.pressChars(std::string(300, 'x'));
    keys.pressChar('\r');
    c.locate(17, 5);
    const std::string answer = c.inputLine("", false);
    const std::size_t taken = edge != 0 ? 34 : 75;
    EXPECT_EQ(answer, std::string(taken, 'x')) << edge;
    std::size_t beeps = 0;
    for (const ToneRecord& t : keys.tones) beeps += t.beep ? 1 : 0;
    EXPECT_EQ(beeps, 300 - taken) << edge;
    c.flush();
    EXPECT_EQ(keys.text(17), std::string(4, ' ') + std::string(taken, 'x') + std::string(76 - taken, ' ')) << edge;
    EXPECT_EQ(keys.text(18), std::string(80, ' ')) << edge;
  }
}

// A question asked again over its earlier answer blanks that answer up to the edge, in
// the colours in force, and leaves the rest of the row alone.
TEST_F(ConsoleTest, InputLineBlanksAnEarlierAnswerUpToTheEdge) {
  con.setAnswerEdge(38);
  con.locate(18, 1);
  con.printText(std::string(45, '5'), false);
  backend.typeLine("2");
  con.locate(18, 1);
  EXPECT_EQ(con.inputLine("YOU LIKE..", false), "2");
  EXPECT_EQ(row(18), "YOU LIKE..2" + std::string(27, ' ') + std::string(7, '5') + std::string(35, ' '));
}

TEST_F(ConsoleTest, LettersOfThePcsSetAreTakenAndOthersRefusedWithABeep) {
  backend.pressChars("Zo€ë");  // the euro sign is not in the set
  backend.pressChars("ñx");
  backend.pressChar('\b');  // takes back the x, then the ñ, each one character
  backend.pressChar('\b');
  backend.typeLine("Ç░");
  con.locate(4, 1);
  EXPECT_EQ(con.inputLine("", false), "ZoëÇ░");
  EXPECT_EQ(backend.text(4).substr(0, 12), "ZoëÇ░   ");
  const Screen& s = backend.shown();
  EXPECT_EQ(s.at(4, 3).ch, U'ë');
  EXPECT_EQ(s.at(4, 4).ch, U'Ç');
  EXPECT_EQ(s.at(4, 6).ch, U' ');
  ASSERT_EQ(backend.tones.size(), 1u);
  EXPECT_TRUE(backend.tones[0].beep);
}

// A scripted line cut in the middle of a character (as the whole-game players cut their
// answers after the first byte) types what is left of it as a character outside the set.
TEST_F(ConsoleTest, WhatIsLeftOfACharacterCutShortIsRefusedWithABeep) {
  struct Case {
    std::string typed;
    std::string answer;
    std::size_t beeps;
  };
  const Case cases[] = {
      {"\xa9"
       "A",
       "A", 1},  // the rest of an \u00e9 after its first byte
      {"\xa1"
       "B\xd9",
       "B", 2},  // of a \u0661, and a lead byte left at the end
      {"\xe2\x82"
       "C",
       "C", 1},  // the two first bytes of a \u20ac
      {"D\xc3\xa9", "D\xc3\xa9", 0},
  };
  for (const Case& c : cases) {
    backend.tones.clear();
    backend.typeLine(c.typed);
    con.locate(4, 1);
    EXPECT_EQ(con.inputLine("", false), c.answer) << ::testing::PrintToString(c.typed);
    EXPECT_EQ(backend.tones.size(), c.beeps) << ::testing::PrintToString(c.typed);
  }
}

TEST_F(ConsoleTest, TheAnswerEdgeCountsCharactersNotBytes) {
  // Two bytes each in UTF-8, one cell each on the screen: the row holds 79 of them.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "é";
  backend.typeLine(many);
  con.locate(1, 1);
  std::string want;
  for (int i = 0; i < kScreenCols - 1; ++i) want += "é";
  EXPECT_EQ(con.inputLine("", false), want);
  EXPECT_EQ(backend.tones.size(), 300u - (kScreenCols - 1));
}

TEST_F(ConsoleTest, InputNumberRedoesUntilANumberComes) {
  backend.typeLine("two");
  backend.typeLine("2,5");
  backend.typeLine("3");
  con.locate(5, 1);
  EXPECT_EQ(con.inputNumber("How many", true), 3.0f);
  EXPECT_EQ(row(6).substr(0, 16), "?Redo from start");
}

TEST_F(ConsoleTest, ForegroundTonesWaitForTheOneBefore) {
  con.tone(500, 2);
  con.tone(600, 2);
  ASSERT_EQ(backend.tones.size(), 2u);
  EXPECT_NEAR(backend.tones[1].start, 2 / 18.2, 1e-9);
  EXPECT_NEAR(backend.tones[1].ticks(), 2, 1e-9);
}

TEST_F(ConsoleTest, BackgroundTonesQueueUpTo256AndReturnAtOnce) {
  con.backgroundSound();
  for (int i = 0; i < 256; ++i) con.tone(400 + i, 1);
  EXPECT_EQ(backend.now(), 0);
  con.tone(700, 1);  // the queue is full: wait for the first to end
  EXPECT_NEAR(backend.now(), 1 / 18.2, 1e-9);
}

TEST_F(ConsoleTest, BeepIs800HzForFourTicks) {
  con.beep();
  ASSERT_EQ(backend.tones.size(), 1u);
  EXPECT_TRUE(backend.tones[0].beep);
  EXPECT_EQ(backend.tones[0].hz, 800);
  EXPECT_NEAR(backend.tones[0].ticks(), 4, 1e-9);
}

TEST_F(ConsoleTest, ControlCharactersNeverReachTheScreen) {
  con.locate(1, 1);
  con.printText("A\x1b[2JB", false);
  con.flush();
  EXPECT_EQ(backend.shown().at(1, 2).ch, U'?');
}

// Text is read as every other reader of UTF-8 reads it: what the reader drops shows as
// one '?' a run, and the letters after it keep their columns.
TEST_F(ConsoleTest, MalformedTextShowsOneQuestionMarkForEachRunDropped) {
  struct Case {
    std::string text;
    std::u32string shown;
  };
  const Case cases[] = {
      {"A\xff"
       "B",
       U"A?B"},  // a byte that begins no character
      {"A\xc3"
       "B",
       U"A?B"},  // a lead byte cut short
      {"\xe2\x94"
       "\xe2\x94\x80",
       U"?\u2500"},          // cut short by the next character's lead
      {"A\xe2\x94", U"A?"},  // cut short by the end of the text
      {"\xc0\xaf"
       "Z",
       U"??Z"},  // an overlong '/': neither byte begins one
      {"\xe0\x81\x81"
       "Z",
       U"?Z"},  // an overlong 'A' of three bytes
      {"\xed\xa0\x80"
       "Z",
       U"?Z"},  // a surrogate alone
      {"\xf4\x90\x80\x80"
       "Z",
       U"?Z"},  // beyond U+10FFFF
      {"\xe2\x95\x90\xc3\xa9", U"\u2550\u00e9"},
  };
  for (const Case& c : cases) {
    con.locate(1, 1);
    con.printText(c.text + "|", false);
    con.flush();
    std::u32string shown;
    for (int col = 1; col <= kScreenCols && backend.shown().at(1, col).ch != U'|'; ++col)
      shown.push_back(backend.shown().at(1, col).ch);
    EXPECT_EQ(shown, c.shown) << ::testing::PrintToString(c.text);
  }
}

TEST_F(ConsoleTest, FunctionKeysAreReportedOnlyOnceSwitchedOn) {
  backend.pressFunction(1);
  EXPECT_TRUE(con.readKey().empty());
  con.enableFunctionKeys();
  backend.pressFunction(10);
  const Key k = con.readKey();
  EXPECT_TRUE(k.isExtended());
  EXPECT_EQ(k.keyCode(), 68);
}

}  // namespace
}  // namespace estatium
