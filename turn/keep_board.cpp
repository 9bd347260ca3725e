// SPDX-License-Identifier: MIT
#include "turn/keep_board.h"

#include "console/answers.h"
#include "core/saved_board.h"
#include "core/saved_game.h"

namespace estatium {

namespace {

constexpr const char* kClaimedElsewhere = "A game is already being played in this directory.";
constexpr const char* kPlayWithoutSaving = "Play this one without saving (Y-N)";

}  // namespace

// Decides by a full trial read whose result is dropped. Only SavedGameError counts as a refusal;
// another exception passes through to the caller. storeSavedGame also hands this function to
// copyAside.
bool readerAccepts(const std::string& bytes) {
  try {
    (void)readSavedBoard(bytes);
    return true;
  } catch (const SavedGameError&) {
    return false;
  }
}

// Empty for None and Kept; callers test for that before they append the note to their own line.
std::string BoardSaved::note() const {
  switch (before) {
    case Before::NotKept:
      return std::string("what stood there before is not kept in ") + kSavedGameBackupName + ": " + reason;
    case Before::Lost: return "the game saved there before is lost: " + reason;
    case Before::None:
    case Before::Kept: break;
  }
  return {};
}

BoardSaved saveBoard(const GameState& board, FileStore& files) {
  // Nothing is touched for a board the next start would refuse, nor while another
  // program holds the saved games.
  const std::string bytes = encodeSavedGame(board);
  try {
    (void)readSavedBoard(bytes);
  } catch (const SavedGameError& e) {
    // Rethrown as FileError, the one type that askToSaveTheBoard and keepBoardAfterHangUp catch.
    throw FileError(savedGameReport(e));
  }
  if (!files.claim()) {
    throw FileError(std::string("cannot write ") + kSavedGameName +
                    ": a game is already being played in this directory");
  }
  return storeSavedGame(bytes, files);
}

// Neither checks the bytes nor claims the directory: saveBoard does both before it calls this.
BoardSaved storeSavedGame(const std::string& bytes, FileStore& files) {
  BoardSaved saved;
  // Copied, not moved: a saved game is in its place at every moment.
  try {
    const FileStore::CopyOutcome copy = files.copyAside(kSavedGameName, kSavedGameBackupName, readerAccepts);
    switch (copy.kind) {
      case FileStore::CopyOutcome::Kind::NoFile: break;
      case FileStore::CopyOutcome::Kind::Copied: saved.before = BoardSaved::Before::Kept; break;
      case FileStore::CopyOutcome::Kind::NotCopied:
        saved.before = BoardSaved::Before::NotKept;
        saved.reason = printableText(copy.reason, 80);
        break;
    }
  } catch (const FileError& e) {
    // A throw while copying does not stop the save: the loss is recorded and the new board is
    // still written below.
    saved.before = BoardSaved::Before::Lost;
    saved.reason = printableText(e.what(), 120);
  }
  // A FileError from this call goes to the caller, so a BoardSaved is returned only when the write
  // went through.
  files.replace(kSavedGameName, bytes);
  return saved;
}

// Returning nothing lets the game start, with or without the claim; a ProgramEnd means the player
// declined.
std::optional<ProgramEnd> claimSavedGames(Game& g) {
  Console& con = g.con;
  if (con.files().claim()) return std::nullopt;
  con.clearScreen();
  con.locate(12, 1);
  con.printText(kClaimedElsewhere);
  for (;;) {
    con.locate(14, 1);
    // Blanks out the row, so that a rejected answer is gone when the question is printed again
    // from column 1.
    con.printText(std::string(60, ' '), false);
    con.locate(14, 1);
    con.setAnswerEdge(60);
    const char answer = yesNo(con.inputLine(kPlayWithoutSaving, true));
    if (answer == 'Y') break;
    if (answer == 'N') return refusedStart(kPlayedElsewhereMessage);
    con.beep();
  }
  // Read by keepBoardAfterHangUp and boardForHangUp, which then keep no board.
  g.playsWithoutSaving = true;
  return std::nullopt;
}

}  // namespace estatium
