// SPDX-License-Identifier: MIT
// The one record of a game. Every routine reads and writes these fields directly.
// Squares are 1 to 40 in the order of play (40 is GO, 10 the jail); players 1 to 5 in the
// order of play, the computer after the humans. Players, squares and counts are whole
// numbers, a square's code is a SquareCode (core/square_code.h), marks are flags, and
// every amount of money is Money (core/money.h).
#pragma once

#include <string>

#include "core/money.h"
#include "core/square_code.h"
#include "core/table.h"

namespace estatium {

// What the steps of settling a debt (raiseCash) are run for: a debt, or the F4 command.
enum class MortgageMode {
  settlingDebt,       // a debt is being paid off; the mode whenever F4 is not running
  commandFirstStep,   // F4 has just started: the first sale or mortgage comes unasked
  commandAskingMore,  // F4 under way: after each step the player is asked to mortgage more
};

// The answer to the colour question: "Y" a colour display, "N" a monochrome one.
enum class ColorAnswer { monochrome, color };

struct Square {
  std::string squareName;  // shown on the card and in messages
  Money squarePrice = 0;   // purchase price; 0 for a square that cannot be bought
  SquareCode squareCode;   // kind of square and ownership state (core/square_code.h)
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
  MortgageMode mortgageMode = MortgageMode::settlingDebt;  // F4 or a debt (raiseCash)
  bool gameOverFlag = false;                               // the game cannot go on (see endIfOver); never reset

  // Setup and settings.
  bool soundOn = true;                                // the optional sounds; F9 switches it
  ColorAnswer colorAnswer = ColorAnswer::monochrome;  // set by the colour question
  bool distributeDeeds = false;                       // the properties are dealt out at the start
  int delayFactor = 3;                                // multiplier of every pause

  friend bool operator==(const GameState&, const GameState&) = default;
};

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
