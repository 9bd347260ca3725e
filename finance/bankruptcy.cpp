// SPDX-License-Identifier: MIT
// Bankruptcy: a player who cannot cover his debt leaves the game. His properties go to
// the player whose rent he owes, every one mortgaged, or back to the bank as unowned; the
// players after him move down one slot so that slots 1 to playerCount stay filled.
#include "finance/bankruptcy.h"

#include "core/group_codes.h"
#include "display/layout.h"
#include "finance/deeds.h"

namespace estatium {

namespace {

// The player owed: the owner of square sq, when it is another player's property that
// earns rent (owned, or part of a whole group). A debt on any other square, a mortgaged
// property or the debtor's own goes to the bank (0).
int creditorOf(const GameState& g, int debtor, int sq) {
  const SquareCode code = g.square[sq].squareCode;
  if (!code.earnsRent() || code.ownedBy(debtor)) return 0;
  return code.owner();
}

// Every deed of p goes to the creditor, mortgaged whatever its state, or to the bank as
// unowned. Buildings stay where they stand; the bank's stock does not change.
void handOverDeeds(GameState& g, int p, int creditor) {
  Player& debtor = g.player[p];
  while (debtor.deedCount > 0) {
    const int sq = debtor.deeds[1];
    passDeed(g, p, creditor, sq);
    if (creditor != 0) g.square[sq].squareCode = SquareCode::mortgaged(creditor);
  }
}

void clearTokenMarks(GameState& g, int p) {
  for (int sq = 1; sq <= 40; ++sq) g.occupant[p][sq] = 0;
}

// The player in slot i + 1 moves into the empty slot i, with his properties (their codes
// renumbered to i, a mortgage kept; the whole-group marks come back afterwards) and his
// token mark. Slot i + 1 is left empty.
void moveDown(GameState& g, int i) {
  Player& to = g.player[i];
  Player& from = g.player[i + 1];
  to = from;
  from = Player{};
  from.playerName = " ";
  from.cash = 0;
  from.position = 0;
  for (int k = 1; k <= to.deedCount; ++k) {
    Square& s = g.square[to.deeds[k]];
    s.squareCode = codeForNewOwner(s.squareCode, i);
  }

  clearTokenMarks(g, i);
  clearTokenMarks(g, i + 1);
  g.occupant[i][to.position] = i;
}

// Each player behind an empty slot moves down one; the blank name he leaves behind moves
// every later player down in the same pass.
void closeGap(GameState& g) {
  for (int i = 1; i <= g.playerCount - 1; ++i) {
    if (g.player[i].playerName == " ") moveDown(g, i);
  }
}

}  // namespace

int declareBankrupt(Game& g, int p, int sq) {
  const int creditor = creditorOf(g, p, sq);

  handOverDeeds(g, p, creditor);
  g.player[p].cash = 0;  // what is left of the debt is written off
  if (creditor != 0) updateGroupCodes(g, creditor);

  clearMessageArea(g);
  printAt(g, 17, 1, g.player[p].playerName + " YOU ARE BROKE!!!!");
  printAt(g, 18, 1, "YOU ARE OUT OF THE GAME... SORRY..");

  g.player[p].playerName = " ";
  clearTokenMarks(g, p);
  closeGap(g);
  g.playerCount -= 1;
  for (int i = 1; i <= g.playerCount; ++i) updateGroupCodes(g, i);

  // An F4 command ends here. The player now in the slot is the next in turn, or player 1
  // when the slot was the last.
  g.mortgageMode = MortgageMode::settlingDebt;
  return p > g.playerCount ? 1 : p;
}

}  // namespace estatium
