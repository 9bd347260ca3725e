// SPDX-License-Identifier: MIT
// Scripted throws and placed tokens for the tests of turns, moves and offers.
#pragma once

#include <string>
#include <vector>

#include "core/game.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/test_game.h"

namespace estatium::testing {

// The draw that gives a die of d (1..6): the middle of its sixth of [0, 1).
inline float drawFor(int d) { return (static_cast<float>(d) - 0.5f) / 6.0f; }

// The ten draws of one throwDice: four shakes of other faces, then the throw d1, d2.
inline void scriptThrow(HeadlessBackend& backend, int d1, int d2) {
  for (int shake = 1; shake <= 4; ++shake) {
    backend.scriptRandom(drawFor(d1 % 6 + 1));
    backend.scriptRandom(drawFor(d2 % 6 + 1));
  }
  backend.scriptRandom(drawFor(d1));
  backend.scriptRandom(drawFor(d2));
}

// Stands player p's token on square sq (and makes sq the square in play when p is current).
inline void placeToken(Game& g, int p, int sq) {
  g.occupant[p].fill(0);
  g.occupant[p][sq] = p;
  g.player[p].position = sq;
  if (g.currentPlayer == p) g.currentSquare = sq;
}

// The squares on which player p's token stands.
inline std::vector<int> tokenSquares(const Game& g, int p) {
  std::vector<int> squares;
  for (int sq = 1; sq <= 40; ++sq) {
    if (g.occupant[p][sq] == p) squares.push_back(sq);
  }
  return squares;
}

// Records the name on the square card (row 4 inside the frame, on the colour bar) each time the
// screen handed to the back end shows a different one.
struct CardWatch {
  std::vector<std::string> names;
  explicit CardWatch(HeadlessBackend& backend) {
    backend.onPresent = [this](const Screen& screen) {
      std::string name;
      // The name stands on the bar of full blocks; only its letters count.
      for (int col = 2; col <= 25; ++col) {
        const char32_t ch = screen.at(4, col).ch;
        name += ch == U'█' ? std::string(" ") : utf8(ch);
      }
      const auto first = name.find_first_not_of(' ');
      const auto last = name.find_last_not_of(' ');
      name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
      if (names.empty() || names.back() != name) names.push_back(name);
    };
  }
};

}  // namespace estatium::testing
