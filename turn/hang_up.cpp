#include "turn/hang_up.h"

#include "core/saved_game.h"
#include "turn/setup.h"

namespace estatium {

void playGame(Game& g) {
  try {
    startUp(g);
  } catch (PlatformExit& exit) {
    if (exit.hungUp) {
      const std::string note = keepBoardAfterHangUp(g);
      if (!note.empty()) exit.reason = "estatium: " + exit.cause + "; " + note;
    }
    throw;
  }
}

void noteTurnStart(Game& g) {
  // Only the saved fields are ever written from the noted board, so after the first turn
  // only they are copied: the tables that never change stay as the first copy has them.
  if (g.boardAtTurnStart) {
    copySavedFields(*g.boardAtTurnStart, g);
  } else {
    g.boardAtTurnStart = static_cast<const GameState&>(g);
  }
}

std::string keepBoardAfterHangUp(Game& g) {
  if (!g.boardAtTurnStart) return {};
  FileStore& files = g.con.files();
  try {
    // Copied, not moved: a saved game is in its place at every moment.
    std::optional<std::string> before;
    try {
      before = files.read(kSavedGameName);
    } catch (const FileError&) {
      // What stands there is no saved game the reader could take; the board replaces it.
    }
    if (before) files.replace(kSavedGameBackupName, *before);
    writeSavedGame(*g.boardAtTurnStart, files);
  } catch (const FileError& e) {
    return "the board could not be kept: " + printableText(e.what(), 200);
  }
  return std::string("the board of this turn is kept in ") + kSavedGameName;
}

}  // namespace estatium
