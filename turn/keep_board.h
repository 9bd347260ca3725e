// SPDX-License-Identifier: MIT
// The saved games of the directory while a game is in play: the board written to the saved
// game with the one saved there before kept aside as ESTAT.BAK, and at the start the claim
// on them, which only one program at a time holds.
#pragma once

#include <optional>
#include <string>

#include "core/game.h"

namespace estatium {

// The saved game written before is kept under this name when a save replaces it.
inline constexpr const char* kSavedGameBackupName = "ESTAT.BAK";
// The message of the program that ends when its players will not play without saving.
inline constexpr const char* kPlayedElsewhereMessage = "estatium: a game is already being played in this directory";

// True when the next start would read these bytes as a saved game.
bool readerAccepts(const std::string& bytes);

// What a save did with the game saved before it.
struct BoardSaved {
  enum class Before { None, Kept, NotKept, Lost };
  Before before = Before::None;
  // Why it was not kept (NotKept: "it is a link"; Lost: "cannot write ESTAT.BAK: ...").
  std::string reason;
  // For NotKept and Lost, what happened as one clause ("the game saved there before is
  // lost: cannot write ESTAT.BAK: Is a directory"); empty otherwise.
  std::string note() const;
};

// Keeps the saved game as ESTAT.BAK (only a file of its own that the reader accepts, with
// its permissions) and writes the board to the saved game, even when only the first
// fails. Throws FileError when the board itself cannot be written, or the reader would
// refuse it; the saved game then stays as it was.
BoardSaved saveBoard(const GameState& board, FileStore& files);

// Writes the bytes of a saved game as the saved game, keeping the one there before as a
// save does (see saveBoard). Throws FileError when they cannot be written.
BoardSaved storeSavedGame(const std::string& bytes, FileStore& files);

// Claims the directory's saved games before the title. Where another program holds them,
// the screen says so in one line and asks whether to play without saving: Y plays on
// (g.playsWithoutSaving) and returns nothing; N returns the end of the program, with the
// same line.
[[nodiscard]] std::optional<ProgramEnd> claimSavedGames(Game& g);

}  // namespace estatium
