// SPDX-License-Identifier: MIT
#include "turn/landing.h"

#include "display/layout.h"
#include "display/square_card.h"
#include "squares/buying.h"
#include "squares/cards.h"
#include "squares/rent.h"
#include "squares/taxes.h"

namespace estatium {

namespace {

// The action of player p's landing on sq, chosen by the square's code. A card or the Go
// To Jail square that moves the token makes its new square the square of the turn.
AfterCard landingDispatch(Game& g, int p, int sq) {
  g.con.setColor(g.tables->colorMap[Palette::landingMessages], 0);
  clearMessageArea(g);

  const SquareCode code = g.square[sq].squareCode;
  switch (code.kind()) {
    case SquareKind::communityChest:
    case SquareKind::chance: {
      const AfterCard next = drawDeckCard(g, p, sq);
      g.currentSquare = g.player[p].position;
      return next;
    }
    case SquareKind::property:
      if (code.isFree()) {
        offerProperty(g, p, sq);
      } else if (code.earnsRent()) {
        chargeRent(g, p, sq);
      }  // a mortgaged property asks nothing
      break;
    case SquareKind::incomeTax: payIncomeTax(g, p); break;
    case SquareKind::freeParking: freeParking(g, p); break;
    case SquareKind::goToJail:
      goToJail(g, p);
      g.currentSquare = g.player[p].position;
      break;
    case SquareKind::luxuryTax: payLuxuryTax(g, p); break;
    case SquareKind::jail:  // a visit or a failed throw
    case SquareKind::go: break;
  }
  return AfterCard::done;
}

}  // namespace

void landOnSquare(Game& g, int p) {
  AfterCard next = landingDispatch(g, p, g.currentSquare);
  while (next == AfterCard::landAgain) {
    showSquare(g, g.currentSquare);
    next = landingDispatch(g, p, g.currentSquare);
    // The marks of the nearest-railroad and nearest-utility cards serve only the landing
    // they caused: whatever it did (rent, offer, own or mortgaged square), they go.
    g.railRentDouble = false;
    g.utilityRentTenfold = false;
  }
}

}  // namespace estatium
