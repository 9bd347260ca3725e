// SPDX-License-Identifier: MIT
// Losing the player's terminal or window loses nothing: the board as it stood when the
// turn in play began is written to the saved game, and the next start continues it.
// Ctrl-C is no hang-up: it quits at once and keeps nothing.
#pragma once

#include <string>

#include "core/game.h"

namespace estatium {

// The saved game written before is kept under this name when a hang-up replaces it.
inline constexpr const char* kSavedGameBackupName = "ESTAT.BAK";

// The program's run: startUp, and on a hang-up the board kept before the end goes on
// to main (whose message then says where the board went).
[[noreturn]] void playGame(Game& g);

// Notes the board as it stands now, between two turns, for a hang-up to keep.
void noteTurnStart(Game& g);
// Writes the board noted last, if a game is in play, to the saved game, the old one
// kept aside first. The one line saying where the board went, or why it could not be
// kept; empty when no game was in play. Never throws: the program is ending.
std::string keepBoardAfterHangUp(Game& g);

}  // namespace estatium
