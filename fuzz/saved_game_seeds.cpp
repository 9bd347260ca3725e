// SPDX-License-Identifier: MIT
// Writes valid saved games into the directory given, one file each, as the seed corpus
// of the saved-game fuzz target: a new game, a game in full play, a game after a
// bankruptcy, and the same boards in the other forms the reader takes.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/board_tables.h"
#include "core/saved_game.h"

namespace {

using estatium::GameState;

GameState newGame(const std::vector<std::string>& names) {
  GameState g;
  g.colorAnswer = estatium::ColorAnswer::color;
  estatium::loadBoardTables(g);
  g.playerCount = static_cast<float>(names.size());
  for (int p = 1; p <= static_cast<int>(names.size()); ++p) {
    g.player[p].playerName = names[static_cast<std::size_t>(p - 1)];
    g.occupant[p][40] = static_cast<float>(p);
  }
  return g;
}

void give(GameState& g, int p, int sq, float code) {
  estatium::Player& pl = g.player[p];
  pl.deedCount += 1;
  pl.deeds[pl.deedCount] = static_cast<float>(sq);
  g.square[sq].squareCode = estatium::SquareCode::fromRaw(static_cast<int>(code));
}

void move(GameState& g, int p, int sq) {
  g.occupant[p][g.player[p].position] = 0;
  g.player[p].position = static_cast<float>(sq);
  g.occupant[p][sq] = static_cast<float>(p);
}

GameState inPlay() {
  GameState g = newGame({"AL   ", "BOB  ", "CY   ", "DI   ", "PC"});
  give(g, 1, 1, 11);
  give(g, 1, 3, 11);
  give(g, 1, 12, 1);
  give(g, 2, 5, 22);
  give(g, 2, 6, 2);
  give(g, 3, 37, 13);
  give(g, 3, 39, 13);
  give(g, 5, 28, 25);
  g.square[1].buildings = 5;
  g.square[3].buildings = 4;
  g.square[39].buildings = 2;
  g.player[1].cash = 1500.f - 0.1f * 1537.f;
  g.player[2].cash = -25.5f;
  move(g, 3, 10);
  g.player[3].inJail = true;
  g.player[3].jailThrows = 2;
  g.player[3].jailFreeCards = 1;
  move(g, 5, 21);
  g.freeParkingPot = 82.5f;
  return g;
}

GameState afterBankruptcy() {
  GameState g = newGame({"AL   ", "PC"});
  give(g, 2, 31, 22);
  g.player[3].playerName = " ";
  g.player[3].cash = 0;
  g.player[3].position = 0;
  return g;
}

// The same file with other line ends, or with its pair lines joined by commas.
std::string withLineEnds(const std::string& bytes, const std::string& lineEnd) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.compare(i, 2, "\r\n") == 0) {
      out += lineEnd;
      ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

// Numbers after the names separated by single commas instead of runs of blanks.
std::string withCommas(const std::string& bytes) {
  std::string out;
  std::size_t start = 0;
  for (int line = 1; start < bytes.size(); ++line) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    const std::string text = bytes.substr(start, end - start);
    if (line <= 5) {
      out += text;
    } else {
      std::string joined;
      for (const char c : text) {
        if (c != ' ')
          joined += c;
        else if (!joined.empty() && joined.back() != ',')
          joined += ',';
      }
      if (!joined.empty() && joined.back() == ',') joined.pop_back();
      out += joined;
    }
    out += bytes.substr(end, 2);
    start = end + 2;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const std::string fresh = estatium::encodeSavedGame(newGame({"AL   ", "PC"}));
  const std::string played = estatium::encodeSavedGame(inPlay());
  const std::string broke = estatium::encodeSavedGame(afterBankruptcy());
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"new_game", fresh},
      {"in_play", played},
      {"after_bankruptcy", broke},
      {"in_play_lf", withLineEnds(played, "\n")},
      {"in_play_no_end_mark", played.substr(0, played.size() - 1)},
      {"in_play_commas", withCommas(played)},
  };
  for (const auto& [name, bytes] : seeds) {
    try {  // every seed must be a board the reader takes
      GameState check = newGame({});
      estatium::decodeSavedGame(check, bytes);
    } catch (const estatium::SavedGameError& e) {
      std::fprintf(stderr, "seed %s is refused: %s\n", name.c_str(), estatium::savedGameReport(e).c_str());
      return 1;
    }
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out << bytes;
    if (!out) {
      std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name.c_str());
      return 1;
    }
  }
  return 0;
}
