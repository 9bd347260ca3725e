// SPDX-License-Identifier: MIT
#include "display/board_summary.h"

#include <algorithm>

namespace estatium {

namespace {

// The square code settles every square that is not a property. Properties, owned or free, share
// one kind, so their square number tells railroad, utility and street apart.
SquareType typeOf(const GameState& g, int sq) {
  switch (g.square[sq].squareCode.kind()) {
    case SquareKind::communityChest: return SquareType::communityChest;
    case SquareKind::chance: return SquareType::chance;
    case SquareKind::incomeTax: return SquareType::incomeTax;
    case SquareKind::luxuryTax: return SquareType::luxuryTax;
    case SquareKind::go: return SquareType::go;
    case SquareKind::jail: return SquareType::jail;
    case SquareKind::freeParking: return SquareType::freeParking;
    case SquareKind::goToJail: return SquareType::goToJail;
    case SquareKind::property: break;
  }
  if (isRailroad(sq)) return SquareType::railroad;
  if (isUtility(sq)) return SquareType::utility;
  return SquareType::street;
}

// The lowest square of a street's ring of group members; a broken ring stops where it
// breaks rather than going round for ever.
int groupOf(const GameState& g, int sq) {
  int lowest = sq;
  // Starting from any member of a closed ring gives the same lowest square, so it can serve as the
  // group's id. The step limit ends a walk caught in a loop that never comes back to sq.
  for (int next = g.square[sq].groupNext, steps = 0; next >= 1 && next <= 40 && next != sq && steps < 40;
       next = g.square[next].groupNext, ++steps) {
    lowest = std::min(lowest, next);
  }
  return lowest;
}

// A name of blanks only comes back empty.
std::string trimmed(const std::string& name) {
  const auto end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

}  // namespace

BoardSummary summarizeBoard(const GameState& g) {
  BoardSummary b;
  const int players = std::clamp(g.playerCount, 0, 5);
  for (int sq = 1; sq <= 40; ++sq) {
    const Square& s = g.square[sq];
    SquareSummary& out = b.squares[static_cast<std::size_t>(sq - 1)];
    out.type = typeOf(g, sq);
    out.name = out.type == SquareType::go ? "GO" : s.squareName;
    out.group = out.type == SquareType::street ? groupOf(g, sq) : 0;
    out.color = s.squareColor;
    // An owner beyond the player count is dropped, and the two flags below go with him: with 2
    // players, code 23 gives owner 0 and not mortgaged.
    out.owner = s.squareCode.owner() <= players ? s.squareCode.owner() : 0;
    out.mortgaged = out.owner != 0 && s.squareCode.isMortgaged();
    out.wholeGroup = out.owner != 0 && s.squareCode.isWholeGroup();
    // Five buildings mean a hotel, and houses then reads 0 rather than 5.
    out.hotel = s.buildings >= 5;
    out.houses = out.hotel ? 0 : std::clamp(s.buildings, 0, 4);
    for (int p = 1; p <= players; ++p) {
      if (g.occupant[p][sq] == p) out.tokens.push_back(p);
    }
  }
  for (int p = 1; p <= 5; ++p) {
    const Player& pl = g.player[p];
    // Exactly one blank marks a player who left; a name of five blanks is still a player, though
    // trimmed shows it empty.
    const bool left = pl.playerName == " ";
    // Slots up to the player count are never skipped, so players[p - 1] matches the owner and
    // token numbers.
    if (p > players && !left) continue;  // a slot nobody ever played
    PlayerSummary out;
    out.left = left;
    if (!left) {
      out.name = trimmed(pl.playerName);
      out.cash = pl.cash;
      out.deeds = pl.deedCount;
      out.jailCards = pl.jailFreeCards;
      out.inJail = pl.inJail;
      out.computer = pl.playerName.compare(0, 2, "PC") == 0;
      out.position = pl.position;
    }
    b.players.push_back(out);
  }
  b.currentPlayer = g.currentPlayer >= 1 && g.currentPlayer <= players ? g.currentPlayer : 0;
  b.colour = g.colorAnswer == ColorAnswer::color;
  b.freeParkingPot = g.freeParkingPot;
  b.housesLeft = g.housesLeft;
  b.hotelsLeft = g.hotelsLeft;
  return b;
}

}  // namespace estatium
