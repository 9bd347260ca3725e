// SPDX-License-Identifier: MIT
// The money ledger of a whole game. The money in play is the players' cash plus the Free
// Parking pot; rent, trades and the cards that pass money between players or into the pot
// leave it as it is. It changes only through the bank, and every change must be one the
// bank can make. The ledger looks at the board at every call the game makes into the back
// end, so that between two looks only a step or two of a routine has run, and explains the
// change of the money in play by what changed on the board:
//
//   - a free property that now has an owner was bought at its price;
//   - a property mortgaged by the same owner brought its mortgage value, one bought back
//     cost 110 per cent of it; a property passing between two players in the game moves
//     no money and keeps its mortgage;
//   - buildings put up cost their house cost each (a hotel ordered as five buildings
//     costs five, whatever stood there), buildings sold bring half of it;
//   - a player who leaves the game takes his cash with him: what he still owed is
//     written off, and he may have paid one last rent to his creditor, or have been paid
//     (or paid) $50 by every other player on a card just before he left; a creditor in
//     debt may have sold at once, at half their cost, the buildings on the deeds he was
//     handed.
//
// What is left must be money that the square of the player in play explains: a card's
// amount or repair bill on Chance and Community Chest, the $500 that starts the pot again
// on Free Parking, and $200 for each pass of GO. Passes of GO are counted from the tokens'
// moves and must match the $200 collected over the turn.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/game.h"

namespace estatium::wholegame {

// The part of the board the ledger follows, each number in the board's own type but the
// money, which the ledger adds up in double precision.
struct MoneyView {
  int playerCount = 0;
  int currentPlayer = 0;
  int rawPlayerCount = 0;  // the two as the board holds them
  int rawCurrentPlayer = 0;
  double pot = 0;
  std::array<std::string, 6> name{};
  std::array<double, 6> cash{};
  std::array<int, 6> position{};
  std::array<bool, 6> inJail{};
  std::array<int, 6> deedCount{};
  std::array<int, 41> code{};
  std::array<int, 41> buildings{};

  static MoneyView of(const GameState& g);
  bool sameAs(const GameState& g) const;
};

class MoneyLedger {
 public:
  explicit MoneyLedger(const GameState& g);

  // At every call into the back end.
  void observe(const GameState& g);
  // At the end of every pass of the main loop (and once at the end of the game).
  void endOfTurn(const GameState& g);

  const std::vector<std::string>& violations() const { return violations_; }
  std::uint64_t windows() const { return windows_; }
  std::uint64_t departures() const { return departures_; }
  // Departures explained only by a card's $50 to or from every other player.
  std::uint64_t cardDepartures() const { return cardDepartures_; }
  std::uint64_t goPasses() const { return goPasses_; }

  // Tolerance for the rounding of single-precision cash (a few units in the last place).
  static constexpr double kTolerance = 0.05;

 private:
  void explain(const MoneyView& to);
  std::vector<std::string> departed(const MoneyView& from, const MoneyView& to);
  double bankSide(const MoneyView& from, const MoneyView& to, const std::vector<std::string>& gone,
                  std::vector<double>& alternatives);
  void countPassesOfGo(const MoneyView& from, const MoneyView& to);
  std::vector<double> squareAmounts(const MoneyView& from, const MoneyView& to) const;
  void fail(const std::string& what);
  void rentCandidates(int sq, std::vector<double>& out) const;

  GameState tables_;  // the fixed prices and rents
  MoneyView from_;    // the board at the start of the window being explained
  std::uint64_t windows_ = 0;
  std::uint64_t departures_ = 0;
  std::uint64_t cardDepartures_ = 0;
  std::uint64_t goPasses_ = 0;
  std::uint64_t turn_ = 0;
  // Per player (by name) over the turn: passes of GO seen, and the numbers of $200
  // collected that the windows allow (bit k of the mask: k could have been collected).
  std::map<std::string, int> passes_;
  std::map<std::string, std::uint64_t> collected_;
  std::vector<std::string> violations_;
};

}  // namespace estatium::wholegame
