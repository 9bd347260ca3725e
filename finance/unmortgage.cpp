// SPDX-License-Identifier: MIT
// F6: the current player buys back the mortgage of one of his properties from the bank.
#include "finance/unmortgage.h"

#include "building/square_in_play.h"
#include "console/answers.h"
#include "core/group_codes.h"
#include "display/layout.h"

namespace estatium {

namespace {

// A refusal stays on screen for a moment, then the message area is cleared.
void refuse(Game& g, std::string_view message) {
  g.con.printText(message);
  g.con.pause(g.delayFactor * 1800);
  clearMessageArea(g);
}

}  // namespace

void unmortgageProperty(Game& g, int p) {
  Player& player = g.player[p];

  clearMessageArea(g);
  printAt(g, 17, 1, "FOR WHICH PROPERTY DO YOU WISH");
  g.con.locate(18, 1);
  const float v = typedNumber(g.con.inputLine("TO BUY BACK THE MORTGAGE...", false));

  // The number typed is the property's line in the holdings panel; it is checked before
  // it is used to look anything up.
  g.con.locate(19, 1);
  if (beyondList(v, player.deedCount)) return refuse(g, "YOU DON'T EVEN OWN IT...");
  const int k = propertyIndex(v, player.deedCount);
  if (k == 0) return refuse(g, "CAN'T BUY BACK HERE!!!");
  const int sq = player.deeds[k];
  Square& square = g.square[sq];
  if (square.squareCode != SquareCode::mortgaged(p)) return refuse(g, "CAN'T BUY BACK HERE!!!");

  // 110 per cent of the mortgage value; the half dollar of 82.5 and 192.5 stays in cash.
  const Money price = square.mortgageValue + square.mortgageValue * 0.1f;
  if (player.cash < price) return refuse(g, "YOU DON'T HAVE  THE  MONEY!!!");

  player.cash -= price;
  g.con.printUsing("MORTGAGE BOUGHT OUT FOR $####", price);
  square.squareCode = SquareCode::owned(p);
  updateGroupCodes(g, p);  // the whole group is marked again when he holds it all
  showPlayerInPlay(g, p);
  clearMessageArea(g);
}

}  // namespace estatium
