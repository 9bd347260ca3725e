// SPDX-License-Identifier: MIT
#include "turn/turn.h"

#include "building/computer_builds.h"
#include "building/houses.h"
#include "display/holdings.h"
#include "display/layout.h"
#include "display/square_card.h"
#include "finance/computer_trade.h"
#include "finance/debts.h"
#include "finance/trading.h"
#include "finance/unmortgage.h"
#include "movement/dice.h"
#include "movement/jail.h"
#include "movement/move.h"
#include "turn/landing.h"
#include "turn/turn_order.h"

namespace estatium {

namespace {

bool currentInJail(const GameState& g) { return g.player[g.currentPlayer].inJail; }

// A player left with negative cash raises it or leaves the game; with two players left a
// debtor worth nothing ends it.
void settleDebt(Game& g) {
  if (g.player[g.currentPlayer].cash >= 0) return;
  raiseCash(g);
  endIfOver(g);
}

}  // namespace

void playTurn(Game& g) {
  // The throw; a player in jail may first use his card or pay the fine.
  prepareThrow(g);
  if (currentInJail(g)) offerJailCard(g);
  throwDice(g);
  // Still in jail, the throw is for doubles: a miss leaves the token on the jail square.
  const bool moves = !currentInJail(g) || jailThrow(g) == JailThrow::free;

  // The move and the action of the square reached; the third doubles in a row goes to
  // jail without either.
  if (moves && countDoubles(g) >= 3) {
    threeDoubles(g);
  } else {
    if (moves) moveToken(g);
    landOnSquare(g);
  }

  // What follows the landing, for the player and the square it left current: the end of
  // the turn starts again from them, whoever and whatever was shown meanwhile.
  const int turnPlayer = g.currentPlayer;
  const int turnSquare = g.currentSquare;
  settleDebt(g);
  if (currentIsComputer(g)) {
    proposeTrade(g);
    computerBuilds(g);
  } else {
    waitAfterTurn(g);
  }
  endTurn(g, turnPlayer, turnSquare);
}

void waitAfterTurn(Game& g) {
  for (;;) {
    g.con.locate(22, 1);
    g.con.beep();
    g.con.printText("PRESS ANY KEY TO CONTINUE...", false);
    const Key key = g.con.waitKey();
    switch (key.keyCode()) {
      case kF2:
        buyHouses(g);
        break;
      case kF5:
        tradeProperties(g);
        break;
      case kF6:
        unmortgageProperty(g);
        break;
      default:
        break;
    }
    if (!key.isExtended()) return;
  }
}

void endTurn(Game& g, int turnPlayer, int turnSquare) {
  g.currentPlayer = turnPlayer;
  g.currentSquare = turnSquare;
  clearMessageArea(g);

  // The player of this turn may have left the game from the last slot, which is now empty.
  const bool slotEmpty = g.currentPlayer > g.playerCount || g.player[g.currentPlayer].playerName == " ";
  if (g.leftJailOnDoubles) {
    g.leftJailOnDoubles = false;
    nextPlayer(g);
  } else if (slotEmpty) {
    nextPlayer(g);
  } else if (g.player[g.currentPlayer].inJail) {
    nextPlayer(g);
  } else if (g.moveDie1 != g.moveDie2) {
    nextPlayer(g);
  } else if (g.currentSquare != g.player[g.currentPlayer].position) {
    // A double, but the player who threw it left the game during the turn and the slot now
    // holds the next player: his throw must start from his own square, not from where the
    // departed player landed.
    g.currentSquare = g.player[g.currentPlayer].position;
    showSquare(g, g.currentSquare);
  }
  // Otherwise the last move was a double: the same player throws again.

  if (!currentIsComputer(g) && g.soundOn) g.con.beep();
  g.con.locate(17, 1);
  g.con.printText("OK");
  if (currentIsComputer(g)) g.con.pause(g.delayFactor * 1000);
}

}  // namespace estatium
