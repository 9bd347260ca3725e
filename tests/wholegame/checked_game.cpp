// SPDX-License-Identifier: MIT
#include "tests/wholegame/checked_game.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

#include "core/saved_board.h"
#include "core/saved_game.h"
#include "tests/wholegame/invariants.h"
#include "tests/wholegame/money_ledger.h"

namespace estatium::wholegame {

bool CheckedReport::failed() const {
  return !violations.empty() || game.ending == Ending::crash || game.ending == Ending::keyCap ||
         game.ending == Ending::callCap;
}

std::string CheckedReport::summary() const {
  std::ostringstream s;
  s << "seed " << game.seed << ": " << endingName(game.ending) << " after " << game.steps << " passes, " << game.keys
    << " keys, players " << game.playersAtStart << " -> " << game.playersAtEnd;
  if (!game.detail.empty()) s << " (" << game.detail << ")";
  for (const std::string& v : violations) s << "\n    " << v;
  if (failed()) s << "\n" << game.finalScreen;
  return s.str();
}

namespace {

// ESTATIUM_TRACE=first-last prints, for those passes of the main loop, every change of the
// players, the square in play and the message area as the back end sees it: enough to
// follow a failed game again from its seed.
struct Trace {
  std::uint64_t first = 1, last = 0;
  std::string previous;
  Trace() {
    if (const char* v = std::getenv("ESTATIUM_TRACE")) {
      char* end = nullptr;
      first = std::strtoull(v, &end, 10);
      last = (end != nullptr && *end == '-') ? std::strtoull(end + 1, nullptr, 10) : first;
    }
  }
  bool on() const { return first <= last; }
  void show(const WholeGame& game, std::uint64_t step) {
    if (step < first || step > last) return;
    const Game& g = game.g;
    std::ostringstream s;
    s << "pass " << step << ": current " << g.currentPlayer << " of " << g.playerCount << ", square " << g.currentSquare
      << ", pot " << g.freeParkingPot;
    for (int p = 1; p <= 5; ++p) {
      const Player& pl = g.player[p];
      s << "\n   " << p << " \"" << pl.playerName << "\" $" << pl.cash << " on " << pl.position
        << (pl.inJail ? " in jail" : "") << ", " << pl.deedCount << " deeds, marks:";
      for (int sq = 1; sq <= 40; ++sq) {
        if (g.occupant[p][sq] != 0) s << " " << sq;
      }
    }
    for (int row = 17; row <= 23; ++row) {
      const std::string text = rowText(game.con.screen(), row);
      if (!text.empty()) s << "\n   | " << text;
    }
    if (s.str() != previous) std::cerr << s.str() << "\n";
    previous = s.str();
  }
};

}  // namespace

CheckedReport playChecked(const GameSetup& setup, const Limits& limits,
                          const std::function<void(WholeGame&)>& configure) {
  WholeGame game(setup, limits);
  if (configure) configure(game);
  CheckedReport out;
  InvariantChecker invariants;
  std::unique_ptr<MoneyLedger> ledger;

  const auto checkBoard = [&](std::uint64_t step, const char* when) {
    if (out.violations.size() >= 20) return;
    for (const std::string& v : invariants.check(game.g)) {
      out.violations.push_back(std::string(when) + " " + std::to_string(step) + ": " + v);
    }
  };

  // The ledger starts on the board as the setup left it.
  const auto startLedger = [&] {
    if (!ledger) ledger = std::make_unique<MoneyLedger>(game.g);
  };
  Trace trace;
  std::uint64_t step = 1;
  // Calls of one console service follow each other with only the console running in
  // between: the board is as the look at the first of them found it.
  std::uint64_t lookedAt = ~std::uint64_t{0};
  game.onCall = [&] {
    if (trace.on()) trace.show(game, step);
    startLedger();
    if (game.con.serviceCount() == lookedAt) return;
    lookedAt = game.con.serviceCount();
    ledger->observe(game.g);
  };
  game.afterStep = [&](std::uint64_t done) {
    step = done + 1;
    startLedger();
    ledger->endOfTurn(game.g);
    checkBoard(done, "after turn");
  };
  // Whatever is answered at the end, the board the game ended with must be one it can
  // save: one its own reader takes.
  const auto checkSaveable = [&](std::uint64_t steps) {
    try {
      (void)readSavedBoard(encodeSavedGame(game.g));
    } catch (const SavedGameError& e) {
      out.violations.push_back("at the end, after turn " + std::to_string(steps) +
                               ": the board could not be saved: " + savedGameReport(e));
    }
  };
  game.atEnd = [&](const GameReport& r) {
    startLedger();
    ledger->endOfTurn(game.g);
    checkBoard(r.steps, "at the end, after turn");
    checkSaveable(r.steps);
  };

  // A file put there before the game (a board to resume) was not written by it.
  const auto before = game.backend.fileContents.find(kSavedGameName);
  const std::string given = before == game.backend.fileContents.end() ? "" : before->second;
  out.game = game.play();
  const bool written = out.game.saved && game.backend.fileContents[kSavedGameName] != given;
  if (out.game.saved) {
    out.savedFile = game.backend.fileContents[kSavedGameName];
    out.savedBoard = std::make_shared<GameState>(game.g);
  }
  if (written) {
    // Every board the game writes must be one its own reader takes.
    try {
      (void)readSavedBoard(out.savedFile);
      ++out.readBack;
    } catch (const SavedGameError& e) {
      out.violations.push_back("the board written is refused by the reader: " + savedGameReport(e));
    }
  }
  if (ledger) {
    for (const std::string& v : ledger->violations()) {
      if (out.violations.size() < 40) out.violations.push_back("money: " + v);
    }
    out.ledgerWindows = ledger->windows();
    out.departures = ledger->departures();
    out.cardDepartures = ledger->cardDepartures();
    out.goPasses = ledger->goPasses();
  }
  return out;
}

}  // namespace estatium::wholegame
