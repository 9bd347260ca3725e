// SPDX-License-Identifier: MIT
// The player's action inside raiseCash: a human answers the questions of selling and
// mortgaging, the computer follows its own fixed order. Buildings go back to the bank at
// half their cost; a mortgage brings the property's mortgage value.
#include "finance/raise_steps.h"

#include <optional>
#include <string>

#include "building/square_in_play.h"
#include "console/answers.h"
#include "display/layout.h"
#include "display/square_card.h"

namespace estatium {

namespace {

// "DO YOU WISH TO SELL HOUSES...": only Y or N (either case) is taken; anything else
// beeps and the question comes again on the same row.
bool wantsToSell(Game& g) {
  const char answer = askYesOrNo(
      g.con,
      [&] {
        g.con.locate(20, 1);
        return g.con.inputLine("DO YOU WISH TO SELL HOUSES...", false);
      },
      [&] { blankRow(g, 20); });
  blankRow(g, 20);
  return answer == 'Y';
}

// How many buildings to sell from sq, asked until a count is taken or 0 cancels.
RaiseNext sellFrom(Game& g, int p, int sq) {
  Square& street = g.square[sq];
  for (;;) {
    clearMessageArea(g);
    printAt(g, 17, 1, "HOW MANY HOUSES DO YOU WISH");
    g.con.locate(18, 1);
    const float typed = typedNumber(g.con.inputLine("TO SELL..", false));
    if (typed == 0) {
      clearMessageArea(g);
      return backToQuestion(g);
    }
    g.con.locate(19, 1);
    // A count that can come off this street: whole, 1 up to what stands there. A negative
    // or fractional count is refused like one above the buildings, so that the street
    // keeps a whole 0 to 5 and the bank's stock stays whole.
    const std::optional<int> count = wholeCount(typed, 1, street.buildings);
    if (!count) {
      // No pause: the question comes back at once.
      g.con.printText("THERE AREN'T THAT MANY BUILDINGS HERE!!");
      continue;
    }
    const int n = *count;
    // Selling the whole hotel returns it to the bank; part of it leaves houses standing.
    if (n == 5) {
      g.hotelsLeft += 1;
    } else {
      g.housesLeft += n;
    }
    street.buildings -= n;
    credit(g.player[p].cash, times(n, street.houseCost) * 0.5f);
    redrawSquare(g, g.currentSquare);  // the card shows what is left standing
    clearMessageArea(g);
    return backToQuestion(g);
  }
}

// Which property to sell from. A number that names none of the player's properties is
// answered like a property without buildings; 0 (or text) cancels.
RaiseNext sellBuildings(Game& g, int p, int b) {
  const Player& pl = g.player[p];
  for (;;) {
    g.con.locate(20, 1);
    g.con.printUsing("YOU HAVE ## HOUSES OR HOTELS", b);
    printAt(g, 21, 1, "FROM WHICH PROPERTY DO YOU WISH");
    g.con.locate(22, 1);
    const float v = typedNumber(g.con.inputLine("TO SELL....", false));
    if (v == 0) {
      clearMessageArea(g);
      return backToQuestion(g);
    }
    const int k = propertyIndex(v, pl.deedCount);
    int sq = 0;
    if (k != 0) {
      sq = pl.deeds[k];
      g.currentSquare = sq;
      showSquare(g, g.currentSquare);
    }
    g.con.locate(23, 1);
    if (k == 0 || g.square[sq].buildings == 0) {
      g.con.printText("NO BUILDINGS TO SELL HERE!!", false);
      g.con.pause(1600);
      clearMessageRows(g, 20, 23);
      continue;
    }
    return sellFrom(g, p, sq);
  }
}

// "MORTGAGE... WHICH PROPERTY...": one property, refused when it is not his, carries
// buildings of its own, or is mortgaged already.
RaiseNext mortgageOne(Game& g, int p) {
  const Player& pl = g.player[p];
  g.con.locate(20, 1);
  const float v = typedNumber(g.con.inputLine("MORTGAGE... WHICH PROPERTY...", false));
  g.con.locate(21, 1);
  const int k = propertyIndex(v, pl.deedCount);
  const int sq = (k != 0) ? pl.deeds[k] : 0;

  const char* refusal = nullptr;
  if (k == 0) {
    refusal = "YOU DON'T OWN IT!!";
  } else if (g.square[sq].buildings > 0) {
    refusal = "CAN'T MORTGAGE.... THE HOUSES...";
  } else if (g.square[sq].squareCode.isMortgaged()) {
    refusal = "CAN'T SECOND MORTGAGE....";
  }
  if (refusal != nullptr) {
    g.con.printText(refusal);
    g.con.pause(g.delayFactor * 2000);
    clearMessageArea(g);
    return backToQuestion(g);
  }

  g.currentSquare = sq;
  showSquare(g, g.currentSquare);
  printAt(g, 21, 1, g.square[sq].squareName + " MORTGAGED");
  g.con.locate(22, 1);
  g.con.printUsing("FOR $####", g.square[sq].mortgageValue);
  mortgageLot(g, p, sq);
  return RaiseNext::finish;
}

// Mortgages the computer's unmortgaged deeds, in list order, until one of them has brought
// its cash above 0: the loose lots only, or the lots of its whole groups as well.
void mortgageInOrder(Game& g, int p, bool wholeGroupsToo) {
  const Player& pl = g.player[p];
  for (int k = 1; k <= pl.deedCount; ++k) {
    const int sq = pl.deeds[k];
    const SquareCode code = g.square[sq].squareCode;
    if (code.isMortgaged() || (code.isWholeGroup() && !wholeGroupsToo)) continue;
    mortgageLot(g, p, sq);
    if (pl.cash > 0) return;
  }
}

// Passes over the computer's deeds taking one building off each that has any, until a
// sale has brought its cash above 0. A hotel is sold whole.
void sellInPasses(Game& g, int p) {
  Player& pl = g.player[p];
  for (;;) {
    bool soldAny = false;
    bool moreStanding = false;
    for (int k = 1; k <= pl.deedCount && !(pl.cash > 0); ++k) {
      Square& s = g.square[pl.deeds[k]];
      if (s.buildings == 0) continue;
      if (s.buildings == 5) {
        pl.cash += 2.5f * s.houseCost;
        g.hotelsLeft += 1;
        s.buildings = 0;
      } else {
        pl.cash += 0.5f * s.houseCost;
        g.housesLeft += 1;
        s.buildings -= 1;
      }
      soldAny = true;
      if (s.buildings > 0) moreStanding = true;
    }
    if (pl.cash > 0) return;
    if (moreStanding) continue;
    if (soldAny) showPlayerInPlay(g, p);
    return;
  }
}

}  // namespace

RaiseNext humanRaise(Game& g, int p) {
  if (g.mortgageMode == MortgageMode::settlingDebt) {
    printAt(g, 17, 1, "YOU ARE REQUIRED TO SELL OR");
    printAt(g, 18, 1, "MORTGAGE UNTIL YOU HAVE SATISFIED");
    g.con.locate(19, 1);
    g.con.printUsing("YOUR DEBT OF $#######", g.player[p].cash);
  }
  const int b = buildingCount(g, p);
  if (b > 0 && wantsToSell(g)) return sellBuildings(g, p, b);
  return mortgageOne(g, p);
}

RaiseNext computerRaise(Game& g, int p) {
  const Player& pl = g.player[p];
  printAt(g, 17, 1, "OK... I GUESS I'LL HAVE TO SELL..");

  // Loose lots first: railroads, utilities and streets outside a whole group. At least
  // one goes when there is one, even with the cash already above 0 (so F4 mortgages one).
  mortgageInOrder(g, p, false);
  if (pl.cash >= 0) return RaiseNext::finish;

  sellInPasses(g, p);
  if (pl.cash > 0) return RaiseNext::finish;

  // Then the lots of its whole groups.
  mortgageInOrder(g, p, true);
  if (pl.cash >= 0) return RaiseNext::finish;
  if (g.playerCount >= 3) return RaiseNext::bankrupt;
  endGameOver(g);
}

}  // namespace estatium
