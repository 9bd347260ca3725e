// SPDX-License-Identifier: MIT
// The one record of a game. Every routine reads and writes these fields directly.
// Squares are 1 to 40 in the order of play (40 is GO, 10 the jail); players 1 to 5 in the
// order of play, the computer after the humans. Players, squares, codes and counts are
// whole numbers, marks are flags, and every amount of money is Money (core/money.h).
#pragma once

#include <string>

#include "core/money.h"
#include "core/table.h"

namespace estatium {

struct Square {
  std::string squareName;  // shown on the card and in messages
  Money squarePrice = 0;   // purchase price; 0 for a square that cannot be bought
  int squareCode = 0;      // kind of square and ownership state (see the code helpers below)
  int groupNext = 0;       // next street of the colour group (a ring); 0 for all others
  int squareColor = 0;     // colour of the group; 0 everywhere on a monochrome display
  Money rentBase = 0;      // rent unimproved; for a railroad the rent worked out at the last landing
  Money rentHouse1 = 0;
  Money rentHouse2 = 0;
  Money rentHouse3 = 0;
  Money rentHouse4 = 0;
  Money rentHotel = 0;
  Money mortgageValue = 0;  // what the bank lends on it
  Money houseCost = 0;      // price of one house; 0 where nothing can be built
  int buildings = 0;        // houses 0 to 4; 5 is a hotel

  friend bool operator==(const Square&, const Square&) = default;
};

struct Player {
  // A human's typed name cut or padded to 5 characters; "PC" for the computer; " " for a
  // slot whose player left the game; 5 blanks (or empty after loading) for unused slots.
  std::string playerName = "     ";
  Money cash = 1500;      // negative while a debt waits to be settled
  int deedCount = 0;      // properties held, 0 to 28
  Table<int, 40> deeds;   // slots 1..deedCount hold square numbers, the rest 0
  int position = 40;      // square of the token; 10 while in jail
  bool inJail = false;    // while in jail
  int jailThrows = 0;     // throws made in jail during this stay
  int jailFreeCards = 0;  // Get Out Of Jail Free cards held

  friend bool operator==(const Player&, const Player&) = default;
};

struct GameState {
  // The board.
  Table<Square, 40> square;
  // The players.
  Table<Player, 5> player;
  // occupant[p][sq] is p while player p's token stands on square sq, else 0.
  Table<Table<int, 40>, 5> occupant;

  // Players and turns.
  int playerCount = 0;    // players in the game, the computer included
  int currentPlayer = 0;  // whose turn it is
  // The square in play: where the current player's token stands when a throw begins and
  // where his landing ended; a command that handles another square (selling, mortgaging,
  // building) makes that one the square in play until a holdings redraw brings it back to
  // the player's own.
  int currentSquare = 40;
  bool autoRollHeld = false;  // after F1: the computer does not throw by itself
  int moveDie1 = 0;           // the dice of the last move, read by the end of the turn
  int moveDie2 = 0;
  bool leftJailOnDoubles = false;  // the player threw doubles to leave jail this turn

  // Dice.
  int die1 = 0;  // the dice of the last throw, 1 to 6
  int die2 = 0;
  int doublesPlayer = 0;  // whose doubles are being counted
  int doublesCount = 0;   // doubles in a row by doublesPlayer

  // Bank and pot.
  Money freeParkingPot = 500;
  int housesLeft = 32;
  int hotelsLeft = 12;

  // Cards that raise the rent of the landing they cause.
  bool railRentDouble = false;
  bool utilityRentTenfold = false;

  // Debts.
  int mortgageMode = 0;       // 0 settling a debt; 1 and 2 while the F4 command runs
  bool gameOverFlag = false;  // the game cannot go on (see endIfOver); never reset

  // Setup and settings.
  bool soundOn = true;           // the optional sounds; F9 switches it
  std::string colorAnswer;       // "Y" colour display, "N" monochrome
  bool distributeDeeds = false;  // the properties are dealt out at the start
  int delayFactor = 3;           // multiplier of every pause

  friend bool operator==(const GameState&, const GameState&) = default;
};

// --- Reading a square code -------------------------------------------------------------
// 0 free; 1..5 owner; 11..15 owner holding the whole colour group; 21..25 mortgaged by the
// owner; fixed codes for the squares that are not properties.
inline constexpr int kCodeChest = 6;
inline constexpr int kCodeChance = 7;
inline constexpr int kCodeIncomeTax = 8;
inline constexpr int kCodeJail = 10;
inline constexpr int kCodeFreeParking = 16;
inline constexpr int kCodeGoToJail = 17;
inline constexpr int kCodeLuxuryTax = 18;
inline constexpr int kCodeGo = 19;

// The owner a property code names, or 0 when it names none.
inline int ownerOf(int code) {
  if (code >= 1 && code <= 5) return code;
  if (code >= 11 && code <= 15) return code - 10;
  if (code >= 21 && code <= 25) return code - 20;
  return 0;
}
inline bool isMortgaged(int code) { return code > 20; }
inline bool isWholeGroup(int code) { return code >= 11 && code <= 15; }
inline bool isFree(int code) { return code == 0; }
// Owned and not mortgaged, in a whole group or not: the property asks rent.
inline bool earnsRent(int code) { return (code >= 1 && code <= 5) || isWholeGroup(code); }
// Player p (1 to 5) owns it, whatever its mortgage or group.
inline bool ownedBy(int code, int p) { return p != 0 && ownerOf(code) == p; }
// The codes of a property of player p: owned, in a whole group held, mortgaged.
inline int ownedCode(int p) { return p; }
inline int wholeGroupCode(int p) { return p + 10; }
inline int mortgagedCode(int p) { return p + 20; }

inline bool isRailroad(int sq) { return sq == 5 || sq == 15 || sq == 25 || sq == 35; }
inline bool isUtility(int sq) { return sq == 12 || sq == 28; }

// The most Get Out Of Jail Free cards a player keeps. The decks never run out of them, and
// a player who declines to use his (the computer does once it has built up) piles them up
// in a very long game. Like money, the count is written to the saved game in at most seven
// digits, exactly; a card drawn beyond it is not kept.
inline constexpr int kMostJailFreeCards = 9999999;

// A player is played by the computer exactly when his name begins with "PC".
inline bool isComputer(const GameState& g, int p) { return g.player[p].playerName.compare(0, 2, "PC") == 0; }
inline bool currentIsComputer(const GameState& g) { return isComputer(g, g.currentPlayer); }
// Whether anyone in the game is a person, who sits at the keyboard to answer questions.
inline bool aPersonPlays(const GameState& g) {
  for (int p = 1; p <= g.playerCount; ++p) {
    if (!isComputer(g, p)) return true;
  }
  return false;
}

}  // namespace estatium
