// SPDX-License-Identifier: MIT
// The two decks: three lines of text and an amount for each of the 16 cards. A line that
// holds a single "." stands for a line without words and prints as that period.
#include "core/card_tables.h"

namespace estatium {

namespace {

// Keeps the wording and the fixed cash effect of both decks and copies them into the tables the
// game reads. A card is known by its place in its array, counted from 1, so text and amount share
// one number and reordering rows renumbers the cards. The dollar figures in the texts are never
// parsed: a changed sum must be changed in the amount too.
struct CardRow {
  const char* line1;
  const char* line2;
  const char* line3;
  Money amount;  // added to the lander's cash when the card is drawn; below 0 a payment
};

// Amount 0 also covers sums that depend on the game: card 5 charges 40 a house and 115 a hotel, so
// two houses and one hotel make 195, which no fixed amount can hold.
constexpr CardRow kChest[16] = {
    {"DOCTOR'S FEE", "PAY $50", ".", -50},
    {"GRAND OPERA OPENING", "COLLECT $50", "FROM EVERY PLAYER", 0},
    {"INCOME TAX REFUND", "COLLECT $20", ".", 20},
    {"PAY SCHOOL TAX", "OF $150", ".", -150},
    {"YOU ARE ASSESSED", "FOR STREET REPAIRS", "$40 PER HOUSE $115 PER HOTEL", 0},
    {"RECEIVE FOR SERVICES", "$25", ".", 25},
    {"LIFE INSURANCE MATURES", "COLLECT $100", ".", 100},
    {"BANK ERROR", "IN YOUR FAVOR", "COLLECT $200", 200},
    {"YOU HAVE WON 2ND PRIZE", "IN A BEAUTY CONTEST", "COLLECT $10", 10},
    {"GET OUT", "OF JAIL FREE", ".", 0},
    {"GO TO JAIL", "GO DIRECTY TO JAIL", "DO NOT PASS GO", 0},
    {"PAY HOSPITAL", "$100", ".", -100},
    {"AVANCE TO GO", "(COLLECT $200)", ".", 200},
    {"FROM SALE OF STOCK", "YOU GET $45", ".", 45},
    {"XMAS FUND MATURES", "COLLECT $100", ".", 100},
    {"YOU INHERIT", "$100", ".", 100},
};

// Card 14 carries its 200 for GO as the amount, while cards 3 and 7 have 0 because their 200
// depends on passing GO.
constexpr CardRow kChance[16] = {
    {"AVANCE TO NEAREST UTILITY", "IF OWNED THROW DICE AND", "PAY OWNER 10 TIMES THE AMT THROWN", 0},
    {"AVANCE TO BOARDWALK", ".", ".", 0},
    {"ADVANCE TO ST. CHARLES", "PLACE", "IF YOU PASS GO COLLECT $200", 0},
    {"BANK PAYS YOU", "DIVIDEND OF $50", ".", 50},
    {"AVANCE TO THE NEAREST", "RAILROAD AND PAY OWNER", "TWICE THE RENTAL HE IS DUE", 0},
    {"GET OUT OF JAIL", "FREE", ".", 0},
    {"TAKE A RIDE ON THE", "READING", "IF YOU PASS GO COLLECT $200", 0},
    {"YOUR BUILDING AND LOAN", "MATURES", "COLLECT $150", 150},
    {"MAKE GENERAL REPAIRS ON ALL", "YOUR PROPERTY", "HOUSES $25 - HOTELS $100", 0},
    {"ADVANCE TO ILLINOIS", "AVENUE", ".", 0},
    {"YOU HAVE BEEN ELECTED CHAIRMAN", "OF THE BOARD", "PAY EACH PLAYER $50", 0},
    {"PAY POOR TAX", "OF $15", ".", -15},
    {"GO BACK", "3 SPACES", ".", 0},
    {"ADVANCE TO GO", "(COLLECT $200)", ".", 200},
    {"GO DIRECTLY TO JAIL", "DO NOT PASS GO", "DO NOT COLLECT $200", 0},
    {"ADVANCE TO THE NEAREST", "RAILROAD AND PAY OWNER", "TWICE THE RENTAL HE IS DUE", 0},
};

}  // namespace

void loadCardTables(Tables& t) {
  // Both decks share this loop, so they must stay the same size; card n comes from row n - 1.
  for (int n = 1; n <= 16; ++n) {
    const CardRow& chest = kChest[n - 1];
    t.chestText1[n] = chest.line1;
    t.chestText2[n] = chest.line2;
    t.chestText3[n] = chest.line3;
    // The sign is kept: card 1 holds -50, which takes cash of 1500 to 1450.
    t.chestAmount[n] = chest.amount;

    const CardRow& chance = kChance[n - 1];
    t.chanceText1[n] = chance.line1;
    t.chanceText2[n] = chance.line2;
    t.chanceText3[n] = chance.line3;
    t.chanceAmount[n] = chance.amount;
  }
}

}  // namespace estatium
