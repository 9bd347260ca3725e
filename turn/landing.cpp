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

// The action chosen by the code of currentSquare.
AfterCard landingDispatch(Game& g) {
  g.con.setColor(g.colorMap[53], 0);
  clearMessageArea(g);

  const int code = g.square[g.currentSquare].squareCode;
  if (code == kCodeChest || code == kCodeChance) return drawDeckCard(g);
  if (isFree(code)) {
    offerProperty(g);
  } else if (earnsRent(code)) {
    chargeRent(g, g.currentPlayer, g.currentSquare);
  } else if (code == kCodeIncomeTax) {
    payIncomeTax(g);
  } else if (code == kCodeFreeParking) {
    freeParking(g);
  } else if (code == kCodeGoToJail) {
    goToJail(g);
  } else if (code == kCodeLuxuryTax) {
    payLuxuryTax(g);
  }
  // The jail (a visit or a failed throw), GO and mortgaged properties: nothing to do.
  return AfterCard::done;
}

}  // namespace

void landOnSquare(Game& g) {
  AfterCard next = landingDispatch(g);
  while (next == AfterCard::landAgain) {
    showSquare(g, g.currentSquare);
    next = landingDispatch(g);
    // The marks of the nearest-railroad and nearest-utility cards serve only the landing
    // they caused: whatever it did (rent, offer, own or mortgaged square), they go.
    g.railRentDouble = false;
    g.utilityRentTenfold = false;
  }
}

}  // namespace estatium
