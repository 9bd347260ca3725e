// SPDX-License-Identifier: MIT
#include "tests/wholegame/invariants.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "core/board_tables.h"
#include "core/group_codes.h"
#include "core/money.h"

namespace estatium::wholegame {

namespace {

bool whole(double v) { return std::isfinite(v) && v == std::floor(v); }
bool wholeIn(double v, double lo, double hi) { return whole(v) && v >= lo && v <= hi; }

std::string num(double v) {
  std::ostringstream s;
  s.precision(9);  // money up to the most the game keeps, and its fractions, in full
  s << v;
  return s.str();
}

bool isProperty(const GameState& tables, int sq) { return tables.square[sq].squarePrice > 0; }

bool validPropertyCode(int c) { return c == 0 || (c >= 1 && c <= 5) || (c >= 11 && c <= 15) || (c >= 21 && c <= 25); }

}  // namespace

InvariantChecker::InvariantChecker() {
  tables_.colorAnswer = "Y";
  loadBoardTables(tables_);
  scratchBackend_.recordTones = false;
}

std::vector<std::string> InvariantChecker::check(const GameState& g) {
  std::vector<std::string> out;
  if (!wholeIn(g.playerCount, 1, 5)) {
    out.push_back("playerCount is " + num(g.playerCount));
    return out;  // every other rule is read through it
  }
  checkPlayers(g, out);
  checkProperties(g, out);
  checkTokens(g, out);
  checkBuildingsAndBank(g, out);
  if (out.empty()) checkGroupCodes(g, out);
  return out;
}

void InvariantChecker::checkPlayers(const GameState& g, std::vector<std::string>& out) const {
  if (!wholeIn(g.currentPlayer, 1, g.playerCount)) out.push_back("currentPlayer is " + num(g.currentPlayer));
  for (int p = 1; p <= 5; ++p) {
    const Player& pl = g.player[p];
    // Built only for a broken rule.
    const auto who = [p] { return "player " + std::to_string(p) + " "; };
    // Every board the game reaches must be one it can save.
    if (!isCashInRange(pl.cash)) out.push_back(who() + "has cash " + num(pl.cash));
    if (p <= g.playerCount) {
      if (pl.playerName == " ") out.push_back(who() + "is in the game under the departed mark");
    } else if (pl.playerName != " " && pl.playerName != "     " && !pl.playerName.empty()) {
      out.push_back(who() + "is beyond playerCount but named \"" + pl.playerName + "\"");
    }
    if (!wholeIn(pl.inJail, 0, 1)) out.push_back(who() + "has inJail " + num(pl.inJail));
    if (!wholeIn(pl.jailThrows, 0, 3)) out.push_back(who() + "has jailThrows " + num(pl.jailThrows));
    if (!wholeIn(pl.jailFreeCards, 0, 1e6)) out.push_back(who() + "has jailFreeCards " + num(pl.jailFreeCards));
  }
  if (!std::isfinite(g.freeParkingPot) || g.freeParkingPot < 500 || g.freeParkingPot > kMostMoney) {
    // The pot starts at 500, only grows, and starts again at 500 when it is paid out.
    out.push_back("the Free Parking pot is " + num(g.freeParkingPot));
  }
}

void InvariantChecker::checkProperties(const GameState& g, std::vector<std::string>& out) const {
  // listed[p][sq]: how often the deed list of player p names square sq, over the slots up
  // to his deedCount (and at most 40).
  std::array<std::array<int, 41>, 6> listed{};
  for (int p = 1; p <= 5; ++p) {
    const Player& pl = g.player[p];
    for (int k = 1; k <= pl.deedCount && k <= 40; ++k) {
      const int sq = pl.deeds[k];
      if (sq >= 1 && sq <= 40) ++listed[p][sq];
    }
  }
  for (int p = 1; p <= 5; ++p) {
    const Player& pl = g.player[p];
    // Built only for a broken rule.
    const auto who = [p] { return "player " + std::to_string(p) + " "; };
    if (!wholeIn(pl.deedCount, 0, 28)) {
      out.push_back(who() + "has deedCount " + num(pl.deedCount));
      continue;
    }
    if (p > g.playerCount && pl.deedCount != 0) out.push_back(who() + "is beyond playerCount but holds deeds");
    int before = 0;
    for (int k = 1; k <= pl.deedCount; ++k) {
      const int sq = pl.deeds[k];
      if (!wholeIn(sq, 1, 40) || !isProperty(tables_, sq)) {
        out.push_back(who() + "lists " + num(sq) + " in deed slot " + std::to_string(k));
        continue;
      }
      if (ownerOf(g.square[sq].squareCode) != p) {
        out.push_back(who() + "lists square " + num(sq) + " whose code is " + num(g.square[sq].squareCode));
      }
      // Strictly ascending: board order, and nothing listed twice.
      if (sq <= before) out.push_back(who() + "lists " + num(sq) + " after " + num(before));
      before = sq;
    }
    // The unused slots are read as one whole number first: nearly always all of them are 0.
    int unused = 0;
    for (int k = pl.deedCount + 1; k <= 40; ++k) unused |= pl.deeds[k];
    if (unused == 0) continue;
    for (int k = pl.deedCount + 1; k <= 40; ++k) {
      if (pl.deeds[k] != 0) {
        out.push_back(who() + "has square " + num(pl.deeds[k]) + " in unused deed slot " + std::to_string(k));
      }
    }
  }
  for (int sq = 1; sq <= 40; ++sq) {
    const int code = g.square[sq].squareCode;
    const auto at = [sq] { return "square " + std::to_string(sq) + " "; };
    if (!isProperty(tables_, sq)) {
      if (code != tables_.square[sq].squareCode) out.push_back(at() + "has code " + num(code));
      continue;
    }
    if (!validPropertyCode(code)) {
      out.push_back(at() + "has code " + num(code));
      continue;
    }
    if (isWholeGroup(code) && tables_.square[sq].groupNext == 0) {
      out.push_back(at() + "is no street but has the whole-group code " + num(code));
    }
    const int owner = ownerOf(code);
    if (owner == 0) continue;
    if (owner > g.playerCount) {
      out.push_back(at() + "belongs to player " + std::to_string(owner) + " beyond playerCount");
      continue;
    }
    const int times = listed[owner][sq];
    if (times != 1) {
      out.push_back(at() + "is listed " + std::to_string(times) + " times by its owner " + std::to_string(owner));
    }
  }
}

void InvariantChecker::checkTokens(const GameState& g, std::vector<std::string>& out) const {
  // The next throw moves the token from currentSquare: between turns it is the current
  // player's own square.
  if (wholeIn(g.currentPlayer, 1, g.playerCount) && g.currentSquare != g.player[g.currentPlayer].position) {
    out.push_back("the square in play is " + num(g.currentSquare) + " while player " + num(g.currentPlayer) +
                  " stands on " + num(g.player[g.currentPlayer].position));
  }
  for (int p = 0; p <= 5; ++p) {
    const Player& pl = g.player[p];
    const bool inGame = p >= 1 && p <= g.playerCount;
    // Built only for a broken rule.
    const auto who = [p] { return "player " + std::to_string(p) + " "; };
    if (inGame && !wholeIn(pl.position, 1, 40)) {
      out.push_back(who() + "stands on " + num(pl.position));
      continue;
    }
    if (inGame && pl.inJail && pl.position != 10) {
      out.push_back(who() + "is in jail on square " + num(pl.position));
    }
    // Every mark is read first as one whole number: a player's own mark where his token
    // stands, 0 everywhere else. The messages come only for a fault.
    const int* const marks = &g.occupant[p][0];
    const int at = inGame ? pl.position : 41;  // in 1..40 for a player in the game
    int wrong = at <= 40 ? marks[at] ^ p : 0;
    for (int sq = 0; sq < at && sq <= 40; ++sq) wrong |= marks[sq];
    for (int sq = at + 1; sq <= 40; ++sq) wrong |= marks[sq];
    if (wrong == 0) continue;
    for (int sq = 0; sq <= 40; ++sq) {
      const int want = (inGame && sq == pl.position) ? p : 0;
      if (g.occupant[p][sq] != want) {
        out.push_back("occupant(" + std::to_string(p) + ", " + std::to_string(sq) + ") is " + num(g.occupant[p][sq]) +
                      " with position " + num(pl.position));
      }
    }
  }
}

void InvariantChecker::checkBuildingsAndBank(const GameState& g, std::vector<std::string>& out) const {
  for (int sq = 0; sq <= 40; ++sq) {
    const int b = g.square[sq].buildings;
    const auto at = [sq] { return "square " + std::to_string(sq) + " "; };
    if (!wholeIn(b, 0, 5)) {
      out.push_back(at() + "has " + num(b) + " buildings");
    } else if (b > 0 && (sq == 0 || tables_.square[sq].houseCost == 0)) {
      out.push_back(at() + "is no street but has " + num(b) + " buildings");
    }
  }
  if (!wholeIn(g.housesLeft, 0, 1e6)) out.push_back("housesLeft is " + num(g.housesLeft));
  if (!wholeIn(g.hotelsLeft, 0, 1e6)) out.push_back("hotelsLeft is " + num(g.hotelsLeft));
}

void InvariantChecker::readGroupInputs(const GameState& g, GroupInputs& in) {
  in.playerCount = g.playerCount;
  for (int p = 0; p <= 5; ++p) {
    in.deedCount[p] = g.player[p].deedCount;
    in.deeds[p] = g.player[p].deeds;
  }
  for (int sq = 0; sq <= 40; ++sq) {
    in.code[sq] = g.square[sq].squareCode;
    in.groupNext[sq] = g.square[sq].groupNext;
  }
}

void InvariantChecker::checkGroupCodes(const GameState& g, std::vector<std::string>& out) {
  // Most turns change no code and no deed list: a board whose inputs are, bit for bit,
  // those of the last board found right gets the same marks, so is right too.
  GroupInputs now;
  readGroupInputs(g, now);
  if (soundSeen_ && std::memcmp(&now, &lastSound_, sizeof now) == 0) return;
  const std::size_t before = out.size();
  // updateGroupCodes reads the codes and the group rings of the squares and the players'
  // deed lists (which it sorts); only those are copied onto the scratch board.
  scratch_.playerCount = g.playerCount;
  scratch_.currentPlayer = g.currentPlayer;
  scratch_.soundOn = false;
  for (int p = 0; p <= 5; ++p) {
    scratch_.player[p].deedCount = g.player[p].deedCount;
    scratch_.player[p].deeds = g.player[p].deeds;
  }
  for (int sq = 0; sq <= 40; ++sq) {
    scratch_.square[sq].squareCode = g.square[sq].squareCode;
    scratch_.square[sq].groupNext = g.square[sq].groupNext;
  }
  for (int p = 1; p <= g.playerCount; ++p) updateGroupCodes(scratch_, p);
  for (int sq = 1; sq <= 40; ++sq) {
    if (scratch_.square[sq].squareCode != g.square[sq].squareCode) {
      out.push_back("square " + std::to_string(sq) + " has code " + num(g.square[sq].squareCode) +
                    " where updateGroupCodes gives " + num(scratch_.square[sq].squareCode));
    }
  }
  if (out.size() == before) {
    lastSound_ = now;
    soundSeen_ = true;
  }
}

}  // namespace estatium::wholegame
