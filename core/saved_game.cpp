// SPDX-License-Identifier: MIT
// The saved game: written whole when the players keep the board at the end of a game,
// read back whole when a game is continued. Nothing read from the file is trusted: every
// item is checked, and the game is touched only once the whole file has passed.
#include "core/saved_game.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "console/number_format.h"
#include "core/saved_board.h"
#include "platform/shared/cp437.h"
#include "platform/shared/utf8.h"

namespace estatium {

SavedGameError::SavedGameError(int l, const std::string& w) : std::runtime_error(w), line(l) {}

namespace {

// Numbers after the first start at positions 15, 29, 43, 57 and 71: the line is padded
// with blanks to the next multiple of 14 before each of them. Every item, a count, a mark
// or money, is written as the number it is.
template <class... Values>
std::string numberLine(Values... values) {
  std::string line;
  for (const double v : {static_cast<double>(values)...}) {
    if (!line.empty()) line.append((14 - line.size() % 14) % 14, ' ');
    line += formatNumber(v);
  }
  return line;
}

}  // namespace

std::string encodeSavedGame(const GameState& g) {
  std::string out;
  auto put = [&out](const std::string& line) {
    out += line;
    out += "\r\n";
  };
  // Names are written in the PC's character set, one byte a character.
  for (int p = 1; p <= 5; ++p) put(cp437FromUtf8(g.player[p].playerName, '?'));
  put(numberLine(g.playerCount));
  for (int sq = 1; sq <= 40; ++sq) put(numberLine(g.square[sq].buildings));
  for (int j = 1; j <= 40; ++j) {
    for (int p = 1; p <= 5; ++p) put(numberLine(g.occupant[p][j], g.player[p].deeds[j]));
  }
  for (int p = 1; p <= 5; ++p) {
    const Player& pl = g.player[p];
    put(numberLine(pl.cash, pl.deedCount, pl.position, pl.inJail, pl.jailThrows, pl.jailFreeCards));
  }
  for (int sq = 1; sq <= 40; ++sq) put(numberLine(g.square[sq].squareCode));
  put(numberLine(g.freeParkingPot));
  out += kSavedGameEndMark;
  return out;
}

void decodeSavedGame(GameState& g, std::string_view bytes) {
  const SavedBoard s = readSavedBoard(bytes);

  const int players = s.playerCount.whole();
  for (int p = 1; p <= 5; ++p) {
    Player& pl = g.player[p];
    pl.playerName = cp437ToUtf8(s.name[p]);
    // A player named with five blanks reads back empty (leading blanks are skipped);
    // he gets his five blanks back so that the game goes on with the name it had.
    if (p <= players && pl.playerName.empty()) pl.playerName = "     ";
    for (int j = 1; j <= 40; ++j) {
      g.occupant[p][j] = s.occupant[p][j].whole();
      pl.deeds[j] = s.deed[p][j].whole();
    }
    pl.cash = s.cash[p].value;
    pl.deedCount = s.deedCount[p].whole();
    pl.position = s.position[p].whole();
    pl.inJail = s.inJail[p].value == 1;
    pl.jailThrows = s.jailThrows[p].whole();
    pl.jailFreeCards = s.jailFreeCards[p].whole();
  }
  g.playerCount = players;
  for (int sq = 1; sq <= 40; ++sq) {
    g.square[sq].buildings = s.buildings[sq].whole();
    g.square[sq].squareCode = s.squareCode[sq].whole();
  }
  g.freeParkingPot = s.pot.value;
}

void writeSavedGame(Game& g) { writeSavedGame(g, g.con.files()); }

void writeSavedGame(const GameState& board, FileStore& files) {
  const std::string bytes = encodeSavedGame(board);
  // The board is read back by the reader's own rules first: a file that the next start
  // would refuse never replaces the one saved before.
  try {
    (void)readSavedBoard(bytes);
  } catch (const SavedGameError& e) {
    throw FileError(savedGameReport(e));
  }
  files.replace(kSavedGameName, bytes);
}

std::optional<ProgramEnd> readSavedGame(Game& g) {
  const std::string file = kSavedGameName;
  std::optional<std::string> bytes;
  try {
    bytes = g.con.files().read(file);
  } catch (const FileError& e) {
    return refusedStart("the saved game could not be read: " + printableText(e.what(), 200));
  }
  if (!bytes) return refusedStart(file + " was not found: there is no saved game to continue");
  try {
    decodeSavedGame(g, *bytes);
  } catch (const SavedGameError& e) {
    return refusedStart(savedGameReport(e));
  }
  return std::nullopt;
}

std::string savedGameReport(const SavedGameError& e) {
  std::string report = kSavedGameName;
  if (e.line > 0) report += " line " + std::to_string(e.line);
  return report + ": " + e.what();
}

std::string printableText(std::string_view text, std::size_t maxLength) {
  std::string out;
  for (const char c : text.substr(0, maxLength)) out += (c >= 0x20 && c <= 0x7E) ? c : '?';
  return out;
}

std::string printablePath(std::string_view path) {
  std::string out;
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t start = i;
    const std::optional<char32_t> ch = decodeUtf8(path, i);
    // C0 and C1 controls and DEL: the terminal would take them as commands.
    const bool shown = ch && *ch >= 0x20 && !(*ch >= 0x7F && *ch < 0xA0);
    out += shown ? std::string(path.substr(start, i - start)) : std::string("?");
  }
  return out;
}

}  // namespace estatium
