// SPDX-License-Identifier: MIT
// The computer's counterpart of F6 and F2 at the end of each of its landings: first it may
// buy back its mortgages one by one, then put houses and hotels on streets of its whole
// colour groups. Both depend on its cash, on the bank's stock and on random draws, and
// every step is announced in the message area for one pause so the others can follow it.
#include "building/computer_builds.h"

#include <algorithm>
#include <string>

#include "building/square_in_play.h"
#include "core/group_codes.h"
#include "display/layout.h"

namespace estatium {

namespace {

// Below 700 dollars the computer keeps its cash while the bank runs short of buildings:
// fewer than 9 hotels or fewer than 16 houses left.
bool holdsBackForStock(const Game& g, Money cash) { return cash < 700 && (g.hotelsLeft < 9 || g.housesLeft < 16); }

// The first of the computer's mortgaged deeds in deed-list order, or 0 for none.
int firstMortgagedDeed(const Game& g, int p) {
  const Player& pc = g.player[p];
  for (int i = 1; i <= pc.deedCount; ++i) {
    const int sq = pc.deeds[i];
    if (g.square[sq].squareCode.isMortgaged()) return sq;
  }
  return 0;
}

// Phase 1: each buy-back needs its own draw of at most 0.95 and enough cash.
void buyBackMortgages(Game& g, int p) {
  Player& pc = g.player[p];
  for (;;) {
    if (g.con.random() > 0.95f) return;
    if (pc.cash < 500) return;
    if (holdsBackForStock(g, pc.cash)) return;

    clearMessageArea(g);
    const int sq = firstMortgagedDeed(g, p);
    if (sq == 0) return;

    // The bank takes the loan back with ten per cent interest; the fraction stays.
    Square& lot = g.square[sq];
    lot.squareCode = SquareCode::owned(p);
    pc.cash -= lot.mortgageValue * 0.1f;
    pc.cash -= lot.mortgageValue;

    printAt(g, 17, 1, "I'M GOING TO BUY BACK THE MORTGAGE");
    printAt(g, 18, 1, "ON ", false);
    g.con.printText(lot.squareName, false);
    g.con.printUsing(" FOR $###", lot.mortgageValue + lot.mortgageValue * 0.1f);

    updateGroupCodes(g, p);
    showPlayerInPlay(g, p);

    g.con.pause(g.delayFactor * 1200);
    clearMessageArea(g);
  }
}

// The computer's streets that may take a building: whole colour group held, not
// mortgaged, no hotel yet; in deed-list order, with their buildings counted when the list
// was made.
struct Candidates {
  Table<int, 28> lot;  // 1..count
  int count = 0;
  int buildings = 0;
};

Candidates collectCandidates(const Game& g, int p) {
  const Player& pc = g.player[p];
  Candidates c;
  for (int i = 1; i <= pc.deedCount && c.count < 28; ++i) {
    const int sq = pc.deeds[i];
    const Square& lot = g.square[sq];
    if (lot.squareCode.isWholeGroup() && lot.buildings < 5) {
      c.count += 1;
      c.lot[c.count] = sq;
      c.buildings += lot.buildings;
    }
  }
  return c;
}

// Spreading: with more than 4 candidates and fewer than 2 buildings a candidate on
// average (as counted when the list was made), a lot with more than 2 buildings is passed
// over for another draw.
bool spreadsAway(const Game& g, const Candidates& c, int sq) {
  return g.square[sq].buildings > 2 && c.count > 4 && 2 * c.count > c.buildings;
}

// When the spreading rule would pass over every candidate, no draw could ever build:
// the phase ends instead of drawing without end.
bool everyLotSpreadsAway(const Game& g, const Candidates& c) {
  for (int i = 1; i <= c.count; ++i) {
    if (!spreadsAway(g, c, c.lot[i])) return false;
  }
  return true;
}

// One candidate lot drawn at random, in single precision as every number of the game.
int drawLot(Game& g, const Candidates& c) {
  const float r = g.con.random();
  const int pick = std::min(static_cast<int>(r * static_cast<float>(c.count)) + 1, c.count);
  return c.lot[pick];
}

// Puts the announcement of a building on rows 17 and 18.
void announce(Game& g, const char* what, const Square& lot) {
  printAt(g, 17, 1, what);
  printAt(g, 18, 1, lot.squareName);
}

// Phase 2: buildings on lots drawn at random, at most 3 counted buildings with fewer than
// 4 candidates and at most 4 otherwise; while the computer has more than 2000 dollars its
// buildings do not count. True when it built anything.
bool buildOnLots(Game& g, int p) {
  Player& pc = g.player[p];
  if (pc.cash < 400) return false;
  if (holdsBackForStock(g, pc.cash)) return false;

  const Candidates candidates = collectCandidates(g, p);
  if (candidates.count == 0) return false;
  int buildCount = 0;
  bool built = false;

  for (;;) {
    if (everyLotSpreadsAway(g, candidates)) return built;
    const int sq = drawLot(g, candidates);
    Square& lot = g.square[sq];
    clearMessageArea(g);

    if (pc.cash < lot.houseCost) return built;
    if (buildCount > 2 && candidates.count < 4) return built;
    if (spreadsAway(g, candidates, sq)) continue;
    if (buildCount > 3) return built;
    buildCount += 1;
    // A lot that received its hotel earlier in this run; the draw has used up a count.
    if (lot.buildings > 4) continue;
    if (lot.buildings == 4 && g.hotelsLeft < 1) return built;
    if (pc.cash > 2000) buildCount -= 1;

    if (g.housesLeft < 1 && lot.buildings < 4) {
      // No house in the bank: straight to a hotel, if the computer keeps 100 dollars.
      const Money cost = times(5 - lot.buildings, lot.houseCost);
      if (cost + 100 > pc.cash) return built;
      if (g.hotelsLeft < 1) return built;
      pc.cash -= cost;
      g.hotelsLeft -= 1;
      g.housesLeft += lot.buildings;
      lot.buildings = 5;
      announce(g, "I'LL PUT A HOTEL ON...", lot);
    } else {
      pc.cash -= lot.houseCost;
      lot.buildings += 1;
      if (lot.buildings == 5) {
        // The hotel replaces the four houses, which go back to the bank.
        g.hotelsLeft -= 1;
        g.housesLeft += 4;
        announce(g, "I'LL PUT A HOTEL ON...", lot);
      } else {
        g.housesLeft -= 1;
        announce(g, "I'LL PUT A HOUSE ON...", lot);
      }
    }
    built = true;

    g.con.pause(g.delayFactor * 1200);
    clearMessageArea(g);
  }
}

}  // namespace

void computerBuilds(Game& g, int p) {
  buyBackMortgages(g, p);
  if (buildOnLots(g, p)) showPlayerInPlay(g, p);
}

}  // namespace estatium
