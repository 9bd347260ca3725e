// SPDX-License-Identifier: MIT
// The computer's side of a trade: the properties asked of it, the human's offer of
// properties and cash, the deal and what changes hands, and every way to no deal.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/holdings.h"
#include "finance/negotiation.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::makeCurrent;
using testing::ScreenLog;
using testing::TestGame;

constexpr int AL = 1;
constexpr int PC = 2;

// AL (1) trades with the computer (2), whose panel is up as the negotiation begins.
class Negotiation : public ::testing::Test {
 protected:
  Negotiation() { t.g.soundOn = false; }

  void give(int p, std::initializer_list<int> squares) {
    for (int sq : squares) t.give(p, sq);
  }
  void negotiate(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) t.backend.typeLine(l);
    makeCurrent(t.g, PC);
    negotiateTrade(t.g, PC, AL);
    EXPECT_EQ(t.backend.keysLeft(), 0u);
    // It is still the computer's turn, its panel is shown again and the area is cleared.
    EXPECT_EQ(t.g.currentPlayer, PC);
    EXPECT_EQ(t.text(1, 40, 12), "I now have $");
    for (int row = 17; row <= 23; ++row) EXPECT_EQ(t.text(row, 1, 38), std::string(38, ' ')) << row;
  }

  std::vector<int> deeds(int p) const {
    std::vector<int> d;
    for (int i = 1; i <= t.g.player[p].deedCount; ++i) d.push_back(t.g.player[p].deeds[i]);
    return d;
  }
  int code(int sq) const { return t.g.square[sq].squareCode; }

  TestGame t{{"AL", "PC"}};
  ScreenLog log{t.backend};
};

// --- Deals --------------------------------------------------------------------------

TEST_F(Negotiation, CashMakesUpForThePropertyAskedForLastOnly) {
  give(PC, {11, 14});  // 140 and 160
  give(AL, {6});       // 100
  negotiate({"1", "Y", "2", "N", "1", "N", "60"});

  EXPECT_TRUE(log.showed(17, "WHAT PROPERTY OF MINE WOULD"));
  EXPECT_TRUE(log.showed(18, "YOU LIKE..2"));
  EXPECT_TRUE(log.showed(20, "ANY MORE.....N"));
  EXPECT_TRUE(log.showed(17, "OK, WHAT PROPERTY WILL YOU GIVE"));
  EXPECT_TRUE(log.showed(18, "ME...1"));
  EXPECT_TRUE(log.showed(19, "I'M NOT SURE..."));
  EXPECT_TRUE(log.showed(20, "WILL YOU GIVE ME ANY MORE PROPERTY..N"));
  EXPECT_TRUE(log.showed(21, "WELL THEN... HOW MUCH CASH...60"));
  EXPECT_TRUE(log.showed(22, "OK..... THAT'S A DEAL...."));
  // 160 is set against 100 + 60, although the two are worth 300 together.
  EXPECT_EQ(deeds(AL), (std::vector<int>{11, 14}));
  EXPECT_EQ(deeds(PC), (std::vector<int>{6}));
  EXPECT_EQ(code(11), AL);
  EXPECT_EQ(code(6), PC);
  EXPECT_EQ(t.g.player[AL].cash, 1440);
  EXPECT_EQ(t.g.player[PC].cash, 1560);
  EXPECT_EQ(t.text(1, 40, 24), "I now have $   1560 and;");
}

TEST_F(Negotiation, EqualValueIsADealAtOnceAndTheTwoChangePlaces) {
  give(PC, {1, 19, 39});
  give(AL, {3, 15, 37});
  negotiate({"2", "N", "2"});  // NEW YORK AVENUE for PENNSYLVANIA RAILROAD, 200 each

  EXPECT_TRUE(log.showed(19, "OK..... THAT'S A DEAL...."));
  EXPECT_FALSE(log.showed(19, "I'M NOT SURE..."));
  EXPECT_EQ(deeds(PC), (std::vector<int>{1, 15, 39}));
  EXPECT_EQ(deeds(AL), (std::vector<int>{3, 19, 37}));
  EXPECT_EQ(code(15), PC);
  EXPECT_EQ(code(19), AL);
  EXPECT_EQ(t.g.player[AL].cash, 1500);
  EXPECT_EQ(t.g.player[PC].cash, 1500);
}

// Every way a property changes hands keeps its mortgage: the properties added to the
// offer, the two that change places, and the other properties asked for.
TEST_F(Negotiation, MortgagesGoWithThePropertiesEveryWay) {
  give(PC, {5, 25});
  give(AL, {12, 15});
  t.g.square[5].squareCode = PC + 20;
  t.g.square[12].squareCode = AL + 20;
  // Both railroads (400); ELECTRIC COMPANY (150) and more; PENNSYLVANIA RAILROAD (200);
  // then 1 dollar: 200 asked for last against 200 + 150 + 1.
  negotiate({"1", "Y", "2", "N", "1", "Y", "2", "N", "1"});

  EXPECT_TRUE(log.showed(22, "OK..... THAT'S A DEAL...."));
  EXPECT_EQ(deeds(PC), (std::vector<int>{12, 15}));
  EXPECT_EQ(deeds(AL), (std::vector<int>{5, 25}));
  EXPECT_EQ(code(12), PC + 20);
  EXPECT_EQ(code(15), PC);
  EXPECT_EQ(code(5), AL + 20);
  EXPECT_EQ(code(25), AL);
  EXPECT_EQ(t.g.player[AL].cash, 1499);
  EXPECT_EQ(t.g.player[PC].cash, 1501);
}

TEST_F(Negotiation, ZeroAtTheFirstOfferGoesStraightToTheCash) {
  give(PC, {11, 14});
  give(AL, {6});
  negotiate({"1", "Y", "2", "N", "0", "160"});

  EXPECT_FALSE(log.showed(19, "I'M NOT SURE..."));
  EXPECT_TRUE(log.showed(21, "WELL THEN... HOW MUCH CASH...160"));
  EXPECT_TRUE(log.showed(22, "OK..... THAT'S A DEAL...."));
  EXPECT_EQ(deeds(AL), (std::vector<int>{6, 11, 14}));
  EXPECT_EQ(t.g.player[PC].deedCount, 0);
  EXPECT_EQ(t.g.player[AL].cash, 1340);
  EXPECT_EQ(t.g.player[PC].cash, 1660);
}

TEST_F(Negotiation, TheHumansPanelIsShownWhileHeOffers) {
  give(PC, {11});
  give(AL, {6});
  t.backend.typeLine("1");
  t.backend.typeLine("N");
  makeCurrent(t.g, PC);
  EXPECT_THROW(negotiateTrade(t.g, PC, AL), ScriptExhausted);  // stops at "ME..."
  EXPECT_EQ(t.text(1, 40, 6), "AL   ,");
  EXPECT_EQ(t.g.currentPlayer, PC);  // it is still the computer's turn
  EXPECT_EQ(t.line(18), "ME...");
}

// --- No deal ------------------------------------------------------------------------

class NegotiationNoDeal : public Negotiation, public ::testing::WithParamInterface<const char*> {};

// The cash refused is gone with the negotiation: the next one, a deal by properties alone,
// moves no cash.
TEST_P(NegotiationNoDeal, NothingChangesHands) {
  give(PC, {11, 14});
  give(AL, {6, 13});
  negotiate({"1", "Y", "2", "N", "1", "N", GetParam()});

  EXPECT_TRUE(log.showed(22, "NO DEAL......."));
  EXPECT_EQ(deeds(PC), (std::vector<int>{11, 14}));
  EXPECT_EQ(deeds(AL), (std::vector<int>{6, 13}));
  EXPECT_EQ(t.g.player[AL].cash, 1500);
  EXPECT_EQ(t.g.player[PC].cash, 1500);

  negotiate({"1", "N", "2"});  // ST. CHARLES PLACE for STATES AVENUE, 140 each
  EXPECT_TRUE(log.showed(19, "OK..... THAT'S A DEAL...."));
  EXPECT_EQ(deeds(PC), (std::vector<int>{13, 14}));
  EXPECT_EQ(deeds(AL), (std::vector<int>{6, 11}));
  EXPECT_EQ(t.g.player[AL].cash, 1500);
  EXPECT_EQ(t.g.player[PC].cash, 1500);
}

INSTANTIATE_TEST_SUITE_P(Cash, NegotiationNoDeal,
                         ::testing::Values("0.5", "", "LOTS", "-100",
                                           "59"));  // 160 > 100 + 59

// Cash that would carry the computer out of the range of money is no deal; up to the end
// of the range it is a deal.
struct RangeCash {
  Money pcCash;
  const char* typed;
  bool deal;
};

void PrintTo(const RangeCash& c, std::ostream* os) { *os << c.pcCash << " + " << c.typed; }

class NegotiationRange : public Negotiation, public ::testing::WithParamInterface<RangeCash> {};

TEST_P(NegotiationRange, CashThatWouldLeaveTheRangeIsNoDeal) {
  const RangeCash& c = GetParam();
  give(PC, {11});
  t.g.player[PC].cash = c.pcCash;
  negotiate({"1", "N", "0", c.typed});

  EXPECT_EQ(log.showed(22, "NO DEAL......."), !c.deal);
  EXPECT_EQ(t.g.player[PC].cash, c.deal ? c.pcCash + std::stof(c.typed) : c.pcCash);
  EXPECT_EQ(t.g.player[AL].cash, c.deal ? 1500 - std::stof(c.typed) : 1500);
  EXPECT_EQ(deeds(PC), c.deal ? std::vector<int>{} : std::vector<int>{11});
}

INSTANTIATE_TEST_SUITE_P(Range, NegotiationRange,
                         ::testing::Values(RangeCash{3e38f, "999999999", false}, RangeCash{9999800, "200", false},
                                           RangeCash{9999800, "199", true}));

// A question asked again over its earlier answer shows only the new one: "YOU LIKE..2",
// never "YOU LIKE..21" with the 1 left from "51".
TEST_F(Negotiation, AQuestionAskedAgainBlanksItsEarlierAnswer) {
  give(PC, {11, 14});
  negotiate({"51", "2", "N", "0", "0"});
  EXPECT_TRUE(log.showed(20, "SURE....."));
  EXPECT_TRUE(log.showed(18, "YOU LIKE..51"));
  EXPECT_FALSE(log.showed(18, "YOU LIKE..21"));
  EXPECT_TRUE(log.showed(18, "YOU LIKE..2" + std::string(27, ' ')));
}

TEST_F(Negotiation, ZeroForThePropertyWantedEndsWithoutATrade) {
  give(PC, {11});
  const double before = t.backend.now();
  negotiate({"5", "0.4", "-1", "9999999999999999999999999999", "0"});

  EXPECT_TRUE(log.showed(20, "SURE....."));
  EXPECT_TRUE(log.showed(20, "CHANGED YOUR MIND   HUH....."));
  EXPECT_DOUBLE_EQ(t.backend.now() - before, 3 * 1200 * kPauseStepSeconds);
  EXPECT_EQ(deeds(PC), (std::vector<int>{11}));
  EXPECT_FALSE(log.showed(17, "OK, WHAT PROPERTY WILL YOU GIVE"));
}

// --- The answers ----------------------------------------------------------------------

struct MoreAnswer {
  const char* typed;
  char taken;  // 'Y', 'N', or '\0' when refused with a beep
};

void PrintTo(const MoreAnswer& a, std::ostream* os) { *os << '"' << a.typed << '"'; }

class NegotiationMore : public Negotiation, public ::testing::WithParamInterface<MoreAnswer> {};

// After "Y" the first property stays in the offer, and the second one makes it enough
// (100 + 100 for 160); after "N" the cash is asked for, and none is no deal.
TEST_P(NegotiationMore, OnlyNOrYIsTakenAfterALowerCaseFirstLetterIsTurned) {
  give(PC, {14});
  give(AL, {6, 8});
  const MoreAnswer& a = GetParam();
  std::vector<std::string> keys = {"1", "N", "1", a.typed};
  if (a.taken == '\0') keys.push_back("N");    // asked again
  keys.push_back(a.taken == 'Y' ? "2" : "0");  // the next property, or no cash
  negotiate(keys);

  EXPECT_EQ(t.beeps(), a.taken == '\0' ? 1u : 0u);
  if (a.taken == 'Y') {
    EXPECT_TRUE(log.showed(19, "OK..... THAT'S A DEAL...."));
    EXPECT_EQ(deeds(PC), (std::vector<int>{6, 8}));
  } else {
    EXPECT_TRUE(log.showed(22, "NO DEAL......."));
    EXPECT_EQ(deeds(PC), (std::vector<int>{14}));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, NegotiationMore,
                         ::testing::Values(MoreAnswer{"NO", '\0'}, MoreAnswer{"no", 'N'}, MoreAnswer{"n", 'N'},
                                           MoreAnswer{"N", 'N'}, MoreAnswer{"Ye", '\0'}, MoreAnswer{"ye", 'Y'},
                                           MoreAnswer{"Y", 'Y'}, MoreAnswer{"", '\0'}));

TEST_F(Negotiation, AnyMoreAsksAgainWithABeepUntilYOrN) {
  give(PC, {11, 14});
  negotiate({"1", "maybe", "", "n", "0", "140"});
  EXPECT_EQ(t.beeps(), 2u);
  EXPECT_TRUE(log.showed(22, "OK..... THAT'S A DEAL...."));
  EXPECT_EQ(deeds(AL), (std::vector<int>{11}));
}

// --- What the computer keeps, and lists that hold each property once -------------------

TEST_F(Negotiation, AStreetOfAWholeGroupIsRefusedAndTheQuestionComesAgain) {
  give(PC, {1, 3, 5});  // the blue group whole, and READING RAILROAD
  negotiate({"1", "3", "N", "0", "200"});

  EXPECT_TRUE(log.showed(20, "I'M KEEPING THAT GROUP....."));
  EXPECT_EQ(deeds(AL), (std::vector<int>{5}));
  EXPECT_EQ(deeds(PC), (std::vector<int>{1, 3}));
  EXPECT_EQ(code(1), PC + 10);
}

TEST_F(Negotiation, APropertyAskedForTwiceIsListedOnce) {
  give(PC, {11, 14});
  negotiate({"1", "Y", "1", "N", "0", "140"});

  EXPECT_EQ(deeds(AL), (std::vector<int>{11}));
  EXPECT_EQ(deeds(PC), (std::vector<int>{14}));
}

// ... and counted once against the offer: 140 offered for it is enough at once.
TEST_F(Negotiation, APropertyAskedForTwiceIsValuedOnce) {
  give(PC, {11, 14});
  give(AL, {13});
  negotiate({"1", "Y", "1", "N", "1"});

  EXPECT_FALSE(log.showed(19, "I'M NOT SURE..."));
  EXPECT_TRUE(log.showed(19, "OK..... THAT'S A DEAL...."));
  EXPECT_EQ(deeds(AL), (std::vector<int>{11}));
  EXPECT_EQ(deeds(PC), (std::vector<int>{13, 14}));
}

TEST_F(Negotiation, APropertyOfferedTwiceIsRefused) {
  give(PC, {14});    // 160
  give(AL, {6, 8});  // 100 each
  negotiate({"1", "N", "1", "Y", "1", "2"});

  EXPECT_TRUE(log.showed(19, "YEAH RIGHT......"));
  EXPECT_TRUE(log.showed(19, "OK..... THAT'S A DEAL...."));
  EXPECT_EQ(deeds(PC), (std::vector<int>{6, 8}));
  EXPECT_EQ(deeds(AL), (std::vector<int>{14}));
}

// Ten properties asked for go on to the offer without "ANY MORE....."; ten offered go on
// to the cash without "WILL YOU GIVE ME ANY MORE PROPERTY..".
TEST_F(Negotiation, EachListHoldsTenAtMost) {
  give(PC, {5, 12, 15, 21, 25, 26, 28, 31, 34, 35, 37});
  give(AL, {1, 3, 6, 8, 9, 11, 13, 14, 16, 18, 19});
  std::vector<std::string> keys;
  for (int k = 1; k <= 10; ++k) {
    keys.push_back(std::to_string(k));
    if (k < 10) keys.push_back("Y");
  }
  for (int k = 1; k <= 10; ++k) {
    keys.push_back(std::to_string(k));
    keys.push_back("Y");
  }
  keys.push_back("11");
  keys.push_back("1");  // SHORT LINE (200), asked for last, against 200 + 1 + 1240
  negotiate(keys);

  EXPECT_EQ(t.beeps(), 0u);
  EXPECT_TRUE(log.showed(22, "OK..... THAT'S A DEAL...."));
  EXPECT_EQ(deeds(AL), (std::vector<int>{5, 12, 15, 21, 25, 26, 28, 31, 34, 35}));
  EXPECT_EQ(deeds(PC), (std::vector<int>{1, 3, 6, 8, 9, 11, 13, 14, 16, 18, 19, 37}));
  EXPECT_EQ(code(1), PC + 10);
  EXPECT_EQ(code(35), AL);
  EXPECT_EQ(code(37), PC);
  EXPECT_EQ(t.g.player[AL].cash, 1499);
}

}  // namespace
}  // namespace estatium
