// SPDX-License-Identifier: MIT
// Income Tax, Luxury Tax, the Free Parking pot and Go To Jail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game.h"
#include "squares/taxes.h"
#include "tests/squares/landing_fixture.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_game.h"
#include "turn/landing.h"

namespace estatium {
namespace {

using testing::LandingGame;
using testing::ScreenLog;

constexpr int AL = 1, BOB = 2, PC = 3;

struct TaxGame : LandingGame {
  TaxGame() : LandingGame({"AL", "BOB", "PC"}) {}

  // Player p lands on square sq; the action runs to its end on the keys scripted.
  void land(void (*action)(Game&, int), int p, int sq) {
    arrive(p, sq);
    action(g, p);
    g.con.flush();  // what the next wait of the turn shows
  }
};

struct Taxes : ::testing::Test, TaxGame {};

TEST_F(Taxes, AHumanAnswersTheIncomeTaxWithOneKey) {
  struct Case {
    const char* what;
    Key key;
    Money cash;
    const char* row18;
  };
  const Case cases[] = {
      {"y", Key::character('y'), 1300, ""},
      {"Y", Key::character('Y'), 1300, ""},
      {"N", Key::character('N'), 1350, "YOU OWE $   150 IN INCOME TAX"},
      {"Enter", Key::character('\r'), 1350, "YOU OWE $   150 IN INCOME TAX"},
      {"F1", Key::function(1), 1350, "YOU OWE $   150 IN INCOME TAX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TaxGame x;
    ScreenLog log(x.t.backend);
    x.t.backend.pressKey(c.key);
    x.land(payIncomeTax, AL, 4);
    EXPECT_TRUE(log.showed(17, "DO YOU WANT TO PAY $200.."));
    EXPECT_EQ(x.t.line(18), c.row18);
    EXPECT_EQ(x.g.player[AL].cash, c.cash);
    EXPECT_EQ(x.g.freeParkingPot, 500 + 1500 - c.cash);
    EXPECT_EQ(x.t.beeps(), 0u);  // the question is never repeated
    // The new cash stands on row 22 during the pause.
    EXPECT_TRUE(log.showed(22, c.cash == 1300 ? "YOU NOW HAVE $   1300" : "YOU NOW HAVE $   1350"));
  }
}

TEST_F(Taxes, TheTenPerCentKeepsItsFraction) {
  // Worth 1234: cash 824, a street of 60 with a hotel (5 x 50) and a mortgaged one at its
  // full price of 100.
  ScreenLog log(t.backend);
  g.player[AL].cash = 824;
  t.give(AL, 1);
  g.square[1].buildings = 5;
  t.give(AL, 6);
  g.square[6].squareCode = AL + 20;
  t.backend.pressChar('n');
  land(payIncomeTax, AL, 4);
  EXPECT_FLOAT_EQ(g.player[AL].cash, 824 - 123.4f);
  EXPECT_FLOAT_EQ(g.freeParkingPot, 500 + 123.4f);
  EXPECT_NE(g.player[AL].cash, 701);
  EXPECT_EQ(t.line(18), "YOU OWE $   123 IN INCOME TAX");
  EXPECT_TRUE(log.showed(22, "YOU NOW HAVE $    701"));
}

TEST_F(Taxes, TheComputerPaysTheSmallerTaxAndTheTenPerCentWhenTheyAreEqual) {
  struct Case {
    Money cash;  // the computer's whole worth
    const char* row17;
    Money paid;
    const char* row18;
  };
  const Case cases[] = {
      {1500, "I'LL PAY THE TAX OF $ 150", 150, "I NOW HAVE $   1350"},
      {2000, "I'LL PAY THE TAX OF $ 200", 200, "I NOW HAVE $   1800"},
      {2001, "I'LL PAY THE $200", 200, "I NOW HAVE $   1801"},
      {5000, "I'LL PAY THE $200", 200, "I NOW HAVE $   4800"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cash);
    TaxGame x;
    ScreenLog log(x.t.backend);
    x.g.player[PC].cash = c.cash;
    x.land(payIncomeTax, PC, 4);
    EXPECT_FALSE(log.showed(17, "DO YOU WANT"));
    EXPECT_EQ(x.t.line(17), c.row17);
    EXPECT_FLOAT_EQ(x.g.player[PC].cash, c.cash - c.paid);
    EXPECT_FLOAT_EQ(x.g.freeParkingPot, 500 + c.paid);
    EXPECT_EQ(x.t.line(18), c.row18);
  }
}

TEST_F(Taxes, TheFreeParkingPotCollectsTheTaxesAndStartsAgainAt500) {
  t.backend.pressChar('y');
  land(payIncomeTax, AL, 4);
  land(payLuxuryTax, AL, 38);
  EXPECT_EQ(t.line(17), "AUGH....  TAXES...");
  EXPECT_EQ(g.player[AL].cash, 1225);
  EXPECT_EQ(g.freeParkingPot, 775);

  land(freeParking, BOB, 20);
  EXPECT_EQ(t.line(17), "RICH..... RICH..... RICH.....");
  EXPECT_EQ(t.line(18), "      $     775");
  EXPECT_EQ(g.player[BOB].cash, 2275);
  EXPECT_EQ(g.freeParkingPot, 500);

  land(freeParking, AL, 20);
  EXPECT_EQ(t.line(18), "      $     500");
  EXPECT_EQ(g.player[AL].cash, 1725);
  EXPECT_EQ(g.freeParkingPot, 500);
}

TEST_F(Taxes, TheFreeParkingTuneSoundsWithSoundOffAndLeavesTonesInTheBackground) {
  land(freeParking, AL, 20);
  std::vector<double> tune;
  for (const ToneRecord& r : t.backend.tones) {
    if (!r.beep) {
      tune.push_back(r.hz);
      EXPECT_NEAR(r.ticks(), 0.25, 1e-6);
    }
  }
  ASSERT_EQ(tune.size(), 303u);
  for (std::size_t i = 0; i < tune.size(); ++i) {
    EXPECT_EQ(tune[i], 400 + static_cast<double>(i % 101)) << i;  // 400 to 500, three times
  }
  EXPECT_TRUE(t.con.inBackgroundMode());
}

TEST_F(Taxes, GoToJailTakesTheTokenStraightToJail) {
  struct Case {
    int p;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {AL, {"GO DIRECTLY TO JAIL...", ""}},
      {PC, {"I'M NOT WORRIED.....", "ITS JUST TEMPORARY.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    TaxGame x;
    Game& g2 = x.g;
    g2.player[c.p].position = 30;
    g2.occupant[c.p][40] = 0;
    g2.occupant[c.p][30] = c.p;
    g2.player[c.p].jailThrows = 2;  // left from an earlier stay
    g2.moveDie1 = 4;
    g2.moveDie2 = 4;
    // Through the landing, which makes the jail the square of the turn.
    x.land([](Game& g, int p) { landOnSquare(g, p); }, c.p, 30);
    EXPECT_EQ(x.t.line(17), c.lines[0]);
    EXPECT_EQ(x.t.line(18), c.lines[1]);
    EXPECT_EQ(g2.player[c.p].position, 10);
    EXPECT_EQ(g2.occupant[c.p][30], 0);
    EXPECT_EQ(g2.occupant[c.p][10], c.p);
    EXPECT_EQ(g2.currentSquare, 10);
    EXPECT_EQ(g2.view.lastShownSquare, 10);
    EXPECT_TRUE(g2.player[c.p].inJail);
    EXPECT_EQ(g2.player[c.p].jailThrows, 0);
    EXPECT_EQ(g2.player[c.p].cash, 1500);  // no GO on the way
    EXPECT_EQ(g2.moveDie1, 4);             // the double is left for the end of the turn
    // The jail tone sounds with sound off.
    ASSERT_FALSE(x.t.backend.tones.empty());
    EXPECT_EQ(x.t.backend.tones.front().hz, 38);
    EXPECT_NEAR(x.t.backend.tones.front().ticks(), 25, 1e-6);
  }
}

TEST_F(Taxes, TheLuxuryTaxAsksNothingAndLeavesTheTurnToTheTurn) {
  g.currentPlayer = AL;
  g.currentSquare = 38;
  payLuxuryTax(g, g.currentPlayer);  // no key is scripted: nothing may wait for one
  EXPECT_EQ(g.player[AL].cash, 1425);
  EXPECT_EQ(g.currentPlayer, AL);
  EXPECT_EQ(t.line(17), "AUGH....  TAXES...");
}

}  // namespace
}  // namespace estatium
