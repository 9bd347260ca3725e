// SPDX-License-Identifier: MIT
#include "turn/turn.h"

#include <algorithm>
#include <string_view>

#include "building/computer_builds.h"
#include "building/houses.h"
#include "building/square_in_play.h"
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

// A player left with negative cash raises it or leaves the game; with two players left a
// debtor worth nothing ends it. Returns the player current afterwards: after a bankruptcy,
// the one now in turn.
int settleDebt(Game& g, int p, int sq) {
  if (g.player[p].cash >= 0) return p;
  const int now = raiseCash(g, p, sq);
  endIfOver(g);
  return now;
}

}  // namespace

void playTurn(Game& g) {
  const int p = g.currentPlayer;
  const auto inJail = [&] { return g.player[p].inJail; };
  // The throw; a player in jail may first use his card or pay the fine.
  prepareThrow(g);
  if (inJail()) offerJailCard(g, p);
  throwDice(g);
  char dice[] = "THROWS 0 AND 0";
  dice[7] = static_cast<char>('0' + std::clamp(g.die1, 0, 9));
  dice[13] = static_cast<char>('0' + std::clamp(g.die2, 0, 9));
  g.con.log().note(dice);
  // Still in jail, the throw is for doubles: a miss leaves the token on the jail square.
  const bool moves = !inJail() || jailThrow(g, p) == JailThrow::free;

  // The move and the action of the square reached; the third doubles in a row goes to
  // jail without either.
  if (moves && countDoubles(g, p) >= 3) {
    threeDoubles(g, p);
    g.currentSquare = g.player[p].position;
  } else {
    if (moves) {
      g.currentSquare = moveToken(g, p);
      const int sq = g.currentSquare;
      g.con.log().note("LANDS ON ", sq == 40 ? std::string_view("GO") : std::string_view(g.square[sq].squareName));
    }
    landOnSquare(g, p);
  }

  // What follows the landing, for the player and the square it left current: the end of
  // the turn starts again from them, whoever and whatever was shown meanwhile.
  const int turnPlayer = g.currentPlayer;
  const int turnSquare = g.currentSquare;
  // After a bankruptcy what follows the landing is for the player now current.
  const int now = settleDebt(g, turnPlayer, turnSquare);
  if (isComputer(g, now)) {
    proposeTrade(g, now);
    computerBuilds(g, now);
  } else {
    waitAfterTurn(g, now);
  }
  endTurn(g, turnPlayer, turnSquare);
}

void waitAfterTurn(Game& g, int p) {
  for (;;) {
    g.con.locate(22, 1);
    g.con.beep();
    g.con.printText("PRESS ANY KEY TO CONTINUE...", false);
    const Key key = g.con.waitKey();
    switch (key.keyCode()) {
      case kF2: buyHouses(g, p); break;
      case kF5: tradeProperties(g, p); break;
      case kF6: unmortgageProperty(g, p); break;
      default: break;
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
  } else if (bringSquareIntoPlay(g, g.currentPlayer)) {
    // A double, but the player who threw it left the game during the turn and the slot now
    // holds the next player: his throw must start from his own square, not from where the
    // departed player landed.
    showSquare(g, g.currentSquare);
  }
  // Otherwise the last move was a double: the same player throws again.

  if (!currentIsComputer(g) && g.soundOn) g.con.beep();
  g.con.locate(17, 1);
  g.con.printText("OK");
  if (currentIsComputer(g)) g.con.pause(g.delayFactor * 1000);
}

}  // namespace estatium
