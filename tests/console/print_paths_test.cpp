// SPDX-License-Identifier: MIT
// The three ways of printing: a run of one character (printRun), a row of characters
// (printRuns) and UTF-8 text (printText) leave the same screen, cursor and print counts for
// the same characters, whatever the screen showed before, the colours, the blink state
// and where the cursor stood.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "console/console.h"
#include "platform/headless/headless_backend.h"
#include "platform/shared/utf8.h"

namespace estatium {
namespace {

// Few characters, so that the screen already shows many of those printed: a blank, ASCII,
// box lines and letters beyond ASCII, characters of four UTF-8 bytes, and controls that
// show as '?'.
constexpr std::array<char32_t, 12> kAlphabet = {U' ',      U'-',      U'A',          U'?',    U'\u2500', U'\u2502',
                                                U'\u00e9', U'\u20ac', U'\U0001F600', U'\x01', U'\x7f',   U'\x9b'};
// Few colours too; 16 and beyond carry the blink flag.
constexpr std::array<int, 7> kForegrounds = {0, 7, 7, 15, 23, 31, 6};
constexpr std::array<int, 5> kBackgrounds = {0, 0, 1, 4, 15};

template <class T, std::size_t N>
T pick(std::mt19937& rng, const std::array<T, N>& from) {
  return from[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

int between(std::mt19937& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

// One print and the console it is made on.
struct Trial {
  unsigned seed = 0;  // of the screen before
  int row = 1, col = 1;
  int fg = 7, bg = 0;
  std::u32string text;
  bool newline = false;
  bool sameRunBefore = false;  // the screen shows the text already where it is printed

  std::string describe() const {
    std::ostringstream out;
    out << "screen seed " << seed << ", at " << row << "," << col << ", colours " << fg << "/" << bg << ", "
        << text.size() << " characters from U+" << std::hex << (text.empty() ? 0u : unsigned(text[0])) << std::dec
        << (newline ? ", with a new line" : "") << (sameRunBefore ? ", shown before" : "");
    return out.str();
  }
};

std::string utf8Of(std::u32string_view text) {
  std::string out;
  for (const char32_t ch : text) out += utf8(ch);
  return out;
}

// The console as the trial finds it: prints at random places in random colours, a screen
// that may have scrolled, blinking perhaps disabled; then the trial's text once before
// where it will be printed, when the trial says so.
void prepare(Console& con, const Trial& t) {
  std::mt19937 rng(t.seed);
  if (between(rng, 0, 3) == 0) con.disableBlink();
  for (int prints = between(rng, 0, 40); prints > 0; --prints) {
    con.setColor(pick(rng, kForegrounds), pick(rng, kBackgrounds));
    con.locate(between(rng, 1, kScreenRows), between(rng, 1, kScreenCols));
    std::u32string text(static_cast<std::size_t>(between(rng, 0, 120)), pick(rng, kAlphabet));
    if (between(rng, 0, 1) == 0) {
      for (char32_t& ch : text) ch = pick(rng, kAlphabet);
    }
    con.printText(utf8Of(text), between(rng, 0, 4) == 0);
  }
  if (between(rng, 0, 5) == 0) con.disableBlink();
  con.setColor(t.fg, t.bg);
  if (t.sameRunBefore) {
    con.locate(t.row, t.col);
    con.printText(utf8Of(t.text), false);
  }
  con.locate(t.row, t.col);
}

Trial drawTrial(std::mt19937& rng, bool oneCharacter) {
  Trial t;
  t.seed = static_cast<unsigned>(rng());
  t.row = between(rng, 1, kScreenRows);
  t.col = between(rng, 1, kScreenCols);
  t.fg = pick(rng, kForegrounds);
  t.bg = pick(rng, kBackgrounds);
  // Up to three rows and more, so that runs wrap and scroll.
  const int length = between(rng, 0, 3) == 0 ? between(rng, 0, 4) : between(rng, 0, 260);
  t.text.assign(static_cast<std::size_t>(length), pick(rng, kAlphabet));
  if (!oneCharacter) {
    for (char32_t& ch : t.text) ch = pick(rng, kAlphabet);
  }
  t.newline = between(rng, 0, 2) == 0;
  t.sameRunBefore = between(rng, 0, 2) == 0;
  return t;
}

// What a print left: the screen, the cursor and what the prints counted.
struct After {
  Screen screen;
  PrintStats stats;
};

template <class Print>
After printed(const Trial& t, Print print) {
  HeadlessBackend backend;
  Console con(backend);
  prepare(con, t);
  const PrintStats before = con.printStats();
  print(con);
  PrintStats stats = con.printStats();
  stats.prints -= before.prints;
  stats.cells -= before.cells;
  stats.shownAlready -= before.shownAlready;
  stats.written -= before.written;
  return {con.screen(), stats};
}

void expectSame(const After& a, const After& b, const char* paths, const Trial& t) {
  SCOPED_TRACE(std::string(paths) + ": " + t.describe());
  EXPECT_EQ(a.screen.cursorRow, b.screen.cursorRow);
  EXPECT_EQ(a.screen.cursorCol, b.screen.cursorCol);
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      const Cell& x = a.screen.at(r, c);
      const Cell& y = b.screen.at(r, c);
      if (x == y) continue;
      ADD_FAILURE() << "cell " << r << "," << c << ": U+" << std::hex << unsigned(x.ch) << " " << int(x.fg) << "/"
                    << int(x.bg) << (x.blink ? " blinking" : "") << " against U+" << unsigned(y.ch) << " " << int(y.fg)
                    << "/" << int(y.bg) << (y.blink ? " blinking" : "");
      return;
    }
  }
  EXPECT_EQ(a.stats.prints, b.stats.prints);
  EXPECT_EQ(a.stats.cells, b.stats.cells);
  EXPECT_EQ(a.stats.shownAlready, b.stats.shownAlready);
  EXPECT_EQ(a.stats.written, b.stats.written);
}

constexpr int kTrials = 3000;

TEST(PrintPaths, ARunOfOneCharacterPrintsAsTheSameRowAndTheSameText) {
  std::mt19937 rng(24);
  for (int i = 0; i < kTrials && !::testing::Test::HasFailure(); ++i) {
    const Trial t = drawTrial(rng, true);
    const char32_t ch = t.text.empty() ? pick(rng, kAlphabet) : t.text[0];
    const auto count = static_cast<int>(t.text.size());
    const After run = printed(t, [&](Console& con) { con.printRun(ch, count, t.newline); });
    const After runs = printed(t, [&](Console& con) { con.printRuns(t.text, t.newline); });
    const After text = printed(t, [&](Console& con) { con.printText(utf8Of(t.text), t.newline); });
    expectSame(run, text, "printRun against printText", t);
    expectSame(runs, text, "printRuns against printText", t);
  }
}

TEST(PrintPaths, ARowOfCharactersPrintsAsTheSameText) {
  std::mt19937 rng(2024);
  for (int i = 0; i < kTrials && !::testing::Test::HasFailure(); ++i) {
    const Trial t = drawTrial(rng, false);
    const After runs = printed(t, [&](Console& con) { con.printRuns(t.text, t.newline); });
    const After text = printed(t, [&](Console& con) { con.printText(utf8Of(t.text), t.newline); });
    expectSame(runs, text, "printRuns against printText", t);
  }
}

// A run of no characters, or fewer than none, prints nothing and moves nothing.
TEST(PrintPaths, ARunOfNoneLeavesTheScreenAndTheCursor) {
  for (const int count : {0, -1, -80}) {
    for (const bool newline : {false, true}) {
      Trial t;
      t.seed = 7;
      t.row = 24;
      t.col = 80;
      const After run = printed(t, [&](Console& con) { con.printRun(U'x', count, newline); });
      const After text = printed(t, [&](Console& con) { con.printText("", newline); });
      expectSame(run, text, "printRun of none against printText of nothing", t);
    }
  }
}

}  // namespace
}  // namespace estatium
