// SPDX-License-Identifier: MIT
// Bankruptcy: a player who cannot cover his debt leaves the game. His properties go to
// the player whose rent he owes, every one mortgaged, or back to the bank as unowned; the
// players after him move down one slot so that slots 1 to playerCount stay filled.
#include "finance/bankruptcy.h"

#include "core/group_codes.h"
#include "display/layout.h"

namespace estatium {

namespace {

// The player owed: the owner of the square on which the debt arose, when that square is
// another player's property that earns rent (owned, or part of a whole group). A debt on
// any other square, a mortgaged property or the debtor's own goes to the bank (0).
int creditorOf(const GameState& g, int debtor) {
  const int code = g.square[g.currentSquare].squareCode;
  if (!earnsRent(code) || ownedBy(code, debtor)) return 0;
  return ownerOf(code);
}

// Every deed of p goes to the creditor, mortgaged whatever its state, or to the bank as
// unowned. Buildings stay where they stand; the bank's stock does not change.
void handOverDeeds(GameState& g, int p, int creditor) {
  Player& debtor = g.player[p];
  for (int k = 1; k <= debtor.deedCount; ++k) {
    const int sq = debtor.deeds[k];
    if (creditor == 0) {
      g.square[sq].squareCode = 0;
    } else {
      Player& c = g.player[creditor];
      c.deedCount += 1;
      c.deeds[c.deedCount] = sq;
      g.square[sq].squareCode = mortgagedCode(creditor);
    }
    debtor.deeds[k] = 0;
  }
  debtor.deedCount = 0;
}

void clearTokenMarks(GameState& g, int p) {
  for (int sq = 1; sq <= 40; ++sq) g.occupant[p][sq] = 0;
}

// The player in slot i + 1 moves into the empty slot i, with his properties (their codes
// renumbered to i; the whole-group marks come back afterwards) and his token mark.
void moveDown(GameState& g, int i) {
  Player& to = g.player[i];
  Player& from = g.player[i + 1];

  to.cash = from.cash;
  to.position = from.position;
  to.inJail = from.inJail;
  to.jailThrows = from.jailThrows;
  to.jailFreeCards = from.jailFreeCards;
  to.playerName = from.playerName;
  from.cash = 0;
  from.position = 0;
  from.inJail = false;
  from.jailThrows = 0;
  from.jailFreeCards = 0;
  from.playerName = " ";

  to.deedCount = from.deedCount;
  for (int k = 1; k <= to.deedCount; ++k) {
    const int sq = from.deeds[k];
    to.deeds[k] = sq;
    from.deeds[k] = 0;
    g.square[sq].squareCode = isMortgaged(g.square[sq].squareCode) ? mortgagedCode(i) : ownedCode(i);
  }
  from.deedCount = 0;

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

RaiseNext declareBankrupt(Game& g) {
  const int p = g.currentPlayer;
  const int creditor = creditorOf(g, p);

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

  // The player now in the slot is current (the next in turn), or player 1 when the slot
  // was the last; the close shows him, and an F4 command ends here.
  g.currentPlayer = p > g.playerCount ? 1 : p;
  g.mortgageMode = 0;
  return RaiseNext::finish;
}

}  // namespace estatium
