// The saved game "ESTAT.DAT": 292 lines ended by CR LF, then the byte 1A.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/game.h"

namespace estatium {

inline constexpr const char* kSavedGameName = "ESTAT.DAT";

// What makes a saved game unusable: the line it was found on (0 for the file as a whole)
// and what is wrong there.
struct SavedGameError : std::runtime_error {
  SavedGameError(int line, const std::string& what);
  int line;
};

// The bytes of the saved game for this state.
std::string encodeSavedGame(const GameState& g);
// Reads a saved game into g, checking the whole file before any of it is used.
// Throws SavedGameError and leaves g unchanged when the file is not a valid saved game.
void decodeSavedGame(GameState& g, std::string_view bytes);

// Writes the file through the back end; throws FileError when it cannot.
void writeSavedGame(Game& g);
// Reads the file through the back end; a missing or bad file ends the program.
void readSavedGame(Game& g);

}  // namespace estatium
