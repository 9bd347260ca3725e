// SPDX-License-Identifier: MIT
// F2: buying houses and hotels for the streets of a whole colour group.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "building/houses.h"
#include "building/square_in_play.h"
#include "core/group_codes.h"
#include "tests/support/test_game.h"
#include "turn/main_loop.h"
#include "turn/turn.h"

namespace estatium {
namespace {

using testing::TestGame;
using testing::trimmed;

// A human, AL, with the cyan group ORIENTAL (line 1), VERMONT (2) and CONNECTICUT (3);
// a house there costs 50. Every screen handed over is kept, for messages that are
// cleared again before the command ends.
struct Shop {
  struct Snapshot {
    double time;
    std::vector<std::string> rows;  // rows 1 to 25, trailing blanks removed
  };

  TestGame t{{"AL", "PC"}};
  Game& g = t.g;
  Player& al = g.player[1];
  std::vector<Snapshot> shots;

  explicit Shop(std::initializer_list<int> deeds = {6, 8, 9}) {
    g.soundOn = false;
    for (int sq : deeds) t.give(1, sq);
    t.backend.onPresent = [this](const Screen&) {
      Snapshot s{t.backend.now(), {}};
      for (int r = 1; r <= 25; ++r) s.rows.push_back(trimmed(t.backend.text(r)));
      shots.push_back(std::move(s));
    };
  }

  // Types the answers, runs F2 and checks that every answer was read.
  void answer(std::initializer_list<std::string> lines) {
    for (const std::string& l : lines) t.backend.typeLine(l);
    buyHouses(g, g.currentPlayer);
    EXPECT_EQ(t.backend.keysLeft(), 0u) << "the command ended before reading every answer";
  }

  // The first screen on which row holds text, or -1.
  int shotWith(int row, const std::string& text) const {
    for (std::size_t i = 0; i < shots.size(); ++i) {
      if (shots[i].rows[static_cast<std::size_t>(row - 1)] == text) return static_cast<int>(i);
    }
    return -1;
  }
  // How long the screen with that text stayed before the next one was shown.
  double shownFor(int shot) const {
    return shots.at(static_cast<std::size_t>(shot) + 1).time - shots.at(static_cast<std::size_t>(shot)).time;
  }
  double pauseOf(double steps) const { return g.delayFactor * steps * kPauseStepSeconds; }
};

// --- The answer stays in the message area ------------------------------------------------

// 60 keys at "BUY HOUSES, FOR WHICH PROPERTY..": only the six that fit up to column 38 are
// taken and echoed; every key beyond beeps. Nothing reaches the holdings panel or row 18.
TEST(ShopAnswer, KeysBeyondTheMessageAreaBeepAndAreNotTaken) {
  Shop shop;
  shop.answer({"1" + std::string(59, '9'), "0"});
  EXPECT_NE(shop.shotWith(17, "BUY HOUSES, FOR WHICH PROPERTY..199999"), -1);
  std::size_t widest = 0;
  bool row18Touched = false;
  for (const Shop::Snapshot& s : shop.shots) {
    widest = std::max(widest, s.rows[16].size());
    row18Touched = row18Touched || s.rows[17].find('9') != std::string::npos;
  }
  EXPECT_LE(widest, 38u);
  EXPECT_FALSE(row18Touched);
  // 54 keys beyond the area, and the refusal of line 199999, which AL does not have.
  EXPECT_EQ(shop.t.beeps(), 55u);
  EXPECT_EQ(shop.g.square[6].buildings, 0);
}

// --- Purchases ---------------------------------------------------------------------------

struct Purchase {
  int buildingsBefore;
  const char* n;
  int housesLeftBefore;
  int buildingsAfter;
  int housesLeftAfter;
  int hotelsLeftAfter;
  Money paid;
};

class Purchases : public ::testing::TestWithParam<Purchase> {};

TEST_P(Purchases, BookTheBuildingsTheBankStockAndTheCash) {
  const Purchase& c = GetParam();
  Shop s;
  s.g.square[8].buildings = c.buildingsBefore;
  s.g.housesLeft = c.housesLeftBefore;

  s.answer({"2", c.n, ""});  // VERMONT AVENUE, then no more

  EXPECT_EQ(s.g.square[8].buildings, c.buildingsAfter);
  EXPECT_EQ(s.g.housesLeft, c.housesLeftAfter);
  EXPECT_EQ(s.g.hotelsLeft, c.hotelsLeftAfter);
  EXPECT_EQ(s.al.cash, 1500 - c.paid);
  EXPECT_EQ(s.t.beeps(), 0u);
}

INSTANTIATE_TEST_SUITE_P(HousesAndHotels, Purchases,
                         ::testing::Values(
                             // Houses.
                             Purchase{0, "3", 20, 3, 17, 12, 150}, Purchase{1, "1", 20, 2, 19, 12, 50},
                             Purchase{2, "2", 2, 4, 0, 12, 100},
                             // A hotel when the street reaches five: the houses that stood there go back.
                             Purchase{3, "2", 20, 5, 23, 11, 100}, Purchase{4, "1", 20, 5, 24, 11, 50},
                             Purchase{1, "4", 20, 5, 21, 11, 200},
                             // Five at once is a hotel for five house costs, whatever stood there.
                             Purchase{0, "5", 20, 5, 20, 11, 250}, Purchase{2, "5", 20, 5, 22, 11, 250},
                             // A hotel needs no house from the bank.
                             Purchase{3, "2", 0, 5, 3, 11, 100}));

TEST(BuyHouses, AsksForTheNextPropertyAfterEachPurchase) {
  Shop s;
  s.answer({"1", "2", "3", "1", ""});
  EXPECT_EQ(s.g.square[6].buildings, 2);
  EXPECT_EQ(s.g.square[9].buildings, 1);
  EXPECT_EQ(s.al.cash, 1350);
  EXPECT_EQ(s.g.housesLeft, 29);
}

TEST(BuyHouses, ThePropertyNumberIsTakenToTheNearestLine) {
  Shop s;
  s.answer({"2.6", "1", "1.4", "1", ""});
  EXPECT_EQ(s.g.square[9].buildings, 1);
  EXPECT_EQ(s.g.square[6].buildings, 1);
}

// --- The card and the panel ----------------------------------------------------------------

TEST(BuyHouses, TheCardOfTheStreetStaysOnScreenWithItsNewHouses) {
  Shop s;  // AL stands on GO
  s.answer({"2", "1", ""});

  EXPECT_EQ(s.g.currentSquare, 8);
  EXPECT_EQ(s.t.text(4, 6, 14), "VERMONT AVENUE");
  EXPECT_EQ(s.t.text(3, 12, 3), "╒╕ ");
  // The panel shows the new house and the new cash.
  EXPECT_EQ(s.t.text(3, 66, 13), " with 1 house");
  EXPECT_NE(s.t.text(1, 40, 40).find("$   1450 and;"), std::string::npos) << s.t.text(1, 40, 40);
  // The card was kept for that redraw only: the next one turns it to where AL stands.
  showPlayerInPlay(s.g, s.g.currentPlayer);
  EXPECT_EQ(s.t.text(4, 13, 1), ".");
}

TEST(BuyHouses, QuestionsStandAtTheTopOfTheMessageArea) {
  Shop s;
  s.answer({"2", "1", ""});
  EXPECT_GE(s.shotWith(17, "BUY HOUSES, FOR WHICH PROPERTY..2"), 0);
  EXPECT_GE(s.shotWith(18, "BUYING HOUSES... HOW MANY...1"), 0);
  EXPECT_EQ(s.t.line(17), "BUY HOUSES, FOR WHICH PROPERTY..");
}

// --- The property question ------------------------------------------------------------------

TEST(BuyHouses, ANumberAboveTheDeedCountBeepsAndAsksAgain) {
  for (const char* typed : {"7", "4", "3.2"}) {
    SCOPED_TRACE(typed);
    Shop s;
    s.answer({typed, ""});
    EXPECT_EQ(s.t.beeps(), 1u);
    EXPECT_EQ(s.g.currentSquare, 40);
  }
}

TEST(BuyHouses, AnAnswerThatNamesNoPropertyEndsTheCommand) {
  for (const char* typed : {"0", "", "PARK", "-2", "0.4"}) {
    SCOPED_TRACE(typed);
    Shop s;
    s.answer({typed});
    EXPECT_EQ(s.t.beeps(), 0u);
    EXPECT_EQ(s.g.currentSquare, 40);
    EXPECT_EQ(s.g.view.lastShownSquare, 0) << "no card is drawn";
  }
}

TEST(BuyHouses, APlayerWithoutPropertiesCanOnlyEndTheCommand) {
  Shop s({});
  s.answer({"1", ""});
  EXPECT_EQ(s.t.beeps(), 1u);
}

struct RefusedStreet {
  const char* why;
  void (*setup)(Shop&);
  const char* line;
};

TEST(BuyHouses, StreetsThatCannotTakeHousesAreRefused) {
  const RefusedStreet cases[] = {
      {"mortgaged street", [](Shop& s) { s.g.square[6].squareCode = SquareCode::fromRaw(21); }, "1"},
      {"group completed while a mate was mortgaged",
       [](Shop& s) {
         s.g.square[6].squareCode = SquareCode::fromRaw(21);
         updateGroupCodes(s.g, 1);
         s.g.square[8].squareCode = SquareCode::fromRaw(1);
         s.g.square[9].squareCode = SquareCode::fromRaw(1);
         updateGroupCodes(s.g, 1);
       },
       "2"},
      {"group not whole",
       [](Shop& s) {
         // CONNECTICUT AVENUE goes to the computer.
         s.al.deeds[3] = 0;
         s.al.deedCount = 2;
         s.t.give(2, 9);
         updateGroupCodes(s.g, 1);
       },
       "1"},
      {"street with a hotel", [](Shop& s) { s.g.square[8].buildings = 5; }, "2"},
      {"railroad",
       [](Shop& s) {
         s.t.give(1, 5);  // READING RAILROAD becomes line 1
       },
       "1"},
  };
  for (const RefusedStreet& c : cases) {
    SCOPED_TRACE(c.why);
    Shop s;
    c.setup(s);
    const Money cash = s.al.cash;
    s.answer({c.line, ""});
    const int shot = s.shotWith(18, "YOU CAN'T PUT HOUSES HERE!!!");
    ASSERT_GE(shot, 0);
    EXPECT_DOUBLE_EQ(s.shownFor(shot), s.pauseOf(1000));
    EXPECT_EQ(s.al.cash, cash);
  }
}

TEST(BuyHouses, AGroupStaysOpenToHousesWhenAMateIsMortgagedLater) {
  Shop s;
  s.g.square[6].squareCode = SquareCode::fromRaw(21);
  updateGroupCodes(s.g, 1);
  ASSERT_EQ(s.g.square[8].squareCode.raw(), 11);

  s.answer({"2", "1", "1", ""});  // VERMONT takes a house, ORIENTAL is refused
  EXPECT_EQ(s.g.square[8].buildings, 1);
  EXPECT_EQ(s.g.square[6].buildings, 0);
  EXPECT_GE(s.shotWith(18, "YOU CAN'T PUT HOUSES HERE!!!"), 0);
}

TEST(BuyHouses, APlayerWhoCannotPayForOneHouseIsRefusedTheStreet) {
  Shop s;
  s.al.cash = 49;
  s.answer({"1", ""});
  const int shot = s.shotWith(18, "YOU DON'T HAVE ENOUGH MONEY");
  ASSERT_GE(shot, 0);
  EXPECT_DOUBLE_EQ(s.shownFor(shot), s.pauseOf(1000));
  EXPECT_EQ(s.g.square[6].buildings, 0);
}

// --- The number question ---------------------------------------------------------------------

struct RefusedNumber {
  int buildings;
  const char* n;
  int housesLeft;
  int hotelsLeft;
  Money cash;
  const char* message;
};

TEST(BuyHouses, RefusedNumbersShowWhyAndAskAgainForTheSameStreet) {
  const RefusedNumber cases[] = {
      {3, "3", 3, 12, 1500, "YOU CAN'T PUT THAT MANY HOUSE ON.."},
      {3, "3", 2, 12, 1500, "THERE ARE ONLY  2 HOUSES LEFT.."},
      {0, "3", 2, 12, 1500, "THERE ARE ONLY  2 HOUSES LEFT.."},
      {4, "1", 20, 0, 1500, "THERE ARE NO HOTELS LEFT.."},
      {0, "5", 20, 0, 1500, "THERE ARE NO HOTELS LEFT.."},
      {0, "3", 20, 12, 149, "YOU DON'T HAVE ENOUGH MONEY"},
  };
  for (const RefusedNumber& c : cases) {
    SCOPED_TRACE(c.message);
    Shop s;
    s.g.square[8].buildings = c.buildings;
    s.g.housesLeft = c.housesLeft;
    s.g.hotelsLeft = c.hotelsLeft;
    s.al.cash = c.cash;

    // The refusal asks the number again; 0 then sends the command back to the property.
    s.answer({"2", c.n, "0", ""});

    const int shot = s.shotWith(19, c.message);
    ASSERT_GE(shot, 0);
    EXPECT_DOUBLE_EQ(s.shownFor(shot), s.pauseOf(1200));
    EXPECT_GE(s.shotWith(17, "BUYING HOUSES... HOW MANY...0"), shot) << "asked again on row 17";
    EXPECT_EQ(s.g.square[8].buildings, c.buildings);
    EXPECT_EQ(s.g.housesLeft, c.housesLeft);
    EXPECT_EQ(s.g.hotelsLeft, c.hotelsLeft);
    EXPECT_EQ(s.al.cash, c.cash);
  }
}

TEST(BuyHouses, ARefusedNumberCanBeCorrected) {
  Shop s;
  s.g.housesLeft = 2;
  s.answer({"2", "3", "2", ""});
  EXPECT_EQ(s.g.square[8].buildings, 2);
  EXPECT_EQ(s.g.housesLeft, 0);
}

TEST(BuyHouses, ANumberOutOfRangeOrWithAFractionGoesBackToThePropertyWithoutAMessage) {
  for (const char* n : {"0", "6", "-1", "", "X", "2.5", "4.9"}) {
    SCOPED_TRACE(n);
    Shop s;
    s.answer({"2", n, ""});
    EXPECT_EQ(s.g.square[8].buildings, 0);
    EXPECT_EQ(s.al.cash, 1500);
    EXPECT_EQ(s.t.beeps(), 0u);
    for (const auto& shot : s.shots) EXPECT_EQ(shot.rows[18], "") << "no message on row 19";
  }
}

// --- Where F2 is offered -----------------------------------------------------------------------

TEST(BuyHouses, F2DoesNothingInTheMainLoop) {
  Shop s;
  s.t.backend.pressFunction(2);
  mainLoopStep(s.g);
  EXPECT_EQ(s.t.backend.keysLeft(), 0u);
  EXPECT_EQ(s.t.line(17), "");
  EXPECT_EQ(s.t.beeps(), 0u);
  EXPECT_EQ(s.g.currentSquare, 40);
}

TEST(BuyHouses, F2InTheWaitingPromptBuysAndThePromptComesBack) {
  Shop s;
  s.t.backend.pressFunction(2);
  s.t.backend.typeLine("1");
  s.t.backend.typeLine("1");
  s.t.backend.typeLine("");
  s.t.backend.pressChar('x');  // ends the prompt
  waitAfterTurn(s.g, s.g.currentPlayer);

  EXPECT_EQ(s.g.square[6].buildings, 1);
  EXPECT_EQ(s.t.beeps(), 2u) << "the prompt's beep before and after F2";
  EXPECT_EQ(s.t.backend.keysLeft(), 0u);
}

}  // namespace
}  // namespace estatium
