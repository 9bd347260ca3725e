// SPDX-License-Identifier: MIT
// Bankruptcy: who receives the properties, how the later players move down a slot, who
// plays on, and the end of the game when only two players are left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/game.h"
#include "finance/debts.h"
#include "tests/finance/debt_fixture.h"

namespace estatium {
namespace {

using testing::padName;
using testing::ScreenLog;
using testing::TestGame;

constexpr int AL = 1, BO = 2, CY = 3, DI = 4;

struct BankruptGame : testing::DebtGame {
  // The tone sweeps after a bankruptcy are what keep its message on screen a while.
  explicit BankruptGame(std::vector<std::string> names) : DebtGame(std::move(names), true) {}
  void mortgaged(int sq) { g.square[sq].squareCode = ownerOf(g.square[sq].squareCode) + 20; }
  std::vector<int> deedsOf(int p) const {
    std::vector<int> out;
    for (int k = 1; k <= g.player[p].deedCount; ++k) out.push_back(g.player[p].deeds[k]);
    return out;
  }
  int marksOf(int p) const {
    int n = 0;
    for (int sq = 1; sq <= 40; ++sq) n += g.occupant[p][sq] != 0 ? 1 : 0;
    return n;
  }
};

// Every owned property stands in the list of the player its code names, that player is in
// the game, and every list names only its player's properties.
::testing::AssertionResult deedsAgree(const GameState& g) {
  for (int sq = 1; sq <= 40; ++sq) {
    const int owner = ownerOf(g.square[sq].squareCode);
    if (g.square[sq].squarePrice == 0 || owner == 0) continue;
    if (owner > g.playerCount) return ::testing::AssertionFailure() << sq << " owned by empty slot " << owner;
    const Player& pl = g.player[owner];
    bool listed = false;
    for (int k = 1; k <= pl.deedCount; ++k) listed = listed || pl.deeds[k] == sq;
    if (!listed) return ::testing::AssertionFailure() << sq << " missing from the list of " << owner;
  }
  for (int p = 1; p <= 5; ++p) {
    const Player& pl = g.player[p];
    if (p > g.playerCount && pl.deedCount != 0)
      return ::testing::AssertionFailure() << "empty slot " << p << " holds deeds";
    for (int k = 1; k <= pl.deedCount; ++k) {
      if (ownerOf(g.square[pl.deeds[k]].squareCode) != p) {
        return ::testing::AssertionFailure() << pl.deeds[k] << " listed by " << p << " but not his";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Bankruptcy, RentOwedToAPlayerWithFourPlayers) {
  BankruptGame b({"AL", "BO", "CY", "DI"});
  Game& g = b.g;
  b.t.give(CY, 39);
  b.t.give(BO, 1);
  b.t.give(BO, 3);
  b.t.give(BO, 5);
  g.square[1].buildings = 2;
  g.housesLeft = 30;
  b.mortgaged(5);
  b.t.give(DI, 12);
  b.place(CY, 20);
  b.place(DI, 7);
  g.player[CY].cash = 1550;  // the rent is paid in full before the debt is settled
  b.inDebt(BO, -1000, 39);

  b.raise();

  EXPECT_TRUE(b.log.showed(17, "BO    YOU ARE BROKE!!!!"));
  EXPECT_TRUE(b.log.showed(18, "YOU ARE OUT OF THE GAME... SORRY.."));
  EXPECT_EQ(b.t.line(17), "");
  EXPECT_EQ(b.t.line(18), "");

  // CY and DI move down to slots 2 and 3; CY, next in turn, is current.
  EXPECT_EQ(g.playerCount, 3);
  EXPECT_EQ(g.player[1].playerName, padName("AL"));
  EXPECT_EQ(g.player[2].playerName, padName("CY"));
  EXPECT_EQ(g.player[3].playerName, padName("DI"));
  EXPECT_EQ(g.player[4].playerName, " ");
  EXPECT_EQ(g.currentPlayer, 2);
  EXPECT_EQ(b.t.text(1, 40, 6), "CY   ,");

  // CY receives every property mortgaged, in board order, and keeps the rent.
  EXPECT_EQ(b.deedsOf(2), (std::vector<int>{1, 3, 5, 39}));
  for (int sq : {1, 3, 5}) EXPECT_EQ(g.square[sq].squareCode, 22) << sq;
  EXPECT_EQ(g.square[39].squareCode, 2);
  EXPECT_EQ(g.player[2].cash, 1550);
  EXPECT_EQ(b.deedsOf(3), (std::vector<int>{12}));
  EXPECT_EQ(g.square[12].squareCode, 3);
  // The houses stay where they stand; the bank gets nothing back.
  EXPECT_EQ(g.square[1].buildings, 2);
  EXPECT_EQ(g.housesLeft, 30);

  // The tokens follow their players; the bankrupt one leaves the board.
  EXPECT_EQ(g.player[2].position, 20);
  EXPECT_EQ(g.occupant[2][20], 2);
  EXPECT_EQ(g.occupant[2][39], 0);
  EXPECT_EQ(g.player[3].position, 7);
  EXPECT_EQ(g.occupant[3][7], 3);
  EXPECT_EQ(b.marksOf(2), 1);
  EXPECT_EQ(b.marksOf(3), 1);
  EXPECT_EQ(b.marksOf(4), 0);
  EXPECT_EQ(g.player[4].cash, 0);
  EXPECT_EQ(g.player[4].deedCount, 0);
  EXPECT_TRUE(deedsAgree(g));
}

TEST(Bankruptcy, ATaxDebtReturnsEverythingToTheBankWithItsBuildings) {
  BankruptGame b({"AL", "BO", "PC"});
  Game& g = b.g;
  b.t.give(AL, 1);
  b.t.give(AL, 3);
  b.t.give(AL, 5);
  g.square[1].buildings = 5;
  g.hotelsLeft = 11;
  b.mortgaged(5);
  b.inDebt(AL, -1000, 4);

  b.raise();

  for (int sq : {1, 3, 5}) EXPECT_EQ(g.square[sq].squareCode, 0) << sq;
  EXPECT_EQ(g.square[1].buildings, 5);
  EXPECT_EQ(g.hotelsLeft, 11);
  EXPECT_EQ(g.player[1].playerName, padName("BO"));
  EXPECT_EQ(g.player[2].playerName, "PC");
  EXPECT_EQ(g.currentPlayer, 1);
  EXPECT_TRUE(deedsAgree(g));
}

TEST(Bankruptcy, TheCreditorIsTheOwnerOfTheSquareOfTheDebt) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> owned;  // square and owner before the debt
    int debtSquare;
    bool debtSquareMortgaged;
    int receiver;  // slot of the receiver after the players moved down, 0 for the bank
  };
  const Case cases[] = {
      {"rent on CY's street", {{39, CY}}, 39, false, 2},
      {"rent on a street of CY's whole group", {{37, CY}, {39, CY}}, 39, false, 2},
      {"rent on CY's railroad", {{15, CY}}, 15, false, 2},
      {"rent on AL's street, before the debtor", {{39, AL}}, 39, false, 1},
      {"rent on DI's street, after CY", {{39, DI}}, 39, false, 3},
      {"CY's mortgaged street", {{39, CY}}, 39, true, 0},
      {"an unowned street", {}, 39, false, 0},
      {"the debtor's own street", {{39, BO}}, 39, false, 0},
      {"INCOME TAX", {}, 4, false, 0},
      {"CHANCE", {}, 7, false, 0},
      {"IN JAIL", {}, 10, false, 0},
      {"FREE PARKING", {}, 20, false, 0},
      {"GO TO JAIL", {}, 30, false, 0},
      {"LUXURY TAX", {}, 38, false, 0},
      {"GO", {}, 40, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BankruptGame b({"AL", "BO", "CY", "DI"});
    b.g.soundOn = false;
    b.t.give(BO, 5);
    b.mortgaged(5);
    for (const auto& [sq, owner] : c.owned) b.t.give(owner, sq);
    if (c.debtSquareMortgaged) b.mortgaged(c.debtSquare);
    b.inDebt(BO, -1000, c.debtSquare);

    b.raise();

    EXPECT_EQ(b.g.playerCount, 3);
    EXPECT_EQ(b.g.square[5].squareCode, c.receiver == 0 ? 0 : c.receiver + 20);
    EXPECT_TRUE(deedsAgree(b.g));
  }
}

TEST(Bankruptcy, TheLaterPlayersMoveDownAndTheNextInTurnPlays) {
  struct Case {
    std::vector<std::string> names;
    int debtor;
    std::vector<std::string> after;  // names in slots 1 to 5
    int current;
  };
  const Case cases[] = {
      {{"AL", "BO", "PC"}, 3, {"AL   ", "BO   ", " ", "     ", "     "}, 1},  // the last slot
      {{"AL", "BO", "PC"}, 1, {"BO   ", "PC", " ", "     ", "     "}, 1},
      {{"AL", "BO", "CY", "DI", "PC"}, 2, {"AL   ", "CY   ", "DI   ", "PC", " "}, 2},
      {{"AL", "BO", "CY", "DI", "PC"}, 5, {"AL   ", "BO   ", "CY   ", "DI   ", " "}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debtor);
    BankruptGame b(c.names);
    b.g.soundOn = false;
    // Each player holds one lot, so that his properties can be followed.
    const int lots[] = {0, 5, 15, 25, 35, 12};
    for (int p = 1; p <= b.g.playerCount; ++p) b.t.give(p, lots[p]);
    b.inDebt(c.debtor, -1000, 4);

    EXPECT_EQ(b.raise(), c.current);  // the player current after it, as it leaves him

    EXPECT_EQ(b.g.playerCount, static_cast<int>(c.names.size()) - 1);
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(b.g.player[p].playerName, c.after[p - 1]) << p;
    EXPECT_EQ(b.g.currentPlayer, c.current);
    EXPECT_EQ(b.g.square[lots[c.debtor]].squareCode, 0);
    EXPECT_EQ(b.marksOf(static_cast<int>(c.names.size())), 0);
    EXPECT_TRUE(deedsAgree(b.g));
  }
}

TEST(Bankruptcy, ThePlayerNowInTheSlotSettlesHisOwnDebtNext) {
  BankruptGame b({"AL", "BO", "CY", "DI"});
  b.g.soundOn = false;
  b.t.give(CY, 12);  // mortgage value 75
  b.g.player[CY].cash = -10;
  b.place(CY, 12);
  b.inDebt(BO, -1000, 4);
  try {
    b.raise();
    ADD_FAILURE() << "CY was not asked";
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(b.g.currentPlayer, 2);
  EXPECT_EQ(b.g.player[2].playerName, padName("CY"));
  EXPECT_EQ(b.t.text(17, 1, 27), "YOU ARE REQUIRED TO SELL OR");
  EXPECT_EQ(b.t.text(19, 1, 21), "YOUR DEBT OF $    -10");

  b.t.backend.typeLine("1");
  b.raise();
  EXPECT_EQ(b.g.player[2].cash, 65);
  EXPECT_EQ(b.g.square[12].squareCode, 22);
}

// Two players leave in one settlement: the last in turn goes broke on CY's BOARDWALK, and
// AL, next in turn and left in debt earlier with nothing to mortgage, goes broke after him.
// AL's creditor is the owner of the square in play when AL goes broke: the one his token
// stands on, which his panel brought into play, not the square of the first debt.
TEST(Bankruptcy, TheNextDebtorOwesTheOwnerOfTheSquareHeStandsOn) {
  struct Case {
    const char* what;
    int alStandsOn;
    int receiver;  // slot of the receiver of AL's properties in the end, 0 for the bank
  };
  const Case cases[] = {
      {"CY's BOARDWALK, as the player before him", 39, 2},
      {"BO's railroad", 15, 1},
      {"his own street", 1, 0},
      {"an unowned street", 27, 0},
      {"CHANCE", 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BankruptGame b({"AL", "BO", "CY", "PC"});
    Game& g = b.g;  // sound on: its tone sweeps keep each message on screen a while
    b.t.give(AL, 1);
    b.t.give(AL, 3);
    b.mortgaged(1);
    b.mortgaged(3);
    b.t.give(BO, 15);
    b.t.give(CY, 39);
    const int pc = 4;
    b.t.give(pc, 12);
    b.mortgaged(12);
    g.player[AL].cash = -134;
    b.place(AL, c.alStandsOn);
    b.place(BO, 20);
    b.place(CY, 21);
    b.inDebt(pc, -2000, 39);

    EXPECT_EQ(b.raise(), 1);

    EXPECT_TRUE(b.log.showed(17, "PC YOU ARE BROKE!!!!"));
    EXPECT_TRUE(b.log.showed(17, "AL    YOU ARE BROKE!!!!"));

    // Both are gone: BO and CY move down to slots 1 and 2; CY received the computer's lot.
    EXPECT_EQ(g.playerCount, 2);
    EXPECT_EQ(g.player[1].playerName, padName("BO"));
    EXPECT_EQ(g.player[2].playerName, padName("CY"));
    EXPECT_EQ(g.square[12].squareCode, 22);
    for (int sq : {1, 3}) EXPECT_EQ(g.square[sq].squareCode, c.receiver == 0 ? 0 : c.receiver + 20) << sq;
    EXPECT_EQ(b.deedsOf(1).size(), c.receiver == 1 ? 3u : 1u);
    EXPECT_EQ(b.deedsOf(2).size(), c.receiver == 2 ? 4u : 2u);
    EXPECT_TRUE(deedsAgree(g));
  }
}

// The game cannot go on: the main loop then ends it with endGame.
TEST(Bankruptcy, WithTwoPlayersLeftAnUncoverableDebtEndsTheGame) {
  BankruptGame b({"AL", "BO", "CY"});
  b.g.soundOn = false;
  b.t.give(BO, 5);
  b.mortgaged(5);
  b.g.player[BO].cash = -10;  // left in debt by a card of AL's
  b.inDebt(AL, -1000, 4);
  // AL leaves; BO, now in slot 1 of two, has nothing left to mortgage.
  EXPECT_THROW(b.raise(), GameOver);
  EXPECT_EQ(b.g.playerCount, 2);
  EXPECT_EQ(b.g.player[1].playerName, padName("BO"));
}

TEST(Bankruptcy, BuildingsOnMortgagedLandDoNotSaveADebtor) {
  // Worth 50 by his houses, but every property is mortgaged: nothing to raise.
  for (const auto& names : {std::vector<std::string>{"AL", "BO"}, std::vector<std::string>{"AL", "BO", "CY"}}) {
    SCOPED_TRACE(names.size());
    BankruptGame b(names);
    b.g.soundOn = false;
    b.t.give(AL, 1);
    b.mortgaged(1);
    b.g.square[1].buildings = 2;
    b.inDebt(AL, -50, 4);
    if (names.size() == 2) {
      EXPECT_THROW(b.raise(), GameOver);
    } else {
      b.raise();
      EXPECT_EQ(b.g.playerCount, 2);
      EXPECT_EQ(b.g.square[1].squareCode, 0);
      EXPECT_EQ(b.g.square[1].buildings, 2);
    }
  }
}

TEST(Bankruptcy, AComputerStillInDebtAfterSellingEverything) {
  // The hotel brings 125 and the two lots 60: 15 short of the 200 owed.
  for (const auto& names : {std::vector<std::string>{"AL", "PC"}, std::vector<std::string>{"AL", "BO", "PC"}}) {
    SCOPED_TRACE(names.size());
    BankruptGame b(names);
    b.g.soundOn = false;
    const int pc = b.g.playerCount;
    b.t.give(pc, 1);
    b.t.give(pc, 3);
    b.g.square[1].buildings = 5;
    b.inDebt(pc, -200, 4);
    if (names.size() == 2) {
      EXPECT_THROW(b.raise(), GameOver);
      EXPECT_EQ(b.g.player[pc].cash, -15);
    } else {
      b.raise();
      EXPECT_EQ(b.g.playerCount, 2);
      EXPECT_EQ(b.g.player[pc].playerName, " ");
      EXPECT_EQ(b.g.currentPlayer, 1);
    }
    EXPECT_EQ(b.g.square[1].buildings, 0);
  }
}

}  // namespace
}  // namespace estatium
