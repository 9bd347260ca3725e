// SPDX-License-Identifier: MIT
// The board at a glance: what each of the 40 squares is and holds, and where each player
// stands, made from the game record alone by one pure function. The panel beside the
// screen is drawn from it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/game_state.h"

namespace estatium {

// What a square is, as the board shows it.
enum class SquareType {
  street,
  railroad,
  utility,
  communityChest,
  chance,
  incomeTax,
  luxuryTax,
  go,
  jail,
  freeParking,
  goToJail,
};

struct SquareSummary {
  SquareType type = SquareType::street;
  std::string name;  // as the game names it; GO for square 40
  int group = 0;     // a street's colour group: the lowest square of it; 0 for the rest
  int color = 0;     // the colour the game gives the square (0 on a monochrome display)
  int owner = 0;     // 0 when nobody owns it (and for every square that is not a property)
  int houses = 0;    // 0 to 4
  bool hotel = false;
  bool mortgaged = false;
  bool wholeGroup = false;  // its owner holds the whole colour group
  std::vector<int> tokens;  // the players standing on it, in the order of play
  friend bool operator==(const SquareSummary&, const SquareSummary&) = default;
};

struct PlayerSummary {
  std::string name;  // without trailing blanks; empty for a player who left the game
  Money cash = 0;
  int deeds = 0;
  int jailCards = 0;
  bool inJail = false;
  bool computer = false;
  bool left = false;  // went bankrupt: his slot is empty
  int position = 0;
  friend bool operator==(const PlayerSummary&, const PlayerSummary&) = default;
};

struct BoardSummary {
  std::array<SquareSummary, 40> squares;  // squares[i] is square i + 1
  std::vector<PlayerSummary> players;     // slot 1 first; those who left after the rest
  int currentPlayer = 0;                  // 0 before the game has players
  bool colour = false;                    // the players answered that the display shows colours
  Money freeParkingPot = 0;
  int housesLeft = 0;
  int hotelsLeft = 0;

  const SquareSummary& square(int sq) const { return squares.at(static_cast<std::size_t>(sq - 1)); }
  friend bool operator==(const BoardSummary&, const BoardSummary&) = default;
};

BoardSummary summarizeBoard(const GameState& g);

}  // namespace estatium
