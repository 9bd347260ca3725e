// SPDX-License-Identifier: MIT
// A game of two people and the computer, sound off, in which a player arrives on a square
// as a throw leaves him there: the current player on the square in play, the message area
// cleared in the landing's colour. The rent, utility and tax tests run the square's
// action from there.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/game.h"
#include "display/layout.h"
#include "tests/support/test_game.h"

namespace estatium::testing {

struct LandingGame {
  explicit LandingGame(std::vector<std::string> names) : t(std::move(names)) { g.soundOn = false; }

  void give(int p, std::initializer_list<int> squares) {
    for (int sq : squares) t.give(p, sq);
  }

  // Player p stands on square sq, his landing's message area cleared.
  void arrive(int p, int sq) {
    g.currentPlayer = p;
    g.currentSquare = sq;
    g.con.setColor(g.tables->colorMap[53], 0);  // as the landing leaves the message area
    clearMessageArea(g);
  }

  TestGame t;
  Game& g = t.g;
};

}  // namespace estatium::testing
