// SPDX-License-Identifier: MIT
// Losing the player's terminal or window loses nothing: the board as it stood when the
// turn in play began is written to the saved game, and the next start continues it.
// Ctrl-C is no hang-up: it quits at once and keeps nothing.
#pragma once

#include <optional>
#include <string>

#include "core/game.h"
#include "turn/keep_board.h"

namespace estatium {

// Notes the board as it stands now, between two turns, for a hang-up to keep.
void noteTurnStart(Game& g);
// Writes the board noted last, if a game is in play, to the saved game, the old one
// kept aside first (saveBoard). The one line saying where the board went and what became
// of the game saved before, or why the board could not be kept; empty when no game was
// in play. Never throws: the program is ending.
std::string keepBoardAfterHangUp(Game& g);
// The saved game a hang-up would write now, for a back end to keep aside while the game
// goes on (a page the browser puts away may be discarded without a hang-up): nothing when
// no game is in play, it is played without saving, or the reader would refuse the board.
// Never throws.
std::optional<std::string> boardForHangUp(const Game& g);

}  // namespace estatium
