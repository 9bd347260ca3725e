// SPDX-License-Identifier: MIT
// The two kinds of whole-game run, one seed a game: soak games, where the computer plays
// every seat and is watched (nobody may be asked anything but the save question at the
// end), or now and then a sensible person sits among the computers and answers them; and
// fuzzed games, where people play and every key is chosen at random, bursts of pasted keys
// included. Every board a game writes is read back by the reader. A tally adds up how many
// games and turns ran and how they ended.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/wholegame/checked_game.h"

namespace estatium::wholegame {

// The seats of a soak game: one to four people whose names begin with "PC" (so that the
// computer plays them), or now and then one of them a person, "SAM"; the computer itself
// mostly, the deal and the display at random.
GameSetup soakSetup(std::uint32_t seed);
// The seats and setup answers of a fuzzed game: people with other names too, and some
// answers refused before the accepted ones.
GameSetup fuzzSetup(std::uint32_t seed);

Limits soakLimits();
Limits fuzzLimits();

// Plays one game of either kind with every check on.
CheckedReport playSoakGame(std::uint32_t seed, bool checked = true);
CheckedReport playFuzzGame(std::uint32_t seed);

struct Tally {
  std::uint64_t games = 0;
  std::uint64_t turns = 0;  // passes of the main loop
  std::uint64_t keys = 0;
  std::uint64_t departures = 0;
  std::uint64_t goPasses = 0;
  std::uint64_t saved = 0;     // games ended by saving the board
  std::uint64_t resumed = 0;   // saved boards read back and played on
  std::uint64_t readBack = 0;  // boards written and read back by the reader
  std::uint64_t pastes = 0;    // bursts of keys pasted at questions
  std::uint64_t pastedKeys = 0;
  std::set<std::string> pastedAt;  // the questions bursts were pasted at
  std::map<std::string, std::uint64_t> endings;
  std::set<std::string> questions;    // every question met in the games
  std::vector<std::string> failures;  // the summaries of the first failed games
  std::uint64_t failed = 0;

  // Adds a game; a failed one also prints "FAILED seed n: <what broke first>".
  void add(const CheckedReport& r);
  // One line: "TALLY games=... turns=... ended=... capped=... ...", read by scripts/soak.sh.
  std::string line(const std::string& kind) const;
};

// How many games a bounded run plays in this build: the full share in an optimised build,
// less under a debug build and less again under the sanitizers.
int boundedShare(int optimised);

}  // namespace estatium::wholegame
