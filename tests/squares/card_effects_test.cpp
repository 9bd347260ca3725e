// SPDX-License-Identifier: MIT
// The card effects that keep the token where it is, or send it to GO or to jail.
#include <string>

#include "tests/squares/card_fixture.h"

namespace estatium {
namespace {

using testing::CardFixture;

// --- Repairs --------------------------------------------------------------------------

struct Repairs {
  const char* name;
  bool chance;
  int buildingsOn1, buildingsOn3;  // AL's MEDITERANEAN and BALTIC AVENUE
  const char* row17;
  const char* row18;
  const char* row19;
  Money cash;
};

class RepairCard : public CardFixture, public ::testing::WithParamInterface<Repairs> {};

// The card goes; the bill stands on rows 17 to 19 and is paid to the bank.
TEST_P(RepairCard, BillsTheLandersBuildings) {
  const Repairs& r = GetParam();
  t.give(1, 1);
  t.give(1, 3);
  t.g.square[1].buildings = r.buildingsOn1;
  t.g.square[3].buildings = r.buildingsOn3;
  t.give(2, 39);
  t.g.square[39].buildings = 5;  // another player's hotel is not AL's bill

  drawUntilWait(1, r.chance ? 36 : 33, r.chance ? 9 : 5);

  EXPECT_EQ(t.line(17), r.row17);
  EXPECT_EQ(t.line(18), r.row18);
  EXPECT_EQ(t.line(19), r.row19);
  EXPECT_EQ(t.line(20), "");
  EXPECT_EQ(t.line(21), "");
  EXPECT_EQ(t.g.player[1].cash, r.cash);
  EXPECT_EQ(t.g.freeParkingPot, 500);
}

INSTANTIATE_TEST_SUITE_P(Decks, RepairCard,
                         ::testing::Values(Repairs{"ChestHousesAndHotel", false, 3, 5, " 3 HOUSES AT $40 EACH = $ 120",
                                                   " 1 HOTELS AT $115 EACH = $ 115", "YOU NOW HAVE $   1265", 1265},
                                           Repairs{"ChanceHousesAndHotel", true, 3, 5, " 3 HOUSES AT $25 EACH = $  75",
                                                   " 1 HOTELS AT $100 EACH = $ 100", "YOU NOW HAVE $   1325", 1325},
                                           Repairs{"ChanceHousesOnly", true, 2, 2, " 4 HOUSES AT $25 EACH = $ 100",
                                                   " 0 HOTELS AT $100 EACH = $   0", "YOU NOW HAVE $   1400", 1400},
                                           Repairs{"ChestHotelsOnly", false, 5, 5, " 0 HOUSES AT $40 EACH = $   0",
                                                   " 2 HOTELS AT $115 EACH = $ 230", "YOU NOW HAVE $   1270", 1270},
                                           // Without buildings Community Chest still shows the cash, Chance does not.
                                           Repairs{"ChestNone", false, 0, 0, "LUCKY...  LUCKY...", "",
                                                   "YOU NOW HAVE $   1500", 1500},
                                           Repairs{"ChanceNone", true, 0, 0, "LUCKY...  LUCKY...", "", "", 1500}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Collecting from and paying every player -------------------------------------------

TEST_F(CardFixture, GrandOperaCollectsFiftyFromEveryOtherPlayer) {
  t.g.playerCount = 4;
  t.g.player[4].playerName = "DEE  ";
  t.g.occupant[4][40] = 4;
  t.g.player[3].cash = 20;  // left in debt; he settles at his own next landing

  draw(2, 17, 2);

  EXPECT_EQ(t.g.player[2].cash, 1650);
  EXPECT_EQ(t.g.player[1].cash, 1450);
  EXPECT_EQ(t.g.player[3].cash, -30);
  EXPECT_EQ(t.g.player[4].cash, 1450);
}

TEST_F(CardFixture, ChairmanPaysEveryOtherPlayerAndShowsTheCash) {
  draw(2, 22, 11);

  EXPECT_EQ(t.g.player[2].cash, 1400);
  EXPECT_EQ(t.g.player[1].cash, 1550);
  EXPECT_EQ(t.g.player[3].cash, 1550);
  EXPECT_TRUE(shown(22, 1, youNowHave(1400)));
}

// --- Get Out Of Jail Free ----------------------------------------------------------------

TEST_F(CardFixture, JailFreeCardsOfBothDecksAddUpInThePanel) {
  draw(1, 2, 10);
  EXPECT_EQ(t.g.player[1].jailFreeCards, 1);
  EXPECT_EQ(t.text(2, 40, 20), "GET OUT OF JAIL FREE");

  draw(1, 7, 6);
  EXPECT_EQ(t.g.player[1].jailFreeCards, 2);
  EXPECT_EQ(t.text(2, 40, 20), "GET OUT OF JAIL FREE");
  EXPECT_EQ(t.text(3, 40, 20), "GET OUT OF JAIL FREE");
}

// --- To jail and to GO -------------------------------------------------------------------

struct Trip {
  const char* name;
  int from;
  int card;
  int to;
  Money cash;
};

class TripCard : public CardFixture, public ::testing::WithParamInterface<Trip> {};

TEST_P(TripCard, MovesTheTokenWithoutPassingGo) {
  const Trip& trip = GetParam();
  t.g.soundOn = false;
  t.g.player[1].jailThrows = 2;  // left over from an earlier stay

  draw(1, trip.from, trip.card);

  const Player& al = t.g.player[1];
  EXPECT_EQ(al.position, trip.to);
  EXPECT_EQ(t.g.occupant[1][trip.to], 1);
  EXPECT_EQ(t.g.occupant[1][trip.from], 0);
  EXPECT_EQ(t.g.currentSquare, trip.to);  // where the landing ended
  EXPECT_EQ(al.cash, trip.cash);          // GO pays once, through the card's amount
  EXPECT_EQ(al.inJail, trip.to == 10);
  if (trip.to == 10) {
    EXPECT_EQ(al.jailThrows, 0);
    EXPECT_TRUE(shown(4, 10, "IN JAIL"));  // the jail's card
    // The jail tone sounds with the sound switched off.
    int jailTones = 0;
    for (const ToneRecord& tone : t.backend.tones) {
      if (tone.hz == 38) {
        ++jailTones;
        EXPECT_NEAR(tone.ticks(), 20, 1e-9);
      }
    }
    EXPECT_EQ(jailTones, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cards, TripCard,
                         ::testing::Values(Trip{"ChestToJail", 33, 11, 10, 1500},
                                           Trip{"ChanceToJail", 36, 15, 10, 1500}, Trip{"ChestToGo", 17, 13, 40, 1700},
                                           Trip{"ChanceToGo", 36, 14, 40, 1700}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace estatium
