// SPDX-License-Identifier: MIT
// Settling a debt: raiseCash makes the player sell buildings back to the bank and mortgage
// properties until his cash is above 0, or declares him bankrupt, or ends the game when
// only two players are left. The F4 command runs the same steps in its mortgage mode
// (MortgageMode::commandFirstStep, then commandAskingMore), asking after each action whether to mortgage more.
#include "finance/debts.h"

#include <string>

#include "building/square_in_play.h"
#include "console/answers.h"
#include "core/group_codes.h"
#include "display/layout.h"
#include "display/square_card.h"
#include "finance/bankruptcy.h"
#include "finance/net_worth.h"
#include "finance/raise_steps.h"

namespace estatium {

int buildingCount(const GameState& g, int p) {
  const Player& pl = g.player[p];
  int b = 0;
  for (int k = 1; k <= pl.deedCount; ++k) {
    const int n = g.square[pl.deeds[k]].buildings;
    b += (n == 5) ? 1 : n;
  }
  return b;
}

void mortgageLot(GameState& g, int p, int sq) {
  credit(g.player[p].cash, g.square[sq].mortgageValue);
  g.square[sq].squareCode = SquareCode::mortgaged(p);
}

namespace {

bool allDeedsMortgaged(const GameState& g, int p) {
  const Player& pl = g.player[p];
  int mortgaged = 0;
  for (int k = 1; k <= pl.deedCount; ++k) {
    if (g.square[pl.deeds[k]].squareCode.isMortgaged()) ++mortgaged;
  }
  return mortgaged == pl.deedCount;
}

RaiseNext playerAction(Game& g, int p) { return isComputer(g, p) ? computerRaise(g, p) : humanRaise(g, p); }

// The debt loop: sell or mortgage once more, until the cash is above 0. A debtor whose
// every property is already mortgaged has nothing left to raise.
RaiseNext settleDebt(Game& g, int p) {
  if (g.player[p].cash > 0) return RaiseNext::finish;
  if (allDeedsMortgaged(g, p)) {
    if (g.playerCount >= 3) return RaiseNext::bankrupt;
    endGameOver(g);
  }
  return playerAction(g, p);
}

// F4: the first action comes without a question; after it the player is asked whether to
// mortgage more, answered with one key press.
RaiseNext askMortgageMore(Game& g, int p) {
  if (g.mortgageMode == MortgageMode::commandFirstStep) {
    g.mortgageMode = MortgageMode::commandAskingMore;
    return playerAction(g, p);
  }
  const char answer = askYesOrNo(g.con, [&] {
    printAt(g, 17, 1, "DO YOU WISH TO MORTGAGE MORE...", false);
    std::string typed = keyAnswer(g.con);
    blankRow(g, 17);
    return typed;
  });
  if (answer == 'Y') return playerAction(g, p);
  g.mortgageMode = MortgageMode::settlingDebt;
  return RaiseNext::finish;
}

// Entry: the net worth decides whether the player can pay at all.
RaiseNext enterRaise(Game& g, int p) {
  const Money worth = netWorth(g, p, LotValuation::mortgageValue);
  if (worth < 1) {
    if (g.playerCount > 2) return RaiseNext::bankrupt;
    // With two players left the game is over; the caller ends it (endIfOver).
    g.gameOverFlag = true;
    g.mortgageMode = MortgageMode::settlingDebt;
    return RaiseNext::done;
  }
  g.con.pause(g.delayFactor * 2000);
  clearMessageArea(g);
  return g.mortgageMode != MortgageMode::settlingDebt ? RaiseNext::mortgageMore : RaiseNext::debtLoop;
}

// The close (RaiseNext::finish); turnSquare is the square on which the debt arose.
RaiseNext finishRaise(Game& g, int p, int turnSquare) {
  if (g.mortgageMode != MortgageMode::settlingDebt) {
    // F4 goes on: the panel shows the new cash, then the question comes again.
    showPlayerInPlay(g, p);
    g.con.pause(g.delayFactor * 2000);
    clearMessageArea(g);
    return RaiseNext::mortgageMore;
  }
  g.currentSquare = turnSquare;
  updateGroupCodes(g, p);
  showSquare(g, turnSquare);
  showPlayerInPlay(g, p);
  clearMessageArea(g);
  // After a bankruptcy the debtor is the one now in the slot, who may be in debt too; and
  // F4 pressed by a debtor ends in the debt loop.
  return g.player[p].cash < 0 ? RaiseNext::debtLoop : RaiseNext::done;
}

}  // namespace

int raiseCash(Game& g, int debtor, int debtSquare) {
  int p = debtor;
  RaiseNext next = enterRaise(g, p);
  while (next != RaiseNext::done) {
    switch (next) {
      case RaiseNext::mortgageMore: next = askMortgageMore(g, p); break;
      case RaiseNext::finish: next = finishRaise(g, p, debtSquare); break;
      case RaiseNext::bankrupt:
        // The creditor is the owner of the square in play as he goes broke. For a player
        // who comes next after a bankruptcy still in debt, that is the square his token
        // stands on, which his panel brought into play, not the square of the first debt.
        // The player now in the slot is current and settles his own debt, if any.
        p = declareBankrupt(g, p, g.currentSquare);
        g.currentPlayer = p;
        next = RaiseNext::finish;
        break;
      default: next = settleDebt(g, p); break;
    }
  }
  return p;
}

}  // namespace estatium
