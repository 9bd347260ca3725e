// SPDX-License-Identifier: MIT
// What a player is worth, by the debtor's valuation and by the valuation at the end.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "finance/net_worth.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::TestGame;

struct WorthCase {
  const char* name;
  std::function<void(TestGame&)> build;
  Money byMortgageValue;
  Money byPrice;
};

TEST(NetWorth, BuildingsAtCostAndUnmortgagedLotsByTheValuation) {
  const std::vector<WorthCase> cases = {
      {"cash only", [](TestGame&) {}, 1500, 1500},
      {"a hotel on a street, a mortgaged railroad",
       [](TestGame& t) {
         t.give(1, 1);  // price 60, mortgage value 30, houses 50
         t.give(1, 5);  // price 200, mortgage value 100
         t.g.square[1].buildings = 5;
         t.g.square[5].squareCode = mortgagedCode(1);
         t.g.player[1].cash = 100;
       },
       100 + 250 + 30, 100 + 250 + 60},
      {"a mortgaged street still counts its houses",
       [](TestGame& t) {
         t.give(1, 3);
         t.g.square[3].buildings = 2;
         t.g.square[3].squareCode = mortgagedCode(1);
       },
       1500 + 100, 1500 + 100},
      {"a whole group counts like any lot",
       [](TestGame& t) {
         t.give(1, 37);
         t.give(1, 39);
       },
       1500 + 175 + 200, 1500 + 350 + 400},
      {"a debt lowers the worth",
       [](TestGame& t) {
         t.give(1, 3);
         t.g.player[1].cash = -300;
       },
       -270, -240},
      // The buildings and the lot are added one after the other: where the cash keeps half
      // a dollar near the edge of single precision, adding them at once would round to
      // 8388982 instead.
      {"a fraction in the cash rounds step by step",
       [](TestGame& t) {
         t.give(1, 37);  // houses 200, mortgage value 175
         t.g.square[37].buildings = 1;
         t.g.player[1].cash = 8388607.5f;
       },
       8388983, 8389158},
  };
  for (const WorthCase& c : cases) {
    TestGame t({"AL", "PC"});
    t.g.soundOn = false;
    c.build(t);
    EXPECT_EQ(netWorth(t.g, 1, LotValuation::mortgageValue), c.byMortgageValue) << c.name;
    EXPECT_EQ(netWorth(t.g, 1, LotValuation::price), c.byPrice) << c.name;
  }
}

}  // namespace
}  // namespace estatium
