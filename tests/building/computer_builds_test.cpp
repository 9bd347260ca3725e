// SPDX-License-Identifier: MIT
// The computer's mortgage buy-back and building at the end of its turn.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "building/computer_builds.h"
#include "core/group_codes.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::TestGame;
using testing::trimmed;

// The computer is player 2 and has just finished its landing on GO. Each screen handed
// over is kept with its time, for the messages that stand for one pause.
struct Builder {
  struct Snapshot {
    double time;
    std::string row17, row18;
  };

  TestGame t{{"AL", "PC"}};
  Game& g = t.g;
  Player& pc = g.player[2];
  std::vector<Snapshot> shots;

  explicit Builder(std::initializer_list<int> deeds, Money cash) {
    g.soundOn = false;
    for (int sq : deeds) t.give(2, sq);
    pc.cash = cash;
    g.currentPlayer = 2;
    t.backend.onPresent = [this](const Screen&) {
      shots.push_back({t.backend.now(), trimmed(t.backend.text(17)), trimmed(t.backend.text(18))});
    };
  }

  // Mortgages a deed of the computer and re-marks its groups as a mortgage would.
  void mortgage(int sq) {
    g.square[sq].squareCode = 22;
    updateGroupCodes(g, 2);
  }

  // Runs the routine on exactly these draws: one draw too many fails with ScriptExhausted,
  // one too few leaves a draw unused.
  void run(const std::vector<float>& draws) {
    for (float r : draws) t.backend.scriptRandom(r);
    computerBuilds(g, g.currentPlayer);
    g.con.flush();  // what the end of the turn shows next
    EXPECT_EQ(t.backend.drawsLeft(), 0u) << "fewer draws taken than expected";
  }

  // The messages shown, as "row 17 / row 18", in order.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const Snapshot& s : shots) {
      const std::string m = s.row17 + " / " + s.row18;
      if (!s.row17.empty() && s.row17 != "OK" && (out.empty() || out.back() != m)) out.push_back(m);
    }
    return out;
  }

  int houses(int sq) const { return g.square[sq].buildings; }
};

// Drawn before phase 1 gives up at once and goes on to building.
constexpr float kNoBuyBack = 0.99f;

// --- Phase 1: buying back mortgages ----------------------------------------------------------

struct BuyBackGate {
  Money cash;
  int hotelsLeft;
  int housesLeft;
  float draw;
  bool boughtBack;
};

TEST(ComputerBuysBack, OnlyWithEnoughCashForTheStockAndAFavourableDraw) {
  const BuyBackGate cases[] = {
      {450, 12, 32, 0.5f, false},   {499, 12, 32, 0.5f, false},  {500, 12, 32, 0.5f, true}, {650, 8, 32, 0.5f, false},
      {699, 12, 15, 0.5f, false},   {700, 8, 32, 0.5f, true},    {700, 12, 15, 0.5f, true}, {650, 9, 16, 0.5f, true},
      {1000, 12, 32, 0.96f, false}, {1000, 12, 32, 0.95f, true},
  };
  for (const BuyBackGate& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cash " << c.cash << ", hotels " << c.hotelsLeft << ", houses " << c.housesLeft
                                      << ", draw " << c.draw);
    Builder b({5}, c.cash);  // READING RAILROAD, mortgaged: no street to build on
    b.mortgage(5);
    b.g.hotelsLeft = c.hotelsLeft;
    b.g.housesLeft = c.housesLeft;
    if (c.boughtBack) {
      b.run({c.draw, kNoBuyBack});
      EXPECT_EQ(b.g.square[5].squareCode, 2);
      EXPECT_FLOAT_EQ(b.pc.cash, c.cash - 110);
    } else {
      b.run({c.draw});
      EXPECT_EQ(b.g.square[5].squareCode, 22);
      EXPECT_EQ(b.pc.cash, c.cash);
    }
  }
}

TEST(ComputerBuysBack, TheLowestSquareFirstThenTheNextOnANewDraw) {
  Builder b({6, 9}, 1000);  // ORIENTAL and CONNECTICUT; VERMONT is nobody's
  b.mortgage(6);
  b.mortgage(9);
  b.run({0.1f, 0.2f, 0.3f});  // the third draw finds nothing left to buy back

  EXPECT_EQ(b.g.square[6].squareCode, 2);
  EXPECT_EQ(b.g.square[9].squareCode, 2);
  EXPECT_FLOAT_EQ(b.pc.cash, 1000 - 55 - 66);
  EXPECT_EQ(b.messages(), (std::vector<std::string>{
                              "I'M GOING TO BUY BACK THE MORTGAGE / ON ORIENTAL AVENUE FOR $ 55",
                              "I'M GOING TO BUY BACK THE MORTGAGE / ON CONNECTICUT AVENUE FOR $ 66",
                          }));
}

TEST(ComputerBuysBack, AnUnfavourableDrawLeavesTheRestMortgaged) {
  Builder b({6, 9}, 1000);
  b.mortgage(6);
  b.mortgage(9);
  b.run({0.1f, 0.96f});
  EXPECT_EQ(b.g.square[6].squareCode, 2);
  EXPECT_EQ(b.g.square[9].squareCode, 22);
  EXPECT_FLOAT_EQ(b.pc.cash, 945);
}

TEST(ComputerBuysBack, TheInterestFractionStaysInTheCash) {
  Builder b({12}, 1000);  // ELECTRIC COMPANY, mortgage value 75
  b.mortgage(12);
  b.run({0.0f, kNoBuyBack});
  EXPECT_FLOAT_EQ(b.pc.cash, 917.5f);
  EXPECT_EQ(b.messages().at(0), "I'M GOING TO BUY BACK THE MORTGAGE / ON ELECTRIC COMPANY FOR $ 83");
}

TEST(ComputerBuysBack, ABoughtBackStreetMakesItsGroupWholeAgain) {
  Builder b({6, 8, 9}, 700);
  b.mortgage(6);
  b.g.hotelsLeft = 8;  // after paying 55 the computer keeps its cash for the stock
  b.run({0.5f, 0.5f});
  for (int sq : {6, 8, 9}) EXPECT_EQ(b.g.square[sq].squareCode, 12) << sq;
  EXPECT_FLOAT_EQ(b.pc.cash, 645);
  EXPECT_EQ(b.houses(8), 0);
  // The panel shows the street without its mortgage note.
  EXPECT_EQ(b.t.text(2, 66, 13), "             ");
}

TEST(ComputerBuysBack, EachBuyBackStaysOnScreenForOnePause) {
  Builder b({6}, 1000);
  b.mortgage(6);
  b.run({0.1f, kNoBuyBack});
  for (std::size_t i = 0; i + 1 < b.shots.size(); ++i) {
    if (b.shots[i].row17 != "I'M GOING TO BUY BACK THE MORTGAGE") continue;
    EXPECT_DOUBLE_EQ(b.shots[i + 1].time - b.shots[i].time, 3 * 1200 * kPauseStepSeconds);
    EXPECT_EQ(b.shots[i + 1].row18, "");
    return;
  }
  FAIL() << "no buy-back message was shown";
}

// --- Phase 2: building -----------------------------------------------------------------------

struct BuildGate {
  Money cash;
  int hotelsLeft;
  int housesLeft;
  int draws;   // draws of phase 2, each 0 (PARK PLACE)
  int houses;  // houses put on PARK PLACE
};

TEST(ComputerBuilds, OnlyWithEnoughCashForTheStock) {
  // PARK PLACE and BOARDWALK, houses at 200: with all draws on PARK PLACE the cash runs out.
  const BuildGate cases[] = {
      {399, 12, 32, 0, 0}, {400, 12, 32, 3, 2}, {450, 12, 32, 3, 2}, {650, 8, 32, 0, 0},
      {699, 12, 15, 0, 0}, {700, 8, 32, 4, 3},  {700, 12, 15, 4, 3},
  };
  for (const BuildGate& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cash " << c.cash << ", hotels " << c.hotelsLeft << ", houses "
                                      << c.housesLeft);
    Builder b({37, 39}, c.cash);
    b.g.hotelsLeft = c.hotelsLeft;
    b.g.housesLeft = c.housesLeft;
    b.t.backend.scriptRandom(kNoBuyBack);
    for (int i = 0; i < c.draws; ++i) b.t.backend.scriptRandom(0.0f);
    b.run({});
    EXPECT_EQ(b.houses(37), c.houses);
    EXPECT_EQ(b.houses(39), 0);
    EXPECT_EQ(b.pc.cash, c.cash - times(c.houses, 200));
    EXPECT_EQ(b.g.housesLeft, c.housesLeft - c.houses);
  }
}

TEST(ComputerBuilds, CashOf450BuildsButBuysNothingBack) {
  Builder b({1, 3, 5}, 450);  // the blue group and a mortgaged railroad
  b.mortgage(5);
  b.run({0.5f, 0.0f, 0.5f, 0.99f, 0.0f});  // the fourth building is over the limit
  EXPECT_EQ(b.g.square[5].squareCode, 22);
  EXPECT_EQ(b.houses(1), 1);
  EXPECT_EQ(b.houses(3), 2);
  EXPECT_EQ(b.pc.cash, 300);
}

TEST(ComputerBuilds, AtMostThreeBuildingsWithThreeCandidates) {
  Builder b({6, 8, 9}, 1500);
  b.run({kNoBuyBack, 0.0f, 0.5f, 0.9999999f, 0.0f});  // the fourth draw ends it
  EXPECT_EQ(b.houses(6), 1);
  EXPECT_EQ(b.houses(8), 1);
  EXPECT_EQ(b.houses(9), 1);
  EXPECT_EQ(b.pc.cash, 1350);
  EXPECT_EQ(b.g.housesLeft, 29);
}

TEST(ComputerBuilds, TheLotIsDrawnInSinglePrecision) {
  // Six candidates; the draw nearest 5/6 times 6 rounds to 5 in single precision, so the
  // sixth lot (VIRGINIA AVENUE) is drawn, where double precision would give the fifth.
  Builder b({6, 8, 9, 11, 13, 14}, 1500);
  b.run({kNoBuyBack, 0.833333313f, 0.833333313f, 0.833333313f, 0.0f, 0.0f});
  EXPECT_EQ(b.houses(14), 3);
  EXPECT_EQ(b.houses(13), 0);
  EXPECT_EQ(b.houses(6), 1);
}

TEST(ComputerBuilds, AtMostFourBuildingsWithFourCandidates) {
  Builder b({1, 3, 37, 39}, 1500);
  b.run({kNoBuyBack, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(b.houses(1), 4);
  EXPECT_EQ(b.pc.cash, 1300);
}

TEST(ComputerBuilds, WithMoreThanFourCandidatesBuildingsAreSpread) {
  // The blue and the cyan groups; MEDITERANEAN already has 3 houses, 3 buildings on five
  // candidates is fewer than 2 a candidate, so MEDITERANEAN is passed over.
  Builder b({1, 3, 6, 8, 9}, 1500);
  b.g.square[1].buildings = 3;
  b.run({kNoBuyBack, 0.1f, 0.3f, 0.5f, 0.7f, 0.1f, 0.9f, 0.1f, 0.3f});
  EXPECT_EQ(b.houses(1), 3);
  for (int sq : {3, 6, 8, 9}) EXPECT_EQ(b.houses(sq), 1) << sq;
  EXPECT_EQ(b.pc.cash, 1300);
}

TEST(ComputerBuilds, WithTwoBuildingsACandidateThereIsNoSpreading) {
  // 12 buildings on five candidates: a lot with 4 houses may be drawn and gets its hotel.
  Builder b({1, 3, 6, 8, 9}, 1500);
  b.g.square[1].buildings = 4;
  for (int sq : {3, 6, 8, 9}) b.g.square[sq].buildings = 2;
  b.run({kNoBuyBack, 0.1f, 0.3f, 0.3f, 0.3f, 0.3f});  // the last draw is over the limit
  EXPECT_EQ(b.houses(1), 5);
  EXPECT_EQ(b.houses(3), 5);
  EXPECT_EQ(b.pc.cash, 1300);
}

TEST(ComputerBuilds, WhenEveryCandidateIsPassedOverThePhaseEnds) {
  // Above 2000 nothing counts, so the five bare lots fill to 3 houses each; then spreading
  // would pass over every lot and no draw could build any more.
  Builder b({1, 3, 6, 8, 9}, 5000);
  b.t.backend.scriptRandom(kNoBuyBack);
  for (float r : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) b.t.backend.scriptRandom({r, r, r});
  b.run({});
  for (int sq : {1, 3, 6, 8, 9}) EXPECT_EQ(b.houses(sq), 3) << sq;
  EXPECT_EQ(b.pc.cash, 4250);
}

TEST(ComputerBuilds, BuildingsAbove2000DollarsDoNotCount) {
  Builder b({1, 3}, 2100);
  // 2100 and 2050 are above 2000: those two houses are free of the limit of three.
  b.run({kNoBuyBack, 0.0f, 0.0f, 0.0f, 0.0f, 0.6f, 0.6f});
  EXPECT_EQ(b.houses(1), 4);
  EXPECT_EQ(b.houses(3), 1);
  EXPECT_EQ(b.pc.cash, 1850);
  EXPECT_EQ(b.g.housesLeft, 27);
}

TEST(ComputerBuilds, TheFifthBuildingIsAHotelAndTheHousesGoBack) {
  Builder b({1, 3}, 1000);
  b.g.square[1].buildings = 4;
  b.g.housesLeft = 20;
  // A lot that received its hotel is drawn again twice, each draw using up a count.
  b.run({kNoBuyBack, 0.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(b.houses(1), 5);
  EXPECT_EQ(b.g.hotelsLeft, 11);
  EXPECT_EQ(b.g.housesLeft, 24);
  EXPECT_EQ(b.pc.cash, 950);
  EXPECT_EQ(b.messages(), std::vector<std::string>{"I'LL PUT A HOTEL ON... / MEDITERANEAN AVENUE"});
}

struct StraightHotel {
  int buildingsBefore;
  Money cash;
  std::vector<float> draws;
  int buildingsAfter;
  int housesLeftAfter;
};

TEST(ComputerBuilds, WithoutHousesInTheBankALotGoesStraightToAHotel) {
  // PARK PLACE (houses 200) with no house left in the bank: the hotel costs the missing
  // buildings and the computer must keep 100 dollars beyond it.
  const StraightHotel cases[] = {
      {2, 750, {kNoBuyBack, 0.0f, 0.0f}, 5, 2},  // 600 + 100 is not above 750
      {0, 750, {kNoBuyBack, 0.0f}, 0, 0},        // 1000 would be needed
      {0, 1050, {kNoBuyBack, 0.0f}, 0, 0},       // 1000 + 100 is above 1050
      {0, 1100, {kNoBuyBack, 0.0f, 0.0f}, 5, 0},
  };
  for (const StraightHotel& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.buildingsBefore << " houses, cash " << c.cash);
    Builder b({37, 39}, c.cash);
    b.g.square[37].buildings = c.buildingsBefore;
    b.g.housesLeft = 0;
    b.run(c.draws);
    const bool hotel = c.buildingsAfter == 5;
    EXPECT_EQ(b.houses(37), c.buildingsAfter);
    EXPECT_EQ(b.pc.cash, hotel ? c.cash - times(5 - c.buildingsBefore, 200) : c.cash);
    EXPECT_EQ(b.g.housesLeft, c.housesLeftAfter);
    EXPECT_EQ(b.g.hotelsLeft, hotel ? 11 : 12);
    if (hotel) {
      EXPECT_EQ(b.messages().at(0), "I'LL PUT A HOTEL ON... / PARK PLACE");
    }
  }
}

TEST(ComputerBuilds, FourHousesAndNoHotelInTheBankEndsTheBuilding) {
  Builder b({37, 39}, 1000);
  b.g.square[37].buildings = 4;
  b.g.hotelsLeft = 0;
  b.run({kNoBuyBack, 0.6f, 0.0f});  // BOARDWALK takes a house, then PARK PLACE is drawn
  EXPECT_EQ(b.houses(39), 1);
  EXPECT_EQ(b.houses(37), 4);
  EXPECT_EQ(b.pc.cash, 800);
}

TEST(ComputerBuilds, EachBuildingIsAnnouncedForOnePause) {
  Builder b({6, 8, 9}, 1500);
  b.run({kNoBuyBack, 0.0f, 0.5f, 0.5f, 0.0f});
  EXPECT_EQ(b.messages(), (std::vector<std::string>{
                              "I'LL PUT A HOUSE ON... / ORIENTAL AVENUE",
                              "I'LL PUT A HOUSE ON... / VERMONT AVENUE",
                          }));
  int announced = 0;
  for (std::size_t i = 0; i + 1 < b.shots.size(); ++i) {
    if (b.shots[i].row17 != "I'LL PUT A HOUSE ON...") continue;
    ++announced;
    EXPECT_DOUBLE_EQ(b.shots[i + 1].time - b.shots[i].time, 3 * 1200 * kPauseStepSeconds);
  }
  EXPECT_EQ(announced, 3);
  // The panel is redrawn at the end with the new buildings; the last message is gone.
  EXPECT_EQ(b.t.text(2, 66, 13), " with 1 house");
  EXPECT_EQ(b.t.text(3, 66, 13), "with 2 houses");
  EXPECT_EQ(b.t.line(17), "");
}

TEST(ComputerBuilds, NothingToBuildLeavesThePanelAlone) {
  Builder b({6, 8}, 1500);  // no whole group
  b.run({kNoBuyBack});
  EXPECT_EQ(b.t.line(1), "") << "no panel drawn";
  EXPECT_EQ(b.t.line(17), "");
}

}  // namespace
}  // namespace estatium
