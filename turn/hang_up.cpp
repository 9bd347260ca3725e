// SPDX-License-Identifier: MIT
#include "turn/hang_up.h"

#include "core/saved_game.h"

namespace estatium {

// Copies just the GameState part of the game, so moves made later in the turn leave the noted
// board as it was.
void noteTurnStart(Game& g) { g.boardAtTurnStart = static_cast<const GameState&>(g); }

std::string keepBoardAfterHangUp(Game& g) {
  // Also the way out once endGame has reset the noted board, after the save question was answered
  // N.
  if (!g.boardAtTurnStart) return {};
  if (g.playsWithoutSaving) return "the board is not kept: this game was played without saving";
  BoardSaved saved;
  try {
    saved = saveBoard(*g.boardAtTurnStart, g.con.files());
  } catch (const FileError& e) {
    return "the board could not be kept: " + printableText(e.what(), 200);
  }
  std::string note = std::string("the board of this turn is kept in ") + kSavedGameName;
  if (const std::string before = saved.note(); !before.empty()) note += "; " + before;
  return note;
}

std::optional<std::string> boardForHangUp(const Game& g) {
  if (!g.boardAtTurnStart || g.playsWithoutSaving) return std::nullopt;
  std::string bytes = encodeSavedGame(*g.boardAtTurnStart);
  // No saveBoard call follows here to refuse an unreadable board, so the bytes get their trial
  // read now.
  if (!readerAccepts(bytes)) return std::nullopt;
  return bytes;
}

}  // namespace estatium
