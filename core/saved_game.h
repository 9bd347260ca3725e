// SPDX-License-Identifier: MIT
// The saved game "ESTAT.DAT": 292 lines ended by CR LF, then the byte 1A.
#pragma once

#include <cstddef>
#include <optional>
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
// Only the saved fields are replaced; everything else keeps the values it has.
void decodeSavedGame(GameState& g, std::string_view bytes);

// Writes the file through the back end; throws FileError when it cannot, or when the
// reader would refuse the board (the reason names the line, as a bad file's report does).
// Either the old or the new file survives whole.
void writeSavedGame(Game& g);
// The same for any board, through the given store.
void writeSavedGame(const GameState& board, FileStore& files);
// Reads the file through the back end. A missing or bad file leaves g unchanged and
// returns the end of the program it calls for: exit status 1 with one line naming the
// file, the line and what is wrong. Nothing once the game is read.
[[nodiscard]] std::optional<ProgramEnd> readSavedGame(Game& g);

// The one-line report of a bad saved game: "ESTAT.DAT line 47: ...".
std::string savedGameReport(const SavedGameError& e);
// Text from outside the game (a system's error description) made safe to show: every
// character that is not printable ASCII becomes "?", and the text is cut to maxLength.
std::string printableText(std::string_view text, std::size_t maxLength);
// A path from the system made safe to show whole: a control character, or a byte that
// begins no UTF-8 character, becomes "?"; every other character stays as it is.
std::string printablePath(std::string_view path);

}  // namespace estatium
