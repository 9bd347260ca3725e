// SPDX-License-Identifier: MIT
// The title and help screens, the setup questions with their refusals, the seed, and
// dealing the properties. The title and help screens are golden screens in
// tests/turn/golden/ (ESTATIUM_UPDATE_GOLDEN=1 writes them anew).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/group_codes.h"
#include "tests/display/golden_screen.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_game.h"
#include "turn/setup.h"

namespace estatium {
namespace {

using testing::TestGame;

const std::filesystem::path kGoldenDir = testing::goldenDirBeside(__FILE__);

struct Setup : ::testing::Test {
  TestGame t;
  Game& g = t.g;
  HeadlessBackend& keys = t.backend;
  std::size_t beeps() const { return t.beeps(); }
};

TEST_F(Setup, TitleScreenBlinksInWhiteThenBlinkingIsSwitchedOffAndTheScreenTurnsGreen) {
  // Capture the title as the player sees it, just before the long pause ends.
  showTitleScreen(g);
  EXPECT_TRUE(t.con.blinkDisabled());
  EXPECT_NEAR(keys.now(), 15000 * kPauseStepSeconds, 1e-9);  // about four seconds
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(g.player[p].playerName, "     ");
  // The screen was cleared in light green on black.
  t.con.printText("x", false);
  EXPECT_EQ(t.fg(1, 1, 1), "A");
  EXPECT_EQ(t.line(9), "");
}

TEST_F(Setup, TheTitleScreenDuringItsPause) {
  std::vector<Screen> shown;
  keys.onPresent = [&](const Screen& s) { shown.push_back(s); };
  showTitleScreen(g);
  ASSERT_GE(shown.size(), 1u);
  // Handed over as the pause begins: the screen the players look at.
  testing::expectGolden(
      kGoldenDir, "title",
      testing::screenRegion(shown.front(), "The title screen during its pause", testing::kWholeScreen));
}

TEST_F(Setup, TheTitleSpeaksOfTheTerminalWindowOrBrowserItIsShownIn) {
  struct Case {
    Surface surface;
    const char* address;
  };
  for (const Case c : {Case{Surface::Terminal, "For every modern terminal"},
                       Case{Surface::Window, "In a window of its own"}, Case{Surface::Browser, "In any web browser"}}) {
    SCOPED_TRACE(c.address);
    TestGame shown;
    shown.backend.shownIn = c.surface;
    Screen first;
    shown.backend.onPresent = [&](const Screen& s) {
      if (first.at(9, 32).ch == U' ') first = s;
    };
    showTitleScreen(shown.g);
    std::string row;
    for (int col = 1; col <= 80; ++col) row += static_cast<char>(first.at(17, col).ch);
    EXPECT_EQ(testing::trimmed(row), std::string(25, ' ') + c.address);
    EXPECT_EQ(first.at(17, 26).fg, 9);
  }
}

TEST_F(Setup, TheHelpScreen) {
  showTitleScreen(g);  // which leaves light green on black, as the help screen is printed
  showHelpScreen(g);
  EXPECT_EQ(t.con.cursorRow(), 24);
  testing::expectGolden(kGoldenDir, "help",
                        testing::screenRegion(t, "The help screen after the title", testing::kWholeScreen));
}

// The setup questions: the lines typed and the game they give. Refused answers beep, and
// a player count that is refused goes back to the colour question.
struct SetupCase {
  const char* what;
  std::vector<std::string> typed;
  bool resumed;
  const char* colour;
  int players;
  std::vector<std::string> names;  // slots 1.. as kept
  bool deal;
  std::size_t beeps;
};

const SetupCase kSetup[] = {
    {"the colour answer is one upper-case letter", {"y", "Yes", "N", "Y"}, true, "N", 0, {}, 0, 2},
    {"the continuation is judged by its first upper-case character", {"Y", "yes", "", "Yes"}, true, "Y", 0, {}, 0, 2},
    {"a count out of range or with a fraction goes back to the colour question",
     {"Y", "N", "0", "Y", "N", "5", "Y", "N", "2.5", "Y", "N", "-1", "Y", "N", "1", "AL", "N", "N"},
     false,
     "Y",
     1,
     {"AL   "},
     0,
     4},
    {"a count that is not a number is asked again by the line input, without a beep",
     {"Y", "N", "two", "2", "A", "B", "", ""},
     false,
     "Y",
     2,
     {"A    ", "B    "},
     0,
     0},
    {"names are cut or padded to five characters",
     {"Y", "N", "3", "JONATHAN", "AL", "", "no", "no"},
     false,
     "Y",
     3,
     {"JONAT", "AL   ", "     "},
     0,
     0},
    {"letters of the PC's set count as one character each; one the set lacks (Ł) is refused "
     "with a beep, and the rest of the name kept",
     {"Y", "N", "3", "Zoë", "Émilie", "Łucja", "no", "no"},
     false,
     "Y",
     3,
     {"Zoë  ", "Émili", "ucja "},
     0,
     1},
    {"the computer joins on a yes in either case, and dealing is asked last",
     {"Y", "N", "1", "AL", "yes", "y"},
     false,
     "Y",
     2,
     {"AL   ", "PC"},
     1,
     0},
    {"four people and the computer make five",
     {"Y", "N", "4", "A", "B", "C", "D", "Y", "N"},
     false,
     "Y",
     5,
     {"A    ", "B    ", "C    ", "D    ", "PC"},
     0,
     0},
    {"no to the computer and to dealing",
     {"N", "N", "2", "AL", "BO", "N", "N"},
     false,
     "N",
     2,
     {"AL   ", "BO   "},
     0,
     0},
};

TEST(SetupQuestions, TheAnswersTypedMakeTheGame) {
  for (const SetupCase& c : kSetup) {
    SCOPED_TRACE(c.what);
    TestGame t;
    for (const std::string& line : c.typed) t.backend.typeLine(line);
    EXPECT_EQ(askSetupQuestions(t.g), c.resumed);
    EXPECT_EQ(t.backend.keysLeft(), 0u) << "answers left over";
    EXPECT_EQ(t.g.colorAnswer, c.colour);
    EXPECT_EQ(t.g.playerCount, c.players);
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(t.g.player[static_cast<int>(i) + 1].playerName, c.names[i]) << "slot " << i + 1;
    }
    EXPECT_EQ(t.g.distributeDeeds, c.deal);
    EXPECT_EQ(t.beeps(), c.beeps);
  }
}

// The answer of a setup question stays in the 60 columns its row was blanked in: a name of
// 40 letters typed behind "Player  1 , please enter your name.. " (37 columns) takes 23
// and beeps for the other 17.
TEST_F(Setup, AnAnswerStaysInsideTheBlankedWidthOfItsRow) {
  testing::ScreenLog log{keys};
  keys.typeLine("Y");
  keys.typeLine("N");
  keys.typeLine("1");
  keys.typeLine(std::string(40, 'Z'));
  keys.typeLine("N");
  keys.typeLine("N");
  EXPECT_FALSE(askSetupQuestions(g));
  EXPECT_EQ(g.player[1].playerName, "ZZZZZ");
  EXPECT_EQ(beeps(), 17u);
  std::size_t most = 0;
  int lastColumn = 0;
  for (const auto& [screen, when] : log.shown) {
    for (int row = 1; row <= 25; ++row) {
      std::size_t zs = 0;
      for (int col = 1; col <= 80; ++col) {
        if (screen.at(row, col).ch != U'Z') continue;
        ++zs;
        lastColumn = std::max(lastColumn, col);
      }
      most = std::max(most, zs);
    }
  }
  EXPECT_EQ(lastColumn, 60);
  EXPECT_EQ(most, 23u);
}

TEST_F(Setup, TheNameQuestionNamesThePlayerWithHisNumber) {
  keys.typeLine("Y");
  keys.typeLine("N");
  keys.typeLine("1");
  keys.pressChars("AL");
  keys.onKeyStarved = [&] {
    // Read row 23 while the name is being typed.
    EXPECT_EQ(t.text(23, 1, 39), "Player  1 , please enter your name.. AL");
    keys.onKeyStarved = nullptr;
    return Key::character('\r');
  };
  EXPECT_THROW(askSetupQuestions(g), ScriptExhausted);
}

TEST_F(Setup, QuestionsAreAskedOnRow23InWhite) {
  keys.pressChars("Q");
  keys.onKeyStarved = [&] {
    EXPECT_EQ(t.text(23, 1, 44), "Are You Playing on a Color Computer (Y-N)? Q");
    EXPECT_EQ(t.fg(23, 1, 1), "F");
    keys.onKeyStarved = nullptr;
    return Key::character('\r');
  };
  EXPECT_THROW(askSetupQuestions(g), ScriptExhausted);
}

TEST(SeedFromClock, IsTheLastDigitOfTheMinutes) {
  EXPECT_EQ(seedFromClock({14, 27, 5}), 7u);
  EXPECT_EQ(seedFromClock({14, 37, 59}), 7u);
  EXPECT_EQ(seedFromClock({0, 0, 0}), 0u);
  EXPECT_EQ(seedFromClock({23, 59, 0}), 9u);
}

struct DealCase {
  int players;
  std::vector<int> counts;
};

class Dealing : public ::testing::TestWithParam<DealCase> {};

TEST_P(Dealing, GivesEveryPropertyOutInTurnAndSortsEachList) {
  const DealCase& c = GetParam();
  std::vector<std::string> names;
  for (int p = 1; p <= c.players; ++p) names.push_back(p == c.players && p > 1 ? "PC" : std::string(1, char('A' + p)));
  TestGame t(names);
  t.backend.useGeneratorWhenScriptEnds(true);
  t.backend.seedRandom(4);
  t.g.soundOn = false;
  dealProperties(t.g);
  for (int p = 1; p <= c.players; ++p) updateGroupCodes(t.g, p);

  std::set<int> seen;
  for (int p = 1; p <= c.players; ++p) {
    const Player& pl = t.g.player[p];
    EXPECT_EQ(pl.deedCount, c.counts[static_cast<std::size_t>(p - 1)]) << "player " << p;
    EXPECT_EQ(pl.cash, 1500);
    for (int k = 1; k <= pl.deedCount; ++k) {
      const int sq = pl.deeds[k];
      EXPECT_GT(t.g.square[sq].squarePrice, 0);
      EXPECT_EQ(ownerOf(t.g.square[sq].squareCode), p);
      if (k > 1) {
        EXPECT_LT(pl.deeds[k - 1], sq);
      }
      seen.insert(sq);
    }
  }
  EXPECT_EQ(seen.size(), 28u);
  // A street is marked exactly when its owner holds its whole group.
  for (int sq = 1; sq <= 40; ++sq) {
    const Square& s = t.g.square[sq];
    if (s.groupNext == 0) continue;
    const int owner = ownerOf(s.squareCode);
    bool whole = true;
    for (int m = s.groupNext; m != sq; m = t.g.square[m].groupNext) {
      whole = whole && ownerOf(t.g.square[m].squareCode) == owner;
    }
    EXPECT_EQ(isWholeGroup(s.squareCode), whole) << "square " << sq;
  }
}

INSTANTIATE_TEST_SUITE_P(OneToFivePlayers, Dealing,
                         ::testing::Values(DealCase{1, {28}}, DealCase{2, {14, 14}}, DealCase{3, {10, 9, 9}},
                                           DealCase{4, {7, 7, 7, 7}}, DealCase{5, {6, 6, 6, 5, 5}}));

TEST(DealingDraws, TheJthFreePropertyGoesToTheNextPlayerInSlotK) {
  TestGame t({"A", "B"});
  // r = 0 always takes the first free property; a draw just below 1 takes the last.
  t.backend.scriptRandom({0.0f, 0.9999f});
  t.backend.useGeneratorWhenScriptEnds(true);
  dealProperties(t.g);
  EXPECT_EQ(t.g.player[1].deeds[1], 1);   // MEDITERANEAN AVENUE
  EXPECT_EQ(t.g.player[2].deeds[1], 39);  // BOARDWALK
  EXPECT_EQ(t.backend.drawsTaken(), 28);
}

TEST(DealingDraws, TheSameSeedDealsTheSame) {
  TestGame a({"A", "PC"}), b({"A", "PC"});
  for (TestGame* t : {&a, &b}) {
    t->backend.useGeneratorWhenScriptEnds(true);
    t->backend.seedRandom(seedFromClock({14, 27 + (t == &b ? 10 : 0), 5}));
    dealProperties(t->g);
  }
  for (int k = 1; k <= 14; ++k) EXPECT_EQ(a.g.player[1].deeds[k], b.g.player[1].deeds[k]);
}

}  // namespace
}  // namespace estatium
