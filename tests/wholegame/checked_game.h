// SPDX-License-Identifier: MIT
// A whole game with every check on: the money ledger at each call into the back end, the
// board's invariants after each pass of the main loop and at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/whole_game.h"

namespace estatium::wholegame {

struct CheckedReport {
  GameReport game;
  std::vector<std::string> violations;  // the first few broken rules, with their turn
  std::uint64_t ledgerWindows = 0;
  std::uint64_t departures = 0;      // players who left the game
  std::uint64_t cardDepartures = 0;  // of them, paid by every other player on a card as they left
  std::uint64_t goPasses = 0;
  // When the game ended by saving the board: the file and the board as it was saved.
  std::string savedFile;
  std::shared_ptr<const GameState> savedBoard;
  bool resumed = false;             // the saved board was read back and played on
  std::uint64_t readBack = 0;       // boards written and then read back by the reader
  std::set<std::string> questions;  // the questions the players met
  std::uint64_t pastes = 0;         // bursts of keys pasted at questions
  std::uint64_t pastedKeys = 0;
  std::set<std::string> pastedAt;  // the questions a burst was pasted at
  bool failed() const;             // a violation, a crash or a hang
  std::string summary() const;     // one line, and the violations under it
};

// Plays the game with the checks on. configure may set the answerers of the game.
CheckedReport playChecked(const GameSetup& setup, const Limits& limits,
                          const std::function<void(WholeGame&)>& configure = {});

}  // namespace estatium::wholegame
