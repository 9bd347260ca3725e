// SPDX-License-Identifier: MIT
// The one record of a game. Every routine reads and writes these fields directly.
// Squares are 1 to 40 in the order of play (40 is GO, 10 the jail); players 1 to 5 in the
// order of play, the computer after the humans. Every number is single precision, as the
// game was written: money is whole in almost every case, but the ten per cent charges
// leave fractions that stay in the fields and are rounded only when shown.
#pragma once

#include <algorithm>
#include <string>

#include "core/table.h"

namespace estatium {

struct Square {
  std::string squareName;  // shown on the card and in messages
  float squarePrice = 0;   // purchase price; 0 for a square that cannot be bought
  float squareCode = 0;    // kind of square and ownership state (see the code helpers below)
  float groupNext = 0;     // next street of the colour group (a ring); 0 for all others
  float squareColor = 0;   // colour of the group; 0 everywhere on a monochrome display
  float rentBase = 0;      // rent unimproved; for a railroad the rent worked out at the last landing
  float rentHouse1 = 0;
  float rentHouse2 = 0;
  float rentHouse3 = 0;
  float rentHouse4 = 0;
  float rentHotel = 0;
  float mortgageValue = 0;  // what the bank lends on it
  float houseCost = 0;      // price of one house; 0 where nothing can be built
  float buildings = 0;      // houses 0 to 4; 5 is a hotel
};

struct Player {
  // A human's typed name cut or padded to 5 characters; "PC" for the computer; " " for a
  // slot whose player left the game; 5 blanks (or empty after loading) for unused slots.
  std::string playerName = "     ";
  float cash = 1500;          // negative while a debt waits to be settled
  float deedCount = 0;        // properties held, 0 to 28
  Table<float, 40> deeds;     // slots 1..deedCount hold square numbers, the rest 0
  float position = 40;        // square of the token; 10 while in jail
  float inJail = 0;           // 1 while in jail
  float jailThrows = 0;       // throws made in jail during this stay
  float jailFreeCards = 0;    // Get Out Of Jail Free cards held
};

struct GameState {
  // The board.
  Table<Square, 40> square;
  // The players.
  Table<Player, 5> player;
  // occupant[p][sq] is p while player p's token stands on square sq, else 0.
  Table<Table<float, 40>, 5> occupant;

  // Players and turns.
  float playerCount = 0;     // players in the game, the computer included
  float currentPlayer = 0;   // whose turn it is
  // The square in play: where the current player's token stands when a throw begins and
  // where his landing ended; a command that handles another square (selling, mortgaging,
  // building) makes that one the square in play until a holdings redraw brings it back to
  // the player's own.
  float currentSquare = 40;
  float autoRollHeld = 0;    // 1 after F1: the computer does not throw by itself
  float moveDie1 = 0;        // the dice of the last move, read by the end of the turn
  float moveDie2 = 0;
  float leftJailOnDoubles = 0;  // the player threw doubles to leave jail this turn

  // Dice.
  float die1 = 0;  // the dice of the last throw, 1 to 6
  float die2 = 0;
  float doublesPlayer = 0;  // whose doubles are being counted
  float doublesCount = 0;   // doubles in a row by doublesPlayer

  // Bank and pot.
  float freeParkingPot = 500;
  float housesLeft = 32;
  float hotelsLeft = 12;

  // Cards that raise the rent of the landing they cause.
  float railRentDouble = 0;
  float utilityRentTenfold = 0;

  // Debts.
  float mortgageMode = 0;    // 0 settling a debt; 1 and 2 while the F4 command runs
  bool gameOverFlag = false;  // the game cannot go on (see endIfOver); never reset

  // Setup and settings.
  float soundOn = 1;         // the optional sounds; F9 switches it
  std::string colorAnswer;   // "Y" colour display, "N" monochrome
  float distributeDeeds = 0; // 1 when the properties are dealt out at the start
  float delayFactor = 3;     // multiplier of every pause
};

// --- Reading a square code -------------------------------------------------------------
// 0 free; 1..5 owner; 11..15 owner holding the whole colour group; 21..25 mortgaged by the
// owner; fixed codes for the squares that are not properties.
inline constexpr float kCodeChest = 6;
inline constexpr float kCodeChance = 7;
inline constexpr float kCodeIncomeTax = 8;
inline constexpr float kCodeJail = 10;
inline constexpr float kCodeFreeParking = 16;
inline constexpr float kCodeGoToJail = 17;
inline constexpr float kCodeLuxuryTax = 18;
inline constexpr float kCodeGo = 19;

// The owner a property code names, or 0 when it names none.
inline int ownerOf(float code) {
  if (code >= 1 && code <= 5) return static_cast<int>(code);
  if (code >= 11 && code <= 15) return static_cast<int>(code) - 10;
  if (code >= 21 && code <= 25) return static_cast<int>(code) - 20;
  return 0;
}
inline bool isMortgaged(float code) { return code > 20; }
inline bool isWholeGroup(float code) { return code >= 11 && code <= 15; }
inline bool isFree(float code) { return code == 0; }
// Owned and not mortgaged, in a whole group or not: the property asks rent.
inline bool earnsRent(float code) { return (code >= 1 && code <= 5) || isWholeGroup(code); }
// Player p (1 to 5) owns it, whatever its mortgage or group.
inline bool ownedBy(float code, int p) { return p != 0 && ownerOf(code) == p; }
// The codes of a property of player p: owned, in a whole group held, mortgaged.
inline float ownedCode(int p) { return static_cast<float>(p); }
inline float wholeGroupCode(int p) { return static_cast<float>(p + 10); }
inline float mortgagedCode(int p) { return static_cast<float>(p + 20); }

inline bool isRailroad(int sq) { return sq == 5 || sq == 15 || sq == 25 || sq == 35; }
inline bool isUtility(int sq) { return sq == 12 || sq == 28; }

// The range of every amount of money the game keeps: a player's cash and the Free Parking
// pot. Both ends fill the seven places of "$#######" exactly ("-999999", "9999999"), every
// amount in it is written to the saved game without an exponent (it stays below ten
// million), and every whole dollar in it is exact in single precision (below 2^24), so
// the game's sums of whole dollars lose nothing. The reader refuses a file with money
// outside it, and a trade's cash that would carry anyone outside it is asked again.
inline constexpr float kLeastMoney = -999999;
inline constexpr float kMostMoney = 9999999;
inline bool isMoneyInRange(float v) { return v >= kLeastMoney && v <= kMostMoney; }
// Money paid to a player or into the pot: a plain sum, except that it stops at kMostMoney,
// what is paid beyond it staying with the bank. A very long game makes money without end
// ($200 at every pass of GO), and so every board it reaches can still be saved. Debts stay
// far from kLeastMoney: a debt is settled after the landing that made it.
inline void credit(float& money, float amount) { money = std::min(money + amount, kMostMoney); }

// The most Get Out Of Jail Free cards a player keeps. The decks never run out of them, and
// a player who declines to use his (the computer does once it has built up) piles them up
// in a very long game. Like money, the count is written to the saved game in at most seven
// digits, exactly; a card drawn beyond it is not kept.
inline constexpr float kMostJailFreeCards = 9999999;

// A player is played by the computer exactly when his name begins with "PC".
inline bool isComputer(const GameState& g, int p) {
  return g.player[p].playerName.compare(0, 2, "PC") == 0;
}
inline bool currentIsComputer(const GameState& g) { return isComputer(g, g.currentPlayer); }
// Whether anyone in the game is a person, who sits at the keyboard to answer questions.
inline bool aPersonPlays(const GameState& g) {
  for (int p = 1; p <= g.playerCount; ++p) {
    if (!isComputer(g, p)) return true;
  }
  return false;
}

}  // namespace estatium
