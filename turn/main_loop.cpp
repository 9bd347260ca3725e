#include "turn/main_loop.h"

#include "building/computer_builds.h"
#include "building/houses.h"
#include "turn/end_game.h"
#include "display/holdings.h"
#include "display/layout.h"
#include "display/square_card.h"
#include "finance/computer_trade.h"
#include "finance/debts.h"
#include "finance/mortgage.h"
#include "finance/trading.h"
#include "movement/dice.h"

namespace estatium {

namespace {

constexpr int kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF9 = 67, kF10 = 68;

}  // namespace

void mainLoopStep(Game& g) {
  int code = 0;
  if (currentIsComputer(g) && g.autoRollHeld != 1) {
    // The computer throws by itself; whatever was typed meanwhile is dropped.
    (void)g.con.readKey();
    code = kF3;
  } else {
    // Nothing happens until a key comes, so wait for it instead of polling.
    code = g.con.waitKey().keyCode();
  }

  switch (code) {
    case kF1:
      nextPlayer(g);
      g.autoRollHeld = 1;
      break;
    case kF3:
      g.autoRollHeld = 0;
      rollDice(g);
      break;
    case kF4:
      mortgageProperty(g);
      break;
    case kF5:
      tradeProperties(g);
      break;
    case kF6:
      unmortgageProperty(g);
      break;
    case kF9:
      toggleSound(g);
      break;
    case kF10:
      endGame(g);
    default:
      break;  // other keys are dropped without a sound
  }
}

void mainLoop(Game& g) {
  for (;;) mainLoopStep(g);
}

void afterLanding(Game& g) {
  g.turnPlayer = g.currentPlayer;
  g.turnSquare = g.currentSquare;
  if (g.player[g.currentPlayer].cash < 0) {
    raiseCash(g);
    if (g.gameOverFlag == "Y") endGame(g);
  }
  if (!currentIsComputer(g)) return waitAfterTurn(g);
  proposeTrade(g);  // which ends in computerBuilds, which ends in endTurn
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
    if (!key.isExtended()) return endTurn(g);
  }
}

void endTurn(Game& g) {
  g.currentPlayer = g.turnPlayer;
  g.currentSquare = g.turnSquare;
  clearMessageArea(g);

  // The player of this turn may have left the game from the last slot, which is now empty.
  const bool slotEmpty = g.currentPlayer > g.playerCount || g.player[g.currentPlayer].playerName == " ";
  if (g.leftJailOnDoubles == 1) {
    g.leftJailOnDoubles = 0;
    nextPlayer(g);
  } else if (slotEmpty) {
    nextPlayer(g);
  } else if (g.player[g.currentPlayer].inJail != 0) {
    nextPlayer(g);
  } else if (g.moveDie1 != g.moveDie2) {
    nextPlayer(g);
  } else if (g.currentSquare != g.player[g.currentPlayer].position) {
    // A double, but the player who threw it left the game during the turn and the slot now
    // holds the next player: his throw must start from his own square, not from where the
    // departed player landed.
    g.currentSquare = g.player[g.currentPlayer].position;
    showSquare(g);
  }
  // Otherwise the last move was a double: the same player throws again.

  if (!currentIsComputer(g) && g.soundOn == 1) g.con.beep();
  g.con.locate(17, 1);
  g.con.printText("OK");
  if (currentIsComputer(g)) g.con.pause(g.delayFactor * 1000);
}

void toggleSound(Game& g) {
  if (g.soundOn == 1) {
    g.soundOn = 0;
  } else if (g.soundOn == 0) {
    g.soundOn = 1;
  }
}

}  // namespace estatium
