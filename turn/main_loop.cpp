// SPDX-License-Identifier: MIT
#include "turn/main_loop.h"

#include <optional>

#include "display/holdings.h"
#include "finance/mortgage.h"
#include "finance/trading.h"
#include "finance/unmortgage.h"
#include "turn/end_game.h"
#include "turn/hang_up.h"
#include "turn/turn.h"
#include "turn/turn_order.h"

namespace estatium {

namespace {

// The command of one key; true when it ends the game (F10).
bool dispatch(Game& g, int code) {
  const int p = g.currentPlayer;
  switch (code) {
    case kF1:
      nextPlayer(g);
      g.autoRollHeld = true;
      g.con.log().closeTurn();
      break;
    case kF3:
      g.autoRollHeld = false;
      playTurn(g);
      g.con.log().closeTurn();
      break;
    case kF4: mortgageProperty(g, p, g.currentSquare); break;
    case kF5: tradeProperties(g, p); break;
    case kF6: unmortgageProperty(g, p); break;
    case kF9: toggleSound(g); break;
    case kF10: return true;
    default: break;  // other keys are dropped without a sound
  }
  return false;
}

// The computer throws by itself; whatever was typed meanwhile is dropped. In a game of
// computers only nobody else could end the game, so F10 typed during a computer's turn
// ends it here, once that turn is over; every key typed before it is dropped at once, so
// that the keys typed ahead never fill up in front of it.
int computersKey(Game& g) {
  if (aPersonPlays(g)) {
    (void)g.con.readKey();
    return kF3;
  }
  for (Key k = g.con.readKey(); !k.empty(); k = g.con.readKey()) {
    if (k.keyCode() == kF10) return kF10;
  }
  return kF3;
}

}  // namespace

std::optional<ProgramEnd> mainLoopStep(Game& g) {
  noteTurnStart(g);
  g.con.log().enterTurn(g.player[g.currentPlayer].playerName);
  g.con.setSeating(seatingOf(g, Seating::Phase::Play));
  int code = 0;
  if (currentIsComputer(g) && !g.autoRollHeld) {
    code = computersKey(g);
  } else {
    // Nothing happens until a key comes, so wait for it instead of polling.
    code = g.con.waitKey().keyCode();
  }
  bool byItself = false;
  try {
    if (!dispatch(g, code)) return std::nullopt;
  } catch (const GameOver&) {
    byItself = true;  // the turn left where the rule found the game decided
  }
  g.con.setSeating(seatingOf(g, Seating::Phase::End));
  return endGame(g, byItself);
}

ProgramEnd mainLoop(Game& g) {
  for (;;) {
    if (std::optional<ProgramEnd> end = mainLoopStep(g)) return *end;
  }
}

void toggleSound(Game& g) { g.soundOn = !g.soundOn; }

}  // namespace estatium
