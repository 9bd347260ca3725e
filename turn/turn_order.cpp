// SPDX-License-Identifier: MIT
#include "turn/turn_order.h"

#include "building/square_in_play.h"

namespace estatium {

int nextInTurn(const GameState& g, int p) {
  // A player who goes broke leaves at once: the players behind him move down a slot and
  // playerCount shrinks, so slots 1..playerCount hold the players left and the first step
  // finds the next. A slot named " " (a player gone, the slot not yet closed up) is passed
  // over; six steps go once round all five slots and back to p.
  int next = p;
  for (int tries = 0; tries <= 5; ++tries) {
    next += 1;
    if (next > g.playerCount) next = 1;
    if (g.player[next].playerName != " ") break;
  }
  return next;
}

void nextPlayer(Game& g) {
  const int next = nextInTurn(g, g.currentPlayer);
  g.currentPlayer = next;
  showPlayerInPlay(g, next);
}

namespace {

std::string trimmedName(const GameState& g, int p) {
  std::string name = g.player[p].playerName;
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

}  // namespace

Seating seatingOf(Game& g, Seating::Phase phase) {
  if (g.seatNames.empty()) {
    for (int p = 1; p <= g.playerCount; ++p)
      if (!isComputer(g, p)) g.seatNames.push_back(trimmedName(g, p));
  }
  Seating s;
  s.phase = phase;
  s.names = g.seatNames;
  const int p = g.currentPlayer;
  if (phase != Seating::Phase::Play || p < 1 || p > g.playerCount || isComputer(g, p)) return s;
  const std::string name = trimmedName(g, p);
  int before = 0;  // humans of the same name in the slots before p
  for (int q = 1; q < p; ++q)
    if (!isComputer(g, q) && trimmedName(g, q) == name) ++before;
  for (std::size_t seat = 0; seat < s.names.size(); ++seat) {
    if (s.names[seat] != name) continue;
    if (before-- == 0) {
      s.turnSeat = static_cast<int>(seat) + 1;
      break;
    }
  }
  return s;
}

}  // namespace estatium
