// SPDX-License-Identifier: MIT
// The rules a board must obey between two turns, whatever happened in them: who owns
// what and where it is listed, where the tokens stand, the group marks, the buildings,
// the bank's stock and the numbers themselves.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/headless/headless_backend.h"

namespace estatium::wholegame {

class InvariantChecker {
 public:
  // Takes the fixed codes of the squares that are not properties from the board tables.
  InvariantChecker();

  // Every broken rule, one line each; empty when the board is sound.
  std::vector<std::string> check(const GameState& g);

 private:
  void checkPlayers(const GameState& g, std::vector<std::string>& out) const;
  void checkProperties(const GameState& g, std::vector<std::string>& out) const;
  void checkTokens(const GameState& g, std::vector<std::string>& out) const;
  void checkBuildingsAndBank(const GameState& g, std::vector<std::string>& out) const;
  // The codes updateGroupCodes would give every player's properties on a copy of the
  // board must be the codes the board has: the marks are kept up to date.
  void checkGroupCodes(const GameState& g, std::vector<std::string>& out);

  // What updateGroupCodes reads, bit for bit: the marks follow from it alone.
  struct GroupInputs {
    int playerCount = 0;
    std::array<int, 41> code{};
    std::array<int, 41> groupNext{};
    std::array<int, 6> deedCount{};
    std::array<Table<int, 40>, 6> deeds{};
  };
  static void readGroupInputs(const GameState& g, GroupInputs& in);

  GameState tables_;       // the board as loaded, for the fixed codes
  GroupInputs lastSound_;  // the inputs of the last board whose marks were found right
  bool soundSeen_ = false;
  HeadlessBackend scratchBackend_;
  Console scratchConsole_{scratchBackend_};
  Game scratch_{scratchConsole_};
};

}  // namespace estatium::wholegame
