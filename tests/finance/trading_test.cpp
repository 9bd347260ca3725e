// SPDX-License-Identifier: MIT
// F5: finding the partner by the beginning of his name, handing properties over one by
// one, the cash both ways, every refusal, and the computer answering for itself.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "finance/trading.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::ScreenLog;
using testing::TestGame;

class Trading : public ::testing::Test {
 protected:
  explicit Trading(std::vector<std::string> names = {"AL", "JOHN", "JANE"}) : t(std::move(names)) {
    t.g.soundOn = false;
  }

  void typeLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) t.backend.typeLine(l);
  }
  void trade(const std::vector<std::string>& lines) {
    typeLines(lines);
    tradeProperties(t.g, t.g.currentPlayer);
    EXPECT_EQ(t.backend.keysLeft(), 0u);
  }

  std::vector<int> deeds(int p) const {
    std::vector<int> d;
    for (int i = 1; i <= t.g.player[p].deedCount; ++i) d.push_back(t.g.player[p].deeds[i]);
    return d;
  }
  void expectMessageAreaBlank() {
    for (int row = 17; row <= 23; ++row) EXPECT_EQ(t.text(row, 1, 38), std::string(38, ' ')) << row;
  }

  TestGame t;
  ScreenLog log{t.backend};
};

// --- Finding the partner --------------------------------------------------------------

struct NameCase {
  const char* typed;
  const char* partner;  // the name shown at "TO ...", or nullptr when nobody matches
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class TradingNames : public Trading, public ::testing::WithParamInterface<NameCase> {};

TEST_P(TradingNames, TheBeginningOfAStoredNameFindsThePartner) {
  const NameCase& c = GetParam();
  if (c.partner != nullptr) {
    trade({c.typed, "0", "0", ""});
    EXPECT_TRUE(log.showed(19, std::string("TO ") + c.partner + "..."));
  } else {
    trade({c.typed});
    EXPECT_TRUE(log.showed(18, "I CAN'T FIND A PLAYER WITH THAT NAME!!"));
    EXPECT_EQ(t.backend.now(), 0);  // cleared at once, without a pause
    EXPECT_FALSE(log.showed(18, "ENTER THE PROPERTY YOU ARE TRADING"));
  }
  expectMessageAreaBlank();
}

INSTANTIATE_TEST_SUITE_P(Names, TradingNames,
                         ::testing::Values(NameCase{"J", "JANE "},  // both match: the later slot wins
                                           NameCase{"JO", "JOHN "}, NameCase{"JOHN", "JOHN "},
                                           NameCase{"JOHN ", "JOHN "},  // with its trailing blank
                                           NameCase{"JANE", "JANE "},
                                           NameCase{"JOHNNY", nullptr},  // longer than the stored name
                                           NameCase{"JOHN  ", nullptr},  // six characters
                                           NameCase{"john", nullptr},    // case counts
                                           NameCase{"X", nullptr}));

TEST_F(Trading, NamingYourselfIsRefusedAtOnceWithoutAPause) {
  const double before = t.backend.now();
  trade({"AL"});
  EXPECT_TRUE(log.showed(18, "YOU CAN'T TRADE WITH YOURSELF!!"));
  EXPECT_EQ(t.backend.now(), before);
  expectMessageAreaBlank();
}

TEST_F(Trading, EmptyNameEndsTheCommand) {
  trade({""});
  EXPECT_TRUE(log.showed(17, "TRADE WITH WHO..."));
  expectMessageAreaBlank();
  EXPECT_EQ(t.g.currentPlayer, 1);
}

// --- Properties ------------------------------------------------------------------------

TEST_F(Trading, PropertiesMoveOneByOneAndThenCashBothWays) {
  t.give(1, 1);
  t.give(1, 3);  // the blue group, marked whole
  t.give(1, 39);
  t.give(2, 37);
  t.g.soundOn = true;  // the tone sweeps let the messages reach the screen

  // BOARDWALK to JOHN, then MEDITERANEAN AVENUE, then 100 dollars; then JOHN pays 40 back.
  trade({"JO", "3", "1", "0", "100", "JOHN", "0", "-40", ""});

  EXPECT_EQ(deeds(1), (std::vector<int>{3}));
  EXPECT_EQ(deeds(2), (std::vector<int>{1, 37, 39}));
  EXPECT_EQ(t.g.square[3].squareCode, 1);  // the rest of the group lost its mark
  EXPECT_EQ(t.g.square[1].squareCode, 2);
  EXPECT_EQ(t.g.square[37].squareCode, 12);  // JOHN now holds the dark blue group whole
  EXPECT_EQ(t.g.square[39].squareCode, 12);
  EXPECT_EQ(t.g.player[1].cash, 1500 - 100 + 40);
  EXPECT_EQ(t.g.player[2].cash, 1500 + 100 - 40);
  EXPECT_EQ(t.g.player[3].cash, 1500);

  EXPECT_TRUE(log.showed(18, "ENTER THE PROPERTY YOU ARE TRADING"));
  EXPECT_TRUE(log.showed(19, "TO JOHN ...3"));
  EXPECT_TRUE(log.showed(20, "BOARDWALK TRADED TO JOHN "));
  EXPECT_TRUE(log.showed(20, "MEDITERANEAN AVENUE TRADED TO JOHN "));
  EXPECT_TRUE(log.showed(20, "ENTER ANY CASH TRADED TO JOHN ..100"));
  // The trader's panel is on screen at the end.
  EXPECT_EQ(t.text(1, 40, 33), "AL   , you now have $   1440 and;");
  EXPECT_EQ(t.text(2, 40, 26), " 1██████BALTIC AVENUE█████");
  expectMessageAreaBlank();
}

TEST_F(Trading, AMortgagedPropertyStaysMortgagedWithItsNewOwner) {
  t.give(1, 5);
  t.g.square[5].squareCode = 21;
  trade({"JANE", "1", "0", "0", ""});
  EXPECT_EQ(t.g.square[5].squareCode, 23);
  EXPECT_EQ(deeds(3), (std::vector<int>{5}));
  EXPECT_EQ(t.g.player[1].deedCount, 0);
}

TEST_F(Trading, ALotWithoutHousesLeavesItsGroupWhileTheHousesStay) {
  t.give(1, 6);
  t.give(1, 8);
  t.give(1, 9);
  t.g.square[8].buildings = 2;
  trade({"JANE", "1", "0", "0", ""});
  EXPECT_EQ(deeds(3), (std::vector<int>{6}));
  EXPECT_EQ(t.g.square[8].buildings, 2);
  EXPECT_EQ(t.g.square[8].squareCode, 1);  // no longer a whole group
  EXPECT_EQ(t.g.square[9].squareCode, 1);
}

TEST_F(Trading, ZeroGoesToTheCashAndZeroCashChangesNothing) {
  t.give(1, 1);
  trade({"JANE", "0", "0", ""});
  EXPECT_TRUE(log.showed(20, "ENTER ANY CASH TRADED TO JANE ..0"));
  EXPECT_EQ(deeds(1), (std::vector<int>{1}));
  EXPECT_EQ(t.g.player[1].cash, 1500);
  EXPECT_EQ(t.g.player[3].cash, 1500);
}

TEST_F(Trading, AFractionalNumberRoundsToTheNearestLine) {
  t.give(1, 1);
  t.give(1, 3);
  trade({"JANE", "1.5", "0", "0", ""});
  EXPECT_EQ(deeds(3), (std::vector<int>{3}));
}

struct PropertyRefusal {
  const char* typed;
  const char* message;
};

void PrintTo(const PropertyRefusal& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class TradingRefusal : public Trading, public ::testing::WithParamInterface<PropertyRefusal> {};

// The message stands at row 20 and the area is cleared at once; nothing moves.
TEST_P(TradingRefusal, EndsTheCommandAtOnce) {
  t.give(1, 1);
  t.give(1, 3);
  t.g.square[3].buildings = 1;
  const double before = t.backend.now();

  trade({"JANE", GetParam().typed});

  EXPECT_TRUE(log.showed(20, GetParam().message));
  EXPECT_EQ(t.backend.now(), before);
  expectMessageAreaBlank();
  EXPECT_EQ(deeds(1), (std::vector<int>{1, 3}));
  EXPECT_EQ(t.g.player[3].deedCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Refusals, TradingRefusal,
                         ::testing::Values(PropertyRefusal{"2", "YOU CAN'T TRADE IMPROVED PROPERTY"},
                                           PropertyRefusal{"3", "YOU CAN'T TRADE WHAT TO DON'T HAVE!!"},
                                           PropertyRefusal{"2.6", "YOU CAN'T TRADE WHAT TO DON'T HAVE!!"},
                                           PropertyRefusal{"0.4", "YOU CAN'T TRADE WHAT TO DON'T HAVE!!"},
                                           PropertyRefusal{"-1", "YOU CAN'T TRADE WHAT TO DON'T HAVE!!"},
                                           PropertyRefusal{"3E-5", "YOU CAN'T TRADE WHAT TO DON'T HAVE!!"},
                                           PropertyRefusal{"999999999999999999999999999",
                                                           "YOU CAN'T TRADE WHAT TO DON'T HAVE!!"}));

// --- Cash ------------------------------------------------------------------------------

TEST_F(Trading, CashIsReadAsANumberAndMayLeaveEitherSideInDebt) {
  // "1.5E3" is a number; "lots" is asked again by the console.
  trade({"JANE", "0", "lots", "1.5E3", "JANE", "0", "-4000", ""});
  EXPECT_EQ(t.g.player[1].cash, 1500 - 1500 + 4000);
  EXPECT_EQ(t.g.player[3].cash, 1500 + 1500 - 4000);
}

// Cash that would carry either side out of the range of money (-999999 to 9999999) is
// asked again; the ends of the range are taken.
struct RangeCase {
  const char* typed;
  Money trader, partner;  // cash before
  bool taken;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.typed; }

class TradingCashRange : public Trading, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(TradingCashRange, CashThatWouldLeaveTheRangeIsAskedAgain) {
  const RangeCase& c = GetParam();
  t.g.player[1].cash = c.trader;
  t.g.player[3].cash = c.partner;
  // A refused cash is asked again and answered 0; then "TRADE WITH WHO..." is left empty.
  if (c.taken) {
    trade({"JANE", "0", c.typed, ""});
  } else {
    trade({"JANE", "0", c.typed, "", ""});
  }
  const Money v = std::stof(c.typed);
  EXPECT_EQ(t.g.player[1].cash, c.taken ? c.trader - v : c.trader);
  EXPECT_EQ(t.g.player[3].cash, c.taken ? c.partner + v : c.partner);
  EXPECT_EQ(log.showed(21, "?Redo from start"), !c.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Range, TradingCashRange,
    ::testing::Values(RangeCase{"1E30", 1500, 1500, false}, RangeCase{"3E38", -3e38f, 1500, false},
                      RangeCase{"1000", 1500, 9998999, true}, RangeCase{"1001", 1500, 9998999, false},
                      RangeCase{"-1000", 1500, -998999, true}, RangeCase{"-1001", 1500, -998999, false},
                      RangeCase{"1000", -998999, 1500, true}, RangeCase{"1001", -998999, 1500, false},
                      RangeCase{"-1000", 9998999, 1500, true}, RangeCase{"-1001", 9998999, 1500, false},
                      RangeCase{"1E6", 1500, 1500, true}, RangeCase{"-1.1E6", 1500, 1500, false}));

// --- The computer as partner -------------------------------------------------------------

class TradingWithComputer : public Trading {
 protected:
  TradingWithComputer() : Trading({"AL", "PAT", "PC"}) {}
};

TEST_F(TradingWithComputer, ThePLetterFindsTheComputerInTheLastSlot) {
  t.give(3, 1);
  t.give(1, 6);
  // The computer's panel is up while AL asks: MEDITERANEAN AVENUE, then 0 to the offer
  // question and 60 dollars.
  trade({"P", "1", "N", "0", "60"});

  EXPECT_TRUE(log.showed(17, "WHAT PROPERTY OF MINE WOULD"));
  EXPECT_EQ(deeds(1), (std::vector<int>{1, 6}));
  EXPECT_EQ(t.g.player[3].deedCount, 0);
  EXPECT_EQ(t.g.player[1].cash, 1440);
  EXPECT_EQ(t.g.player[3].cash, 1560);
  // The trader is current again and his panel is shown; the area is cleared.
  EXPECT_EQ(t.g.currentPlayer, 1);
  EXPECT_EQ(t.text(1, 40, 20), "AL   , you now have ");
  expectMessageAreaBlank();
}

}  // namespace
}  // namespace estatium
