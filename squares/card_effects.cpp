// SPDX-License-Identifier: MIT
#include "squares/card_effects.h"

#include "building/square_in_play.h"
#include "display/layout.h"
#include "display/square_card.h"
#include "movement/jail.h"
#include "squares/taxes.h"

namespace estatium {

namespace {

constexpr Money kPassGo = 200;

// Takes the lander's token off the card's square and puts it on the target.
void putToken(Game& g, int p, int target) {
  g.occupant[p][g.player[p].position] = 0;
  g.occupant[p][target] = p;
  g.player[p].position = target;
}

struct RepairRates {
  Money perHouse;
  Money perHotel;
  const char* houseLine;  // continues "## HOUSES "
  const char* hotelLine;  // continues "## HOTELS "
  bool cashLineWhenLucky;
};

// The repair bill over the lander's deeds: a hotel is five buildings on one deed.
AfterCard payRepairs(Game& g, int p, const RepairRates& rates) {
  clearMessageArea(g);  // the card goes

  const Player& lander = g.player[p];
  int houses = 0;
  int hotels = 0;
  for (int k = 1; k <= lander.deedCount; ++k) {
    const int b = g.square[lander.deeds[k]].buildings;
    if (b == 5) {
      hotels += 1;
    } else {
      houses += b;
    }
  }

  if (houses == 0 && hotels == 0) {
    printAt(g, 17, 1, "LUCKY...  LUCKY...");
    if (!rates.cashLineWhenLucky) return AfterCard::done;
  } else {
    g.con.locate(17, 1);
    g.con.printUsing("## HOUSES ", houses, false);
    g.con.printUsing(rates.houseLine, times(houses, rates.perHouse));
    g.con.locate(18, 1);
    g.con.printUsing("## HOTELS ", hotels, false);
    g.con.printUsing(rates.hotelLine, times(hotels, rates.perHotel));
  }

  // The bill goes to the bank, not to the pot.
  g.player[p].cash -= times(hotels, rates.perHotel) + times(houses, rates.perHouse);
  g.con.locate(19, 1);
  printNewCash(g, p);
  return AfterCard::done;
}

}  // namespace

AfterCard collectFromEveryPlayer(Game& g, int lander, int) {
  for (int p = 1; p <= g.playerCount; ++p) g.player[p].cash -= 50;
  credit(g.player[lander].cash, times(g.playerCount, 50));
  return AfterCard::done;
}

AfterCard payEveryPlayer(Game& g, int lander, int) {
  // The lander's own 50 comes back out of his payment at once, so only the others' is a
  // credit that can reach the top.
  for (int p = 1; p <= g.playerCount; ++p) {
    if (p == lander) {
      g.player[p].cash += 50;
    } else {
      credit(g.player[p].cash, 50);
    }
  }
  g.player[lander].cash -= times(g.playerCount, 50);
  g.con.locate(22, 1);
  showNewCash(g, lander);
  return AfterCard::done;
}

AfterCard streetRepairs(Game& g, int p, int) {
  return payRepairs(g, p, {40, 115, "AT $40 EACH = $####", "AT $115 EACH = $####", true});
}

AfterCard generalRepairs(Game& g, int p, int) {
  return payRepairs(g, p, {25, 100, "AT $25 EACH = $####", "AT $100 EACH = $####", false});
}

AfterCard jailFreeCard(Game& g, int p, int) {
  Player& lander = g.player[p];
  if (lander.jailFreeCards < kMostJailFreeCards) lander.jailFreeCards += 1;
  showPlayerInPlay(g, p);
  return AfterCard::done;
}

AfterCard cardToJail(Game& g, int p, int) {
  sendToJail(g, p);
  g.con.tone(38, 20);  // sounds whatever soundOn says
  showSquare(g, kJailSquare);
  return AfterCard::done;  // no $200
}

AfterCard advanceToGo(Game& g, int p, int) {
  putToken(g, p, 40);
  showSquare(g, 40);
  return AfterCard::done;  // GO itself has no action
}

AfterCard advanceToBoardwalk(Game& g, int p, int) {
  putToken(g, p, 39);
  return AfterCard::landAgain;
}

AfterCard advanceToStCharles(Game& g, int p, int sq) {
  // From 22 and 36 the way to square 11 passes GO.
  if (sq > 12) credit(g.player[p].cash, kPassGo);
  putToken(g, p, 11);
  return AfterCard::landAgain;
}

AfterCard rideOnReading(Game& g, int p, int) {
  // From every Chance square the way to square 5 passes GO.
  putToken(g, p, 5);
  credit(g.player[p].cash, kPassGo);
  return AfterCard::landAgain;
}

AfterCard advanceToIllinois(Game& g, int p, int sq) {
  if (sq > 24) credit(g.player[p].cash, kPassGo);
  putToken(g, p, 24);
  return AfterCard::landAgain;
}

AfterCard goBackThree(Game& g, int p, int sq) {
  // Backwards: GO is not passed.
  putToken(g, p, sq - 3);
  return AfterCard::landAgain;
}

AfterCard nearestRailroad(Game& g, int p, int from) {
  int target = 5;
  if (from > 35) {
    credit(g.player[p].cash, kPassGo);
  } else if (from > 25) {
    target = 35;
  } else if (from > 15) {
    target = 25;
  } else if (from > 5) {
    target = 15;
  }
  putToken(g, p, target);
  g.railRentDouble = true;
  return AfterCard::landAgain;
}

AfterCard nearestUtility(Game& g, int p, int from) {
  int target = 12;
  if (from > 28) {
    credit(g.player[p].cash, kPassGo);
  } else if (from > 12) {
    target = 28;
  }
  putToken(g, p, target);
  g.utilityRentTenfold = true;
  return AfterCard::landAgain;
}

}  // namespace estatium
