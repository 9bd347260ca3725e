// SPDX-License-Identifier: MIT
// ESTATIUM in a web page: the game on the web back end, one game after another. A game
// that ends leaves its last screen until the page is asked for a new one; a page going
// away keeps the board of the turn's start, as a hang-up does, and a page put away (hidden,
// frozen) keeps it aside, for the next start to resume should the browser discard the
// page meanwhile; a saved game opened on the page starts the game again to continue it.
#include <cstdio>
#include <exception>
#include <string>

#include "console/console.h"
#include "core/game.h"
#include "core/saved_board.h"
#include "core/saved_game.h"
#include "platform/web/web_backend.h"
#include "turn/hang_up.h"
#include "turn/keep_board.h"
#include "turn/play_game.h"

namespace {

// A file opened on the page replaces the saved game only when the reader takes it; the
// saved game it replaces is kept as ESTAT.BAK, as a save keeps it.
std::string openSavedGame(estatium::FileStore& files, const std::string& bytes) {
  using namespace estatium;
  try {
    (void)readSavedBoard(bytes);
  } catch (const SavedGameError& e) {
    return savedGameReport(e);
  }
  try {
    // In the browser a copy aside that fails leaves the saved game as it was.
    (void)storeSavedGame(bytes, files);
  } catch (const FileError& e) {
    return printableText(e.what(), 200);
  }
  return {};
}

// While the game lives, a page put away keeps the board a hang-up would keep.
class KeptWhileAway {
 public:
  KeptWhileAway(estatium::WebBackend& backend, const estatium::Game& game) : backend_(backend) {
    backend_.keepWhileAway([&game] { return estatium::boardForHangUp(game); });
  }
  ~KeptWhileAway() { backend_.keepWhileAway(nullptr); }
  KeptWhileAway(const KeptWhileAway&) = delete;
  KeptWhileAway& operator=(const KeptWhileAway&) = delete;

 private:
  estatium::WebBackend& backend_;
};

}  // namespace

int main() {
  using namespace estatium;
  try {
    WebBackend backend(openSavedGame);
    backend.resumeAwayBoardAs(kSavedGameName, readerAccepts);
    for (;;) {
      ProgramEnd end;
      backend.gameStarts();
      try {
        Console console(backend);
        Game game(console);
        const KeptWhileAway kept(backend, game);
        end = playGame(game);
      } catch (const PlatformExit&) {
        // The page went away, or a saved game was opened: the next game starts at once.
        continue;
      } catch (const std::exception& e) {
        end = {70, std::string("internal error: ") + e.what(), true};
      }
      try {
        backend.holdLastScreen(end.exitCode, end.message, end.exitCode == 1 && end.message == kPlayedElsewhereMessage);
      } catch (const PlatformExit&) {
        // A saved game opened, or the page gone, while the last screen stood.
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "estatium: %s\n", e.what());
    return 1;
  }
}
