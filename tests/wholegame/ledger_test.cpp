// SPDX-License-Identifier: MIT
// The money ledger on hand-made moves: every way the bank really pays or is paid passes,
// and the faults a routine could make (money paid but not received, a wrong price, $200
// for nothing) are caught.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "tests/support/test_game.h"
#include "tests/support/whole_game.h"
#include "tests/wholegame/money_ledger.h"

namespace estatium::wholegame {
namespace {

using estatium::testing::TestGame;

struct Move {
  const char* name;
  std::function<void(Game&, TestGame&)> before;  // the board the ledger starts from
  std::function<void(Game&)> move;               // what a routine did in one step
  std::function<void(Game&)> then = nullptr;     // what it did before the next look, if anything
};

std::ostream& operator<<(std::ostream& os, const Move& m) { return os << m.name; }

void nothing(Game&, TestGame&) {}
void ownsBaltic(Game&, TestGame& t) { t.give(1, 3); }
void mortgagedBaltic(Game& g, TestGame& t) {
  t.give(1, 3);
  g.square[3].squareCode = 21;
}
void ownsTheBlueGroup(Game&, TestGame& t) {
  t.give(1, 1);
  t.give(1, 3);
}
void threeHousesOnBaltic(Game& g, TestGame& t) {
  ownsTheBlueGroup(g, t);
  g.square[3].buildings = 3;
}
void standsOn(Game& g, int sq) {
  g.occupant[1][g.player[1].position] = 0;
  g.player[1].position = sq;
  g.occupant[1][sq] = 1;
  g.currentSquare = sq;
}
void buysBaltic(Game& g, Money price) {
  g.player[1].cash -= price;
  g.player[1].deedCount = 1;
  g.player[1].deeds[1] = 3;
  g.square[3].squareCode = 1;
}
void tradesBalticTo2(Game& g, int code) {
  g.player[1].deedCount = 0;
  g.player[1].deeds[1] = 0;
  g.player[2].deedCount = 1;
  g.player[2].deeds[1] = 3;
  g.square[3].squareCode = code;
}
// Player 1, with $2 and MEDITERANEAN AVENUE, owes player 2 the rent of BALTIC AVENUE and
// leaves the game: player 2 is paid, receives the deed mortgaged, and the players after
// the leaver move down a slot with their properties.
// Player 1 has left: players 2 and 3 move down a slot, their tokens with them.
void player1Gone(Game& g) {
  g.player[1] = g.player[2];
  g.player[2] = g.player[3];
  g.player[3] = Player{};
  g.player[3].playerName = " ";
  g.player[3].cash = 0;
  g.playerCount = 2;
  g.occupant.fill(Table<int, 40>{});
  g.occupant[1][40] = 1;
  g.occupant[2][40] = 2;
}
void leavesOwingRent(Game& g, Money rentReceived) {
  g.player[2].cash += rentReceived;
  player1Gone(g);
  g.player[1].deedCount = 2;
  g.player[1].deeds[1] = 1;
  g.player[1].deeds[2] = 3;
  g.square[1].squareCode = 21;
  g.square[3].squareCode = 1;
}
// Player 1, deep in debt after a trade, draws the card that makes every other player pay
// him $50, is still in debt and leaves the game owing the bank: the two others move down
// a slot and what he still owed is written off.
void deepInDebt(Game& g, TestGame&) { g.player[1].cash = -8813; }
void collectsFromEveryPlayerAndLeaves(Game& g, Money paid2, Money paid3) {
  g.player[2].cash -= paid2;
  g.player[3].cash -= paid3;
  player1Gone(g);
}
void player2OwnsBalticAndPlayer1Mediterranean(Game& g, TestGame& t) {
  t.give(2, 3);
  t.give(1, 1);
  g.player[1].cash = 2;
}

// Player 1, with no cash and no deeds, owes player 2 the rent of BALTIC AVENUE: player 2 is
// paid at once, player 1 is written off to nothing and still seen under his name, then
// leaves the game.
void ownsNothing(Game& g, TestGame& t) {
  t.give(2, 3);
  g.player[1].cash = 0;
}
void paidByTheEmptyHanded(Game& g, Money rentReceived) { g.player[2].cash += rentReceived; }
// Player 1, with $2 and ORIENTAL AVENUE with two houses, owes player 2 the rent of BALTIC
// AVENUE; player 2, deep in debt from a trade, receives the deed mortgaged with the houses
// standing, moves down into slot 1 as the player in play and sells them before the next
// look.
void player2InDebtAndPlayer1WithHouses(Game& g, TestGame& t) {
  t.give(2, 3);
  t.give(1, 6);
  g.square[6].buildings = 2;
  g.player[1].cash = 2;
  g.player[2].cash = -1000;
}
void creditorSellsTheHousesHeWasHanded(Game& g, Money saleReceived) {
  g.player[2].cash += 4;
  player1Gone(g);
  g.player[1].deedCount = 2;
  g.player[1].deeds[1] = 3;
  g.player[1].deeds[2] = 6;
  g.square[3].squareCode = 1;
  g.square[6].squareCode = 21;
  g.square[6].buildings = 0;
  g.player[1].cash += saleReceived;
}
// Player 1, $200 in debt with no deeds (a board saved as the game ended over that debt and
// played on), passes GO: the $200 brings him to nothing, seen only once he has landed on
// COMMUNITY CHEST, and the turn then passes to player 2.
void inDebtOnParkPlace(Game& g, TestGame&) {
  g.player[1].cash = -200;
  standsOn(g, 37);
}
void collectsOnGoThenTheTurnPasses(Game& g) {
  standsOn(g, 2);
  g.player[1].cash = 0;
  g.currentPlayer = 2;
}

class SoundMoves : public ::testing::TestWithParam<Move> {};
class FaultyMoves : public ::testing::TestWithParam<Move> {};

std::vector<std::string> ledgerAfter(const Move& m) {
  TestGame t({"AL", "BO", "PC"});
  t.g.soundOn = false;
  m.before(t.g, t);
  MoneyLedger ledger(t.g);
  m.move(t.g);
  ledger.observe(t.g);
  if (m.then) {
    m.then(t.g);
    ledger.observe(t.g);
  }
  ledger.endOfTurn(t.g);
  return ledger.violations();
}

TEST_P(SoundMoves, AreExplainedByTheBank) {
  for (const std::string& v : ledgerAfter(GetParam())) ADD_FAILURE() << v;
}

TEST_P(FaultyMoves, AreCaught) { EXPECT_FALSE(ledgerAfter(GetParam()).empty()); }

const auto name = [](const ::testing::TestParamInfo<Move>& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(
    Ledger, SoundMoves,
    ::testing::Values(
        Move{"RentBetweenPlayers", nothing, [](Game& g) { g.player[1].cash -= 50, g.player[2].cash += 50; }},
        Move{"TaxIntoThePot", nothing, [](Game& g) { g.player[1].cash -= 75, g.freeParkingPot += 75; }},
        Move{"IncomeTaxWithAFraction", nothing,
             [](Game& g) { g.player[1].cash -= 150.05f, g.freeParkingPot += 150.05f; }},
        Move{"PurchaseAtThePrice", nothing, [](Game& g) { buysBaltic(g, 60); }},
        Move{"MortgageBringsItsValue", ownsBaltic,
             [](Game& g) { g.square[3].squareCode = 21, g.player[1].cash += 30; }},
        Move{"BuyBackCostsTenPerCentMore", mortgagedBaltic,
             [](Game& g) { g.square[3].squareCode = 1, g.player[1].cash -= 33; }},
        Move{"AHouseAtItsCost", ownsTheBlueGroup, [](Game& g) { g.square[3].buildings = 1, g.player[1].cash -= 50; }},
        Move{"AHotelOrderedAsFiveCostsFive", threeHousesOnBaltic,
             [](Game& g) { g.square[3].buildings = 5, g.player[1].cash -= 250; }},
        Move{"AHotelOnThreeHousesCostsTwo", threeHousesOnBaltic,
             [](Game& g) { g.square[3].buildings = 5, g.player[1].cash -= 100; }},
        Move{"HousesSoldAtHalfTheirCost", threeHousesOnBaltic,
             [](Game& g) { g.square[3].buildings = 1, g.player[1].cash += 50; }},
        Move{"PassingGoPaysTwoHundred", [](Game& g, TestGame&) { standsOn(g, 38); },
             [](Game& g) { standsOn(g, 2), g.player[1].cash += 200; }},
        Move{"AdvanceToGoPaysOnce", [](Game& g, TestGame&) { standsOn(g, 17); },
             [](Game& g) { g.player[1].cash += 200, standsOn(g, 40); }},
        Move{"GoingToJailPassesNoGo", [](Game& g, TestGame&) { standsOn(g, 36); },
             [](Game& g) { standsOn(g, 10), g.player[1].inJail = true; }},
        Move{"ACardOnChance", [](Game& g, TestGame&) { standsOn(g, 7); }, [](Game& g) { g.player[1].cash += 150; }},
        Move{"StreetRepairsToTheBank", [](Game& g, TestGame& t) { threeHousesOnBaltic(g, t), standsOn(g, 17); },
             [](Game& g) { g.player[1].cash -= 120; }},
        Move{"FreeParkingPaysThePot", [](Game& g, TestGame&) { standsOn(g, 20), g.freeParkingPot = 900; },
             [](Game& g) { g.player[1].cash += 900, g.freeParkingPot = 500; }},
        Move{"ATradeKeepsTheMortgage", mortgagedBaltic, [](Game& g) { tradesBalticTo2(g, 22); }},
        Move{"ATradeForCash", ownsBaltic,
             [](Game& g) { tradesBalticTo2(g, 2), g.player[2].cash -= 90, g.player[1].cash += 90; }},
        Move{"ADebtorLeavesHisCreditorTheRent", player2OwnsBalticAndPlayer1Mediterranean,
             [](Game& g) { leavesOwingRent(g, 4); }},
        Move{"ADebtorPaidByEveryPlayerLeavesOwingTheRest", deepInDebt,
             [](Game& g) { collectsFromEveryPlayerAndLeaves(g, 50, 50); }},
        Move{"APlayerWithNothingLeavesHisCreditorTheRent", ownsNothing, [](Game& g) { paidByTheEmptyHanded(g, 4); },
             player1Gone},
        Move{"ACreditorSellsTheHousesHeWasHanded", player2InDebtAndPlayer1WithHouses,
             [](Game& g) { creditorSellsTheHousesHeWasHanded(g, 50); }},
        Move{"ADebtorBroughtToNothingByGoCollectsForHisPass", inDebtOnParkPlace, [](Game& g) { standsOn(g, 40); },
             collectsOnGoThenTheTurnPasses}),
    name);

INSTANTIATE_TEST_SUITE_P(
    Ledger, FaultyMoves,
    ::testing::Values(
        Move{"RentPaidButNotReceived", nothing, [](Game& g) { g.player[1].cash -= 50; }},
        Move{"RentReceivedTwice", nothing, [](Game& g) { g.player[1].cash -= 50, g.player[2].cash += 100; }},
        Move{"TaxThatNeverReachesThePot", nothing, [](Game& g) { g.player[1].cash -= 75; }},
        Move{"APropertyForNothing", nothing, [](Game& g) { buysBaltic(g, 0); }},
        Move{"APropertyAtTheWrongPrice", nothing, [](Game& g) { buysBaltic(g, 50); }},
        Move{"AMortgageAtThePrice", ownsBaltic, [](Game& g) { g.square[3].squareCode = 21, g.player[1].cash += 60; }},
        Move{"ABuyBackWithoutTheInterest", mortgagedBaltic,
             [](Game& g) { g.square[3].squareCode = 1, g.player[1].cash -= 30; }},
        Move{"AHouseForNothing", ownsTheBlueGroup, [](Game& g) { g.square[3].buildings = 1; }},
        Move{"HousesSoldAtTheirFullCost", threeHousesOnBaltic,
             [](Game& g) { g.square[3].buildings = 1, g.player[1].cash += 100; }},
        Move{"TwoHundredWithoutPassingGo", nothing, [](Game& g) { g.player[1].cash += 200; }},
        Move{"PassingGoWithoutTheTwoHundred", [](Game& g, TestGame&) { standsOn(g, 33); },
             [](Game& g) { standsOn(g, 2); }},
        Move{"ACardPayingMoreThanItSays", [](Game& g, TestGame&) { standsOn(g, 7); },
             [](Game& g) { g.player[1].cash += 151; }},
        Move{"ThePotPaidButNotStartedAgain", [](Game& g, TestGame&) { standsOn(g, 20), g.freeParkingPot = 900; },
             [](Game& g) { g.player[1].cash += 900; }},
        Move{"ATradeThatDropsTheMortgage", mortgagedBaltic, [](Game& g) { tradesBalticTo2(g, 2); }},
        Move{"APropertyBackToTheBankFromAPlayerInTheGame", ownsBaltic,
             [](Game& g) { g.square[3].squareCode = 0, g.player[1].deedCount = 0, g.player[1].deeds[1] = 0; }},
        Move{"CashThatIsNoNumber", nothing,
             [](Game& g) { g.player[2].cash = std::numeric_limits<Money>::quiet_NaN(); }},
        Move{"ADebtorLeavesHisCreditorMoreThanTheRent", player2OwnsBalticAndPlayer1Mediterranean,
             [](Game& g) { leavesOwingRent(g, 40); }},
        Move{"ADebtorPaidMoreThanACardAsksLeaves", deepInDebt,
             [](Game& g) { collectsFromEveryPlayerAndLeaves(g, 50, 70); }},
        Move{"APlayerWithNothingLeavesHisCreditorMoreThanTheRent", ownsNothing,
             [](Game& g) { paidByTheEmptyHanded(g, 40); }, player1Gone},
        Move{"APlayerWithNothingPaysARentAndStays", ownsNothing, [](Game& g) { paidByTheEmptyHanded(g, 4); }},
        Move{"ACreditorSellsTheHousesHeWasHandedAtTheirFullCost", player2InDebtAndPlayer1WithHouses,
             [](Game& g) { creditorSellsTheHousesHeWasHanded(g, 100); }},
        // The last player leaves with his cash but his deed, unchanged, still names his slot.
        Move{"ALeaverKeepsHisDeed", [](Game&, TestGame& t) { t.give(3, 39); },
             [](Game& g) { g.player[3].playerName = " ", g.player[3].cash = 0, g.playerCount = 2; }}),
    name);

}  // namespace
TEST(LedgerLooks, TheCallsOfOneConsoleServiceFindTheBoardAsTheFirstFoundIt) {
  // The soak looks only at the first call of each console service; the later calls of the
  // same service (the flush, clock and speaker of a tone, the shakes of a pause) must see
  // nothing the ledger follows changed.
  for (std::uint32_t seed : {2u, 9u}) {
    GameSetup setup;
    setup.names = {"PC1", "PC2", "PC3"};
    setup.seed = seed;
    Limits limits;
    limits.maxSteps = 300;
    WholeGame game(setup, limits);
    MoneyView seen;
    std::uint64_t service = ~std::uint64_t{0};
    int later = 0;
    game.onCall = [&] {
      if (game.con.serviceCount() != service) {
        service = game.con.serviceCount();
        seen = MoneyView::of(game.g);
        return;
      }
      ++later;
      ASSERT_TRUE(seen.sameAs(game.g)) << "seed " << seed << ", call after " << later << " later calls";
    };
    (void)game.play();
    EXPECT_GT(later, 1000) << "seed " << seed;
  }
}

}  // namespace estatium::wholegame
