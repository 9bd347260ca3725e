#include "squares/card_effects.h"

#include "display/holdings.h"
#include "turn/main_loop.h"
#include "display/layout.h"
#include "display/square_card.h"
#include "movement/move.h"
#include "squares/taxes.h"

namespace estatium {

namespace {

constexpr float kPassGo = 200;

// The lander's cash at column 1 of the row, as "I" for the computer and "YOU" for a human.
void printCash(Game& g, int row) {
  g.con.locate(row, 1);
  const float cash = g.player[g.currentPlayer].cash;
  g.con.printUsing(currentIsComputer(g) ? "I NOW HAVE $#######" : "YOU NOW HAVE $#######", cash);
}

// Takes the lander's token off the card's square and puts it on the target.
void putToken(Game& g, float target) {
  const float p = g.currentPlayer;
  g.occupant[p][g.currentSquare] = 0;
  g.occupant[p][target] = p;
  g.currentSquare = target;
  g.player[p].position = target;
}

// The new square's card, then its own action. The marks of the nearest-railroad and
// nearest-utility cards serve only this landing: whatever it did (rent, offer, own or
// mortgaged square), they are 0 again once it is over.
void landAgain(Game& g) {
  struct ClearRentMarks {
    Game& g;
    ~ClearRentMarks() {
      g.railRentDouble = 0;
      g.utilityRentTenfold = 0;
    }
  } clearMarks{g};
  showSquare(g);
  landingDispatch(g);
}

struct RepairRates {
  float perHouse;
  float perHotel;
  const char* houseLine;  // continues "## HOUSES "
  const char* hotelLine;  // continues "## HOTELS "
  bool cashLineWhenLucky;
};

// The repair bill over the lander's deeds: a hotel is five buildings on one deed.
void payRepairs(Game& g, const RepairRates& rates) {
  clearMessageArea(g);  // the card goes

  const Player& lander = g.player[g.currentPlayer];
  float houses = 0;
  float hotels = 0;
  for (int k = 1; k <= lander.deedCount; ++k) {
    const float b = g.square[lander.deeds[k]].buildings;
    if (b == 5) {
      hotels += 1;
    } else {
      houses += b;
    }
  }

  if (houses == 0 && hotels == 0) {
    printAt(g, 17, 1, "LUCKY...  LUCKY...");
    if (!rates.cashLineWhenLucky) return afterLanding(g);
  } else {
    g.con.locate(17, 1);
    g.con.printUsing("## HOUSES ", houses, false);
    g.con.printUsing(rates.houseLine, houses * rates.perHouse);
    g.con.locate(18, 1);
    g.con.printUsing("## HOTELS ", hotels, false);
    g.con.printUsing(rates.hotelLine, hotels * rates.perHotel);
  }

  // The bill goes to the bank, not to the pot.
  g.player[g.currentPlayer].cash -= hotels * rates.perHotel + houses * rates.perHouse;
  printCash(g, 19);
  return afterLanding(g);
}

}  // namespace

void collectFromEveryPlayer(Game& g) {
  for (int p = 1; p <= g.playerCount; ++p) g.player[p].cash -= 50;
  g.player[g.currentPlayer].cash += 50 * g.playerCount;
  return afterLanding(g);
}

void payEveryPlayer(Game& g) {
  for (int p = 1; p <= g.playerCount; ++p) g.player[p].cash += 50;
  g.player[g.currentPlayer].cash -= 50 * g.playerCount;
  g.con.locate(22, 1);
  return showNewCash(g);
}

void streetRepairs(Game& g) {
  return payRepairs(g, {40, 115, "AT $40 EACH = $####", "AT $115 EACH = $####", true});
}

void generalRepairs(Game& g) {
  return payRepairs(g, {25, 100, "AT $25 EACH = $####", "AT $100 EACH = $####", false});
}

void jailFreeCard(Game& g) {
  g.player[g.currentPlayer].jailFreeCards += 1;
  refreshHoldings(g);
  return afterLanding(g);
}

void cardToJail(Game& g) {
  const float p = g.currentPlayer;
  g.occupant[p][g.currentSquare] = 0;
  g.occupant[p][10] = p;
  g.player[p].inJail = 1;
  g.player[p].jailThrows = 0;
  g.currentSquare = 10;
  g.player[p].position = 10;
  g.con.tone(38, 20);  // sounds whatever soundOn says
  showSquare(g);
  return afterLanding(g);  // no $200
}

void advanceToGo(Game& g) {
  putToken(g, 40);
  showSquare(g);
  return afterLanding(g);  // GO itself has no action
}

void advanceToBoardwalk(Game& g) {
  putToken(g, 39);
  return landAgain(g);
}

void advanceToStCharles(Game& g) {
  // From 22 and 36 the way to square 11 passes GO.
  if (g.currentSquare > 12) g.player[g.currentPlayer].cash += kPassGo;
  putToken(g, 11);
  return landAgain(g);
}

void rideOnReading(Game& g) {
  // From every Chance square the way to square 5 passes GO.
  putToken(g, 5);
  g.player[g.currentPlayer].cash += kPassGo;
  return landAgain(g);
}

void advanceToIllinois(Game& g) {
  if (g.currentSquare > 24) g.player[g.currentPlayer].cash += kPassGo;
  putToken(g, 24);
  return landAgain(g);
}

void goBackThree(Game& g) {
  // Backwards: GO is not passed.
  putToken(g, g.currentSquare - 3);
  return landAgain(g);
}

void nearestRailroad(Game& g) {
  const float from = g.currentSquare;
  float target = 5;
  if (from > 35) {
    g.player[g.currentPlayer].cash += kPassGo;
  } else if (from > 25) {
    target = 35;
  } else if (from > 15) {
    target = 25;
  } else if (from > 5) {
    target = 15;
  }
  putToken(g, target);
  g.railRentDouble = 1;
  return landAgain(g);
}

void nearestUtility(Game& g) {
  const float from = g.currentSquare;
  float target = 12;
  if (from > 28) {
    g.player[g.currentPlayer].cash += kPassGo;
  } else if (from > 12) {
    target = 28;
  }
  putToken(g, target);
  g.utilityRentTenfold = 1;
  return landAgain(g);
}

}  // namespace estatium
