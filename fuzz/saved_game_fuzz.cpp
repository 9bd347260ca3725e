// SPDX-License-Identifier: MIT
// The saved-game reader must refuse any damaged file cleanly: whatever the bytes, it
// either loads a board or throws SavedGameError, and never reads outside what it was
// given. A board it loads must also write out and read back as the same board.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/board_tables.h"
#include "core/saved_game.h"

namespace {

using estatium::GameState;

GameState newBoard() {
  GameState g;
  g.colorAnswer = estatium::ColorAnswer::color;
  estatium::loadBoardTables(g);
  return g;
}

// One game for the input and one for the board written out and read back. A reading
// replaces every saved field or, when it refuses the file, none, so they need no reset.
GameState& inputGame() {
  static GameState g = newBoard();
  return g;
}
GameState& rereadGame() {
  static GameState g = newBoard();
  return g;
}

// Money keeps seven significant digits in the file, so a value far larger than the game
// ever holds may come back a little changed; everything else comes back exactly.
bool sameMoney(float a, float b) { return a == b || std::fabs(a - b) <= std::fabs(a) * 1e-6f; }

bool sameBoard(const GameState& a, const GameState& b) {
  if (a.playerCount != b.playerCount || !(a.occupant == b.occupant)) return false;
  if (!sameMoney(a.freeParkingPot, b.freeParkingPot)) return false;
  for (int p = 1; p <= 5; ++p) {
    const estatium::Player& x = a.player[p];
    const estatium::Player& y = b.player[p];
    if (x.playerName != y.playerName || !sameMoney(x.cash, y.cash) || x.deedCount != y.deedCount ||
        !(x.deeds == y.deeds) || x.position != y.position || x.inJail != y.inJail || x.jailThrows != y.jailThrows ||
        x.jailFreeCards != y.jailFreeCards) {
      return false;
    }
  }
  for (int sq = 1; sq <= 40; ++sq) {
    if (a.square[sq].squareCode != b.square[sq].squareCode || a.square[sq].buildings != b.square[sq].buildings) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  GameState& g = inputGame();
  try {
    estatium::decodeSavedGame(g, bytes);
  } catch (const estatium::SavedGameError&) {
    return 0;  // refused, as a damaged file must be
  }
  GameState& again = rereadGame();
  try {
    estatium::decodeSavedGame(again, estatium::encodeSavedGame(g));
  } catch (const estatium::SavedGameError&) {
    std::abort();  // a board the reader took could not be read back after writing it
  }
  if (!sameBoard(g, again)) std::abort();
  return 0;
}
