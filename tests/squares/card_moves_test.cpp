// SPDX-License-Identifier: MIT
// The Chance cards that move the token: where they go from each Chance square, the $200
// of the moves that pass GO, the landing that follows, and the two rent marks.
#include <string>

#include "tests/squares/card_fixture.h"

namespace estatium {
namespace {

using testing::CardFixture;

struct Move {
  int card;
  int from;
  int to;
  Money cash;             // AL's cash once the landing is over
  const char* keys = "";  // answers the new square's own action asks for
  int chestCard = 0;      // the card drawn next when the move ends on Community Chest
};

std::string moveName(const ::testing::TestParamInfo<Move>& info) {
  return "Card" + std::to_string(info.param.card) + "From" + std::to_string(info.param.from);
}

// AL holds every square a card can send him to, so those landings only greet him.
class ChanceMove : public CardFixture, public ::testing::WithParamInterface<Move> {
 protected:
  void SetUp() override {
    CardFixture::SetUp();
    for (int sq : {5, 11, 12, 15, 19, 24, 25, 28, 35, 39}) t.give(1, sq);
  }
};

TEST_P(ChanceMove, TakesTheTokenThereAndLandsOnIt) {
  const Move& m = GetParam();
  t.g.soundOn = false;
  t.backend.pressChars(m.keys);

  draw(1, m.from, m.card, m.chestCard);

  EXPECT_EQ(t.g.player[1].position, m.to);
  EXPECT_EQ(t.g.currentSquare, m.to);  // the landing ended there
  EXPECT_EQ(t.g.occupant[1][m.to], 1);
  EXPECT_EQ(t.g.occupant[1][m.from], 0);
  EXPECT_EQ(t.g.player[1].cash, m.cash);
  EXPECT_FALSE(t.g.railRentDouble);
  EXPECT_FALSE(t.g.utilityRentTenfold);
  EXPECT_EQ(t.backend.drawsLeft(), 0u);
  EXPECT_EQ(t.backend.keysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FromEachChanceSquare, ChanceMove,
                         ::testing::Values(
                             // AVANCE TO BOARDWALK: never past GO.
                             Move{2, 7, 39, 1500}, Move{2, 22, 39, 1500}, Move{2, 36, 39, 1500},
                             // ST. CHARLES PLACE: $200 from beyond square 12.
                             Move{3, 7, 11, 1500}, Move{3, 22, 11, 1700}, Move{3, 36, 11, 1700},
                             // READING RAILROAD: always past GO.
                             Move{7, 7, 5, 1700}, Move{7, 22, 5, 1700}, Move{7, 36, 5, 1700},
                             // ILLINOIS AVENUE: $200 from beyond square 24.
                             Move{10, 7, 24, 1500}, Move{10, 22, 24, 1500}, Move{10, 36, 24, 1700},
                             // Back three squares: Income Tax (paid with $200), NEW YORK AVENUE, and Community
                             // Chest, whose card follows at once (INCOME TAX REFUND, +20).
                             Move{13, 7, 4, 1300, "Y"}, Move{13, 22, 19, 1500}, Move{13, 36, 33, 1520, "", 3},
                             // The nearest railroad, past GO from 36.
                             Move{5, 7, 15, 1500}, Move{5, 22, 25, 1500}, Move{5, 36, 5, 1700}, Move{16, 7, 15, 1500},
                             Move{16, 22, 25, 1500}, Move{16, 36, 5, 1700},
                             // The nearest utility, past GO from 36.
                             Move{1, 7, 12, 1500}, Move{1, 22, 28, 1500}, Move{1, 36, 12, 1700}),
                         moveName);

TEST_F(CardFixture, BackThreeToIncomeTaxPaysIntoThePot) {
  t.backend.pressChar('Y');
  draw(1, 7, 13);
  EXPECT_EQ(t.g.freeParkingPot, 700);
}

// --- The nearest railroad: double rent for that landing only ---------------------------

TEST_F(CardFixture, NearestRailroadDoublesTheRentOfThatLandingOnly) {
  t.give(2, 5);
  t.give(2, 15);  // BO holds two railroads: 50 a landing

  draw(1, 36, 5);  // to READING RAILROAD, past GO

  EXPECT_EQ(t.g.player[1].cash, 1500 + 200 - 100);
  EXPECT_EQ(t.g.player[2].cash, 1600);
  EXPECT_EQ(t.g.square[5].rentBase, 100);
  EXPECT_FALSE(t.g.railRentDouble);

  // CY's next landing on one of BO's railroads pays the plain rent.
  standOn(3, 15);
  landOnSquare(t.g, t.g.currentPlayer);
  EXPECT_EQ(t.g.player[3].cash, 1450);
  EXPECT_EQ(t.g.player[2].cash, 1650);
}

struct RailroadState {
  const char* name;
  int owner;  // of PENNSYLVANIA RAILROAD (15): 0 nobody, 1 the lander, 2 BO
  bool mortgaged;
  const char* keys;  // the lander's answer to the offer
  Money cash;
};

class NearestRailroadLanding : public CardFixture, public ::testing::WithParamInterface<RailroadState> {};

// Whatever the landing was, the mark is gone once it is over: BO's other railroad then
// asks CY the plain rent.
TEST_P(NearestRailroadLanding, LeavesNoDoubleRentBehind) {
  const RailroadState& s = GetParam();
  if (s.owner != 0) t.give(s.owner, 15);
  if (s.mortgaged) t.g.square[15].squareCode = s.owner + 20;
  t.give(2, 25);
  t.backend.pressChars(s.keys);

  draw(1, 7, 16);

  EXPECT_EQ(t.g.player[1].position, 15);
  EXPECT_EQ(t.g.player[1].cash, s.cash);
  EXPECT_FALSE(t.g.railRentDouble);

  standOn(3, 25);
  landOnSquare(t.g, t.g.currentPlayer);
  const int bosRailroads = (s.owner == 2 && !s.mortgaged) ? 2 : 1;
  EXPECT_EQ(t.g.player[3].cash, 1500 - 25 * bosRailroads);
}

INSTANTIATE_TEST_SUITE_P(Railroad, NearestRailroadLanding,
                         ::testing::Values(RailroadState{"OfferedAndDeclined", 0, false, "N", 1500},
                                           RailroadState{"Bought", 0, false, "Y", 1300},
                                           RailroadState{"HisOwn", 1, false, "", 1500},
                                           RailroadState{"MortgagedByBo", 2, true, "", 1500},
                                           RailroadState{"Bos", 2, false, "", 1400}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The nearest utility: ten times the dice for that landing only ---------------------

TEST_F(CardFixture, NearestUtilityChargesTenTimesTheDiceOnce) {
  t.give(2, 28);  // BO holds only WATER WORKS: normally four times the dice
  t.backend.useGeneratorWhenScriptEnds(true);
  t.backend.pressFunction(3);  // AL throws

  draw(1, 22, 1);

  const int thrown = t.g.die1 + t.g.die2;
  EXPECT_EQ(t.g.player[1].position, 28);
  EXPECT_EQ(t.g.player[1].cash, 1500 - 10 * thrown);
  EXPECT_EQ(t.g.player[2].cash, 1500 + 10 * thrown);
  EXPECT_FALSE(t.g.utilityRentTenfold);

  standOn(3, 28);
  t.backend.pressFunction(3);
  landOnSquare(t.g, t.g.currentPlayer);
  EXPECT_EQ(t.g.player[3].cash, 1500 - 4 * (t.g.die1 + t.g.die2));
}

TEST_F(CardFixture, NearestUtilityOfferedAndDeclinedLeavesNoMark) {
  t.backend.pressChar('N');
  draw(1, 36, 1);  // to ELECTRIC COMPANY, past GO
  EXPECT_EQ(t.g.player[1].position, 12);
  EXPECT_EQ(t.g.player[1].cash, 1700);
  EXPECT_FALSE(t.g.utilityRentTenfold);
}

}  // namespace
}  // namespace estatium
