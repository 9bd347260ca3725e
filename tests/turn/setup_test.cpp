// The title and help screens, the setup questions with their refusals, the seed, and
// dealing the properties.
#include <gtest/gtest.h>

#include <set>

#include "core/group_codes.h"
#include "turn/setup.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::TestGame;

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

TEST_F(Setup, TitleTextsStandWhereTheyBelong) {
  std::vector<Screen> shown;
  keys.onPresent = [&](const Screen& s) { shown.push_back(s); };
  showTitleScreen(g);
  ASSERT_GE(shown.size(), 1u);
  const Screen& title = shown.front();  // handed over as the pause begins
  std::string row9;
  for (int c = 32; c < 32 + 15; ++c) row9 += static_cast<char>(title.at(9, c).ch);
  EXPECT_EQ(row9, "E S T A T I U M");
  EXPECT_TRUE(title.at(9, 32).blink);
  EXPECT_EQ(title.at(9, 32).fg, 15);
  EXPECT_EQ(static_cast<char>(title.at(11, 38).ch), 'b');
  EXPECT_EQ(title.at(11, 38).fg, 12);
  EXPECT_EQ(title.at(13, 30).fg, 14);
  EXPECT_EQ(title.at(15, 26).fg, 14);
  EXPECT_EQ(title.at(17, 26).fg, 9);
  EXPECT_EQ(title.at(18, 34).fg, 9);
}

TEST_F(Setup, HelpScreenLinesFollowOneAnother) {
  t.con.setColor(10, 0);
  showHelpScreen(g);
  EXPECT_EQ(t.text(1, 35, 10), " ESTATIUM ");
  EXPECT_EQ(t.line(3), "    Up to 4 people can play. The rules are the same as the board estatium game.");
  EXPECT_EQ(t.line(8), "     <F1> - Next Player.  This can be used to look forward at the other");
  EXPECT_EQ(t.line(15), "            houses at any time during the game to aquire cash.");
  EXPECT_EQ(t.line(22), "             the winner is.");
  EXPECT_EQ(t.fg(3, 5, 1), "A");
  EXPECT_EQ(t.con.cursorRow(), 24);
}

TEST_F(Setup, ColourQuestionTakesOnlyASingleUpperCaseLetter) {
  keys.typeLine("y");
  keys.typeLine("Yes");
  keys.typeLine("N");
  keys.typeLine("Y");  // continuation
  EXPECT_TRUE(askSetupQuestions(g));
  EXPECT_EQ(g.colorAnswer, "N");
  EXPECT_EQ(beeps(), 2u);
}

TEST_F(Setup, ContinuationQuestionJudgesTheFirstUpperCaseCharacter) {
  keys.typeLine("Y");
  keys.typeLine("yes");  // refused: lower case
  keys.typeLine("");     // refused: empty
  keys.typeLine("Yes");
  EXPECT_TRUE(askSetupQuestions(g));
  EXPECT_EQ(beeps(), 2u);
  EXPECT_EQ(g.playerCount, 0);
  EXPECT_EQ(g.distributeDeeds, 0);
}

TEST_F(Setup, PlayerCountOutOfRangeOrFractionalGoesBackToTheColourQuestion) {
  for (const char* count : {"0", "5", "2.5", "-1"}) {
    keys.typeLine("Y");
    keys.typeLine("N");
    keys.typeLine(count);
  }
  keys.typeLine("Y");
  keys.typeLine("N");
  keys.typeLine("1");
  keys.typeLine("AL");
  keys.typeLine("N");
  keys.typeLine("N");
  EXPECT_FALSE(askSetupQuestions(g));
  EXPECT_EQ(beeps(), 4u);
  EXPECT_EQ(g.playerCount, 1);
}

TEST_F(Setup, APlayerCountThatIsNotANumberIsAskedAgainByTheLineInput) {
  keys.typeLine("Y");
  keys.typeLine("N");
  keys.typeLine("two");
  keys.typeLine("2");
  keys.typeLine("A");
  keys.typeLine("B");
  keys.typeLine("");
  keys.typeLine("");
  EXPECT_FALSE(askSetupQuestions(g));
  EXPECT_EQ(g.playerCount, 2);
  EXPECT_EQ(beeps(), 0u);
}

TEST_F(Setup, NamesAreCutOrPaddedToFiveCharacters) {
  keys.typeLine("Y");
  keys.typeLine("N");
  keys.typeLine("3");
  keys.typeLine("JONATHAN");
  keys.typeLine("AL");
  keys.typeLine("");
  keys.typeLine("no");
  keys.typeLine("no");
  EXPECT_FALSE(askSetupQuestions(g));
  EXPECT_EQ(g.player[1].playerName, "JONAT");
  EXPECT_EQ(g.player[2].playerName, "AL   ");
  EXPECT_EQ(g.player[3].playerName, "     ");
  EXPECT_EQ(g.playerCount, 3);
  EXPECT_EQ(g.distributeDeeds, 0);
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

TEST_F(Setup, TheComputerJoinsOnYesInEitherCaseAndDealingIsAskedLast) {
  keys.typeLine("Y");
  keys.typeLine("N");
  keys.typeLine("1");
  keys.typeLine("AL");
  keys.typeLine("yes");
  keys.typeLine("y");
  EXPECT_FALSE(askSetupQuestions(g));
  EXPECT_EQ(g.playerCount, 2);
  EXPECT_EQ(g.player[2].playerName, "PC");
  EXPECT_EQ(g.distributeDeeds, 1);
}

TEST_F(Setup, FourHumansAndTheComputerMakeFive) {
  keys.typeLine("Y");
  keys.typeLine("N");
  keys.typeLine("4");
  for (const char* n : {"A", "B", "C", "D"}) keys.typeLine(n);
  keys.typeLine("Y");
  keys.typeLine("N");
  EXPECT_FALSE(askSetupQuestions(g));
  EXPECT_EQ(g.playerCount, 5);
  EXPECT_EQ(g.player[5].playerName, "PC");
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
  t.g.soundOn = 0;
  dealProperties(t.g);
  for (int p = 1; p <= c.players; ++p) updateGroupCodesFor(t.g, p);

  std::set<float> seen;
  for (int p = 1; p <= c.players; ++p) {
    const Player& pl = t.g.player[p];
    EXPECT_EQ(pl.deedCount, c.counts[static_cast<std::size_t>(p - 1)]) << "player " << p;
    EXPECT_EQ(pl.cash, 1500);
    for (int k = 1; k <= pl.deedCount; ++k) {
      const float sq = pl.deeds[k];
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
    for (float m = s.groupNext; m != sq; m = t.g.square[m].groupNext) {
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
