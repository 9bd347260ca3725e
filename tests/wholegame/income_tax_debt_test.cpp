// SPDX-License-Identifier: MIT
// A player whose cash a trade left far below zero lands on INCOME TAX before his debt is
// settled (that happens after the landing). Ten per cent of a worth below zero is
// a negative tax: it must not be paid to him out of the Free Parking pot.
#include <gtest/gtest.h>

#include <string>

#include "display/holdings.h"
#include "tests/movement/throw_script.h"
#include "tests/support/test_game.h"
#include "turn/turn.h"

namespace estatium {
namespace {

using testing::makeCurrent;
using testing::TestGame;

struct Lander {
  const char* name;
  int player;  // AL is a person, PC the computer
};

std::ostream& operator<<(std::ostream& os, const Lander& l) { return os << l.name; }

class IncomeTaxOfADebtor : public ::testing::TestWithParam<Lander> {};

TEST_P(IncomeTaxOfADebtor, IsNeverPaidOutOfThePot) {
  TestGame t({"AL", "BO", "PC"});
  Game& g = t.g;
  g.soundOn = false;
  const int p = GetParam().player;
  g.player[p].cash = -1000;  // what a trade left him; he holds no property
  testing::placeToken(g, p, 1);
  makeCurrent(g, p);
  testing::scriptThrow(t.backend, 1, 2);  // to INCOME TAX
  t.backend.pressChar('N');               // a person takes the ten per cent
  t.backend.onKeyStarved = [] { return Key::character('N'); };
  t.backend.useGeneratorWhenScriptEnds(true);

  playTurn(g);  // he cannot pay and leaves the game

  EXPECT_EQ(g.playerCount, 2);
  EXPECT_GE(g.freeParkingPot, 500) << "the pot paid " << 500 - g.freeParkingPot << " to the debtor";
}

INSTANTIATE_TEST_SUITE_P(Landers, IncomeTaxOfADebtor, ::testing::Values(Lander{"APerson", 1}, Lander{"TheComputer", 3}),
                         [](const ::testing::TestParamInfo<Lander>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace estatium
