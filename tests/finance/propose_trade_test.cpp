// SPDX-License-Identifier: MIT
// The computer's trade proposal after its landing: when it asks and whom it trades with.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "finance/computer_trade.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::ScreenLog;
using testing::TestGame;

constexpr double kProposalPause = 3 * 1800 * kPauseStepSeconds;

// The computer has just landed.
class ProposeTrade : public ::testing::Test {
 protected:
  explicit ProposeTrade(std::vector<std::string> names = {"AL", "BO", "PC"})
      : t(std::move(names)), pc(t.g.playerCount) {
    t.g.soundOn = false;
    t.g.player[pc].cash = 300;
  }

  void give(int p, std::initializer_list<int> squares) {
    for (int sq : squares) t.give(p, sq);
  }
  // Eight deeds: READING and PENNSYLVANIA RAILROAD and six streets of six groups.
  void poorlyGrouped() { give(pc, {1, 5, 6, 11, 15, 16, 21, 26}); }

  // Runs the proposal with the draw r for it, on exactly the answers typed.
  void propose(float r, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) t.backend.typeLine(l);
    t.backend.scriptRandom(r);
    t.g.currentPlayer = pc;
    proposeTrade(t.g, t.g.currentPlayer);
    t.g.con.flush();  // what the building that follows shows first
    EXPECT_EQ(t.backend.keysLeft(), 0u);
    EXPECT_EQ(t.backend.drawsLeft(), 0u);
  }

  bool asked() const { return log.showed(22, "HOW ABOUT A TRADE..."); }

  TestGame t;
  int pc;
  ScreenLog log{t.backend};
};

// --- When the computer asks -------------------------------------------------------------

struct Holding {
  const char* what;
  std::vector<int> squares;
  std::vector<int> mortgaged;
  float r;
  bool asks;
};

void PrintTo(const Holding& h, std::ostream* os) { *os << h.what; }

class ProposeWhen : public ProposeTrade, public ::testing::WithParamInterface<Holding> {};

TEST_P(ProposeWhen, PoorlyGroupedDeedsAndALowDrawMakeItAsk) {
  const Holding& h = GetParam();
  for (int sq : h.squares) t.give(pc, sq);
  for (int sq : h.mortgaged) t.g.square[sq].squareCode = pc + 20;

  propose(h.r, h.asks ? std::vector<std::string>{"N"} : std::vector<std::string>{});

  EXPECT_EQ(asked(), h.asks) << h.what;
  EXPECT_EQ(t.g.player[pc].deedCount, static_cast<int>(h.squares.size()));
}

const std::vector<int> kTwoRailroads = {1, 5, 6, 11, 15, 16, 21, 26};

INSTANTIATE_TEST_SUITE_P(
    Holdings, ProposeWhen,
    ::testing::Values(Holding{"0 of 6 streets grouped, r 0.25", kTwoRailroads, {}, 0.25f, true},
                      Holding{"0 of 6 streets grouped, r above 0.25", kTwoRailroads, {}, 0.2501f, false},
                      Holding{"7 deeds", {1, 5, 6, 11, 15, 16, 21}, {}, 0, false},
                      Holding{"7 of 8 mortgaged: 7/6", kTwoRailroads, {1, 5, 6, 11, 15, 16, 21}, 0, false},
                      // Mortgaged railroads count as grouped but not as streets.
                      Holding{"3/4 exactly", {5, 15, 25, 35, 1, 6, 11, 16}, {5, 15, 25}, 0, true},
                      Holding{"4/4", {5, 15, 25, 35, 1, 6, 11, 16}, {5, 15, 25, 35}, 0, false},
                      // Whole groups: blue and cyan are 5 of 8 streets; with magenta all 8.
                      Holding{"5/8 in whole groups", {1, 3, 6, 8, 9, 11, 16, 21}, {}, 0, true},
                      Holding{"8/8 in whole groups", {1, 3, 6, 8, 9, 11, 13, 14}, {}, 0, false}));

TEST_F(ProposeTrade, PausesBeforeItAsks) {
  poorlyGrouped();
  propose(0, {"N"});
  EXPECT_DOUBLE_EQ(log.firstShown(22, "HOW ABOUT A TRADE...").value_or(-1), kProposalPause);
}

TEST_F(ProposeTrade, OtherAnswersBeepAndAskAgain) {
  poorlyGrouped();
  propose(0, {"maybe", "", "n"});
  EXPECT_EQ(t.beeps(), 2u);
  EXPECT_FALSE(log.showed(17, "WHO AM I TRADING WITH..."));
}

// --- Whom it trades with ------------------------------------------------------------------

TEST_F(ProposeTrade, AShortNameIsFoundOnlyWithItsTrailingBlanks) {
  poorlyGrouped();
  // "AL" and "AL " are shorter than the four characters compared; "PC" names the computer
  // itself, which does not trade with itself. AL then buys MEDITERANEAN AVENUE for $60.
  propose(0, {"y", "AL", "AL ", "PC", "AL  ", "1", "N", "0", "60"});

  EXPECT_TRUE(log.showed(18, "WHO......"));
  EXPECT_TRUE(log.showed(17, "WHAT PROPERTY OF MINE WOULD"));
  EXPECT_EQ(t.g.square[1].squareCode, 1);
  EXPECT_EQ(t.g.player[1].cash, 1440);
}

TEST_F(ProposeTrade, TheLaterOfTwoMatchingSlotsIsTaken) {
  t.g.player[2].playerName = "ALAN ";
  t.g.player[1].playerName = "ALANA";
  poorlyGrouped();
  propose(0, {"Y", "ALAN", "1", "N", "0", "60"});  // MEDITERANEAN AVENUE for $60
  EXPECT_EQ(t.g.square[1].squareCode, 2);
  EXPECT_EQ(t.g.player[2].cash, 1440);
  EXPECT_EQ(t.g.player[1].cash, 1500);
}

TEST_F(ProposeTrade, WhoBlanksTheQuestionAndAsksAgain) {
  poorlyGrouped();
  t.backend.typeLine("Y");
  t.backend.typeLine("NOBODY");
  t.backend.scriptRandom(0);
  t.g.currentPlayer = pc;
  EXPECT_THROW(proposeTrade(t.g, t.g.currentPlayer), ScriptExhausted);
  EXPECT_EQ(t.line(17), "WHO AM I TRADING WITH...");
  EXPECT_EQ(t.line(18), "WHO......");
}

TEST_F(ProposeTrade, AnEmptyNameIsChickenAndTheBuildingFollowsWithoutAPause) {
  poorlyGrouped();
  propose(0, {"Y", ""});

  const double chicken = log.firstShown(18, "CHICKEN....").value_or(-1);
  EXPECT_DOUBLE_EQ(chicken, kProposalPause);
  // Nothing pauses after it: the building follows at once.
  EXPECT_DOUBLE_EQ(t.backend.now(), chicken);
  EXPECT_EQ(t.g.player[pc].deedCount, 8);
}

TEST_F(ProposeTrade, ADealMadeOnItsProposal) {
  poorlyGrouped();
  give(2, {3});
  // BO asks for MEDITERANEAN AVENUE and gives BALTIC AVENUE: both 60.
  propose(0, {"Y", "BO  ", "1", "N", "1"});

  EXPECT_EQ(t.g.square[1].squareCode, 2);
  EXPECT_EQ(t.g.square[3].squareCode, pc);
  EXPECT_EQ(t.g.currentPlayer, pc);
}

class ProposeInSlotTwo : public ProposeTrade {
 protected:
  ProposeInSlotTwo() : ProposeTrade({"AL", "PC"}) {}
};

TEST_F(ProposeInSlotTwo, TradesWithPlayerOneWithoutAsking) {
  poorlyGrouped();
  propose(0, {"Y", "1", "N", "0", "60"});  // AL buys MEDITERANEAN AVENUE for $60
  EXPECT_FALSE(log.showed(17, "WHO AM I TRADING WITH..."));
  EXPECT_TRUE(log.showed(17, "WHAT PROPERTY OF MINE WOULD"));
  EXPECT_EQ(t.g.square[1].squareCode, 1);
  EXPECT_EQ(t.g.player[1].cash, 1440);
}

// --- A game of computers only ------------------------------------------------------------

constexpr double kDeclinePause = 3 * 1800 * kPauseStepSeconds;

class ProposeAmongComputers : public ProposeTrade {
 protected:
  ProposeAmongComputers() : ProposeTrade({"PC1", "PC2", "PC"}) {}
};

// Nobody is at the keyboard: the question is declined by itself after its pause, the "N"
// shown as if typed, and the building follows; no key is waited for.
TEST_F(ProposeAmongComputers, TheQuestionIsDeclinedByItselfAfterItsPause) {
  poorlyGrouped();
  propose(0, {});

  EXPECT_DOUBLE_EQ(log.firstShown(22, "HOW ABOUT A TRADE...").value_or(-1), kProposalPause);
  EXPECT_DOUBLE_EQ(log.firstShown(22, "HOW ABOUT A TRADE...N").value_or(-1), kProposalPause + kDeclinePause);
  EXPECT_EQ(t.beeps(), 0u);
  EXPECT_EQ(t.g.player[pc].deedCount, 8);
}

// One person among the computers is enough for the question to wait for him.
TEST_F(ProposeTrade, WithAPersonInTheGameTheQuestionWaits) {
  t.g.player[1].playerName = "PC1  ";
  poorlyGrouped();
  t.backend.scriptRandom(0);
  t.g.currentPlayer = pc;
  EXPECT_THROW(proposeTrade(t.g, t.g.currentPlayer), ScriptExhausted);
  EXPECT_EQ(t.line(22), "HOW ABOUT A TRADE...");
}

}  // namespace
}  // namespace estatium
