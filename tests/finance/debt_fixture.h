// SPDX-License-Identifier: MIT
// A game in which one player owes money on the square his token stands on, with every
// screen kept so that messages cleared again can still be read.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "core/game.h"
#include "finance/debts.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_game.h"

namespace estatium::testing {

struct DebtGame {
  TestGame t;
  Game& g;
  ScreenLog log;
  int debtor = 0;
  int debtSquare = 0;

  explicit DebtGame(std::vector<std::string> names, bool soundOn = false)
      : t(std::move(names)), g(t.g), log(t.backend) {
    g.soundOn = soundOn;
  }

  void place(int p, int sq) { t.place(p, sq); }
  // Player p owes money on square sq, where his token stands.
  void inDebt(int p, Money cash, int sq) {
    g.player[p].cash = cash;
    place(p, sq);
    g.currentPlayer = p;
    g.currentSquare = sq;
    debtor = p;
    debtSquare = sq;
  }
  // raiseCash for the debtor of inDebt; returns the player current at its end.
  int raise() { return raiseCash(g, debtor, debtSquare); }
  // Runs raiseCash; false when it stopped at a question the script holds no answer for.
  bool run() {
    try {
      raise();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  double steps(double n) const { return n * kPauseStepSeconds; }
};

}  // namespace estatium::testing
