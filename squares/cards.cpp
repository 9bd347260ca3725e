// SPDX-License-Identifier: MIT
// Chance and Community Chest: one card drawn, shown as a coloured block in the message
// area, its amount booked, a pause, then the card's effect.
#include "squares/cards.h"

#include <string>

#include "display/layout.h"
#include "squares/card_effects.h"

namespace estatium {

namespace {

using CardEffect = AfterCard (*)(Game&, int, int);

// A card whose amount is all it does.
AfterCard amountOnly(Game&, int, int) { return AfterCard::done; }

// Cards 1 to 16.
constexpr CardEffect kChestEffects[16] = {
    amountOnly,              // 1 DOCTOR'S FEE
    collectFromEveryPlayer,  // 2 GRAND OPERA OPENING
    amountOnly,              // 3 INCOME TAX REFUND
    amountOnly,              // 4 PAY SCHOOL TAX
    streetRepairs,           // 5 YOU ARE ASSESSED FOR STREET REPAIRS
    amountOnly,              // 6 RECEIVE FOR SERVICES
    amountOnly,              // 7 LIFE INSURANCE MATURES
    amountOnly,              // 8 BANK ERROR
    amountOnly,              // 9 2ND PRIZE
    jailFreeCard,            // 10 GET OUT OF JAIL FREE
    cardToJail,              // 11 GO TO JAIL
    amountOnly,              // 12 PAY HOSPITAL
    advanceToGo,             // 13 AVANCE TO GO
    amountOnly,              // 14 FROM SALE OF STOCK
    amountOnly,              // 15 XMAS FUND MATURES
    amountOnly,              // 16 YOU INHERIT
};

constexpr CardEffect kChanceEffects[16] = {
    nearestUtility,      // 1 AVANCE TO NEAREST UTILITY
    advanceToBoardwalk,  // 2 AVANCE TO BOARDWALK
    advanceToStCharles,  // 3 ADVANCE TO ST. CHARLES PLACE
    amountOnly,          // 4 BANK PAYS YOU DIVIDEND
    nearestRailroad,     // 5 AVANCE TO THE NEAREST RAILROAD
    jailFreeCard,        // 6 GET OUT OF JAIL FREE
    rideOnReading,       // 7 TAKE A RIDE ON THE READING
    amountOnly,          // 8 YOUR BUILDING AND LOAN MATURES
    generalRepairs,      // 9 MAKE GENERAL REPAIRS
    advanceToIllinois,   // 10 ADVANCE TO ILLINOIS AVENUE
    payEveryPlayer,      // 11 ELECTED CHAIRMAN OF THE BOARD
    amountOnly,          // 12 PAY POOR TAX
    goBackThree,         // 13 GO BACK 3 SPACES
    advanceToGo,         // 14 ADVANCE TO GO
    cardToJail,          // 15 GO DIRECTLY TO JAIL
    nearestRailroad,     // 16 ADVANCE TO THE NEAREST RAILROAD
};

constexpr int kCardWidth = 34;

// The card: five rows of full blocks in the deck's colour, the three lines centred on it.
void showCard(Game& g, bool chance, const std::string (&lines)[3]) {
  const bool monochrome = g.colorAnswer != ColorAnswer::color;
  if (monochrome) {
    g.con.setColor(0, 7);
  } else {
    g.con.setColor(chance ? 12 : 14);  // light red or yellow; the background stays
  }
  std::string blocks;
  for (int i = 0; i < kCardWidth; ++i) blocks += "█";
  for (int row = 17; row <= 21; ++row) {
    g.con.locate(row, 1);
    g.con.printText(blocks);
  }

  // Black on the card's colour (the blink flag gives the bright background).
  if (monochrome) {
    g.con.setColor(0, 7);
  } else {
    g.con.setColor(16, chance ? 12 : 14);
  }
  for (int i = 0; i < 3; ++i) {
    g.con.locate(18 + i, centredColumn(1, 33, lines[i].size()));
    g.con.printText(lines[i], false);
  }

  // What follows the card is light grey on black, in monochrome too, so that it shows.
  g.con.setColor(7, 0);
}

// The card's amount goes to the lander's cash; a payment also goes into the pot.
void bookAmount(Game& g, int p, Money amount) {
  Player& lander = g.player[p];
  if (amount < 0) {
    credit(g.freeParkingPot, -amount);
    lander.cash += amount;
  } else {
    credit(lander.cash, amount);
  }
  if (amount == 0) return;
  g.con.locate(22, 1);
  printNewCash(g, p);
}

}  // namespace

AfterCard drawDeckCard(Game& g, int p, int sq) {
  const bool chance = g.square[sq].squareCode.kind() == SquareKind::chance;
  // Every draw is independent: there is no deck order.
  const int card = static_cast<int>(g.con.random() * 16) + 1;

  if (chance) {
    showCard(g, true, {g.tables->chanceText1[card], g.tables->chanceText2[card], g.tables->chanceText3[card]});
    bookAmount(g, p, g.tables->chanceAmount[card]);
  } else {
    showCard(g, false, {g.tables->chestText1[card], g.tables->chestText2[card], g.tables->chestText3[card]});
    bookAmount(g, p, g.tables->chestAmount[card]);
  }
  g.con.pause(g.delayFactor * 1200);

  const CardEffect effect = chance ? kChanceEffects[card - 1] : kChestEffects[card - 1];
  return effect(g, p, sq);
}

}  // namespace estatium
