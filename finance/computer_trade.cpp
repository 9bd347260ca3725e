// SPDX-License-Identifier: MIT
// After each of its landings the computer may propose a trade, when too few of its
// streets are grouped: the human it names then negotiates with it.
#include "finance/computer_trade.h"

#include <string>

#include "console/answers.h"
#include "display/layout.h"
#include "finance/negotiation.h"
#include "platform/shared/utf8.h"

namespace estatium {

namespace {

// The computer is willing to trade while its deeds in a whole group or mortgaged number
// at most three quarters of its streets (railroads and utilities are not streets).
bool poorlyGrouped(const Game& g, int me) {
  const Player& pc = g.player[me];
  int grouped = 0;
  int streets = 0;
  for (int i = 1; i <= pc.deedCount; ++i) {
    const int sq = pc.deeds[i];
    const int code = g.square[sq].squareCode;
    if (code == wholeGroupCode(me) || code == mortgagedCode(me)) grouped += 1;
    if (!isRailroad(sq) && !isUtility(sq)) streets += 1;
  }
  // With 8 deeds or more at least two are streets.
  return streets > 0 && 4 * grouped <= 3 * streets;
}

// The slot whose name begins with the same four characters as the typed text (a shorter
// text is compared whole, so a short human name needs its trailing blanks); the last
// match wins. 0 when nobody matches.
int findTrader(const Game& g, const std::string& typed) {
  const std::string key = utf8Prefix(typed, 4);
  int found = 0;
  for (int slot = 1; slot <= g.playerCount; ++slot) {
    if (utf8Prefix(g.player[slot].playerName, 4) == key) found = slot;
  }
  return found;
}

// The partner named at "WHO AM I TRADING WITH...", or 0 when the human backs out.
int askPartner(Game& g, int me) {
  for (;;) {
    g.con.locate(17, 1);
    const std::string typed = g.con.inputLine("WHO AM I TRADING WITH...", false);
    g.con.locate(18, 1);
    if (typed.empty()) {
      // The building follows at once: the answer is on screen only until it clears.
      g.con.printText("CHICKEN....");
      g.con.flush();
      return 0;
    }
    // The computer does not trade with itself: its own deeds would be asked for and
    // offered in the same list.
    const int found = findTrader(g, typed);
    if (found != 0 && found != me) return found;
    g.con.printText("WHO......");
    blankRow(g, 17);
  }
}

}  // namespace

void proposeTrade(Game& g, int me) {
  g.con.pause(g.delayFactor * 1800);
  if (g.con.random() > 0.25f) return;
  if (g.player[me].deedCount < 8) return;
  if (!poorlyGrouped(g, me)) return;

  if (!aPersonPlays(g)) {
    // Nobody sits at the keyboard to answer: after a pause the question answers itself
    // "N", as if typed, so that a game of computers plays on to its end.
    g.con.locate(22, 1);
    g.con.printText("HOW ABOUT A TRADE...", false);
    g.con.pause(g.delayFactor * 1800);
    g.con.printText("N");
    g.con.flush();
    return;
  }
  const char answer = askYesOrNo(g.con, [&] {
    g.con.locate(22, 1);
    return g.con.inputLine("HOW ABOUT A TRADE...", false);
  });
  if (answer == 'N') return;

  clearMessageArea(g);
  // In slot 2 the computer trades with the only other player.
  const int tradePartner = me == 2 ? 1 : askPartner(g, me);
  if (tradePartner == 0) return;
  negotiateTrade(g, me, tradePartner);
}

}  // namespace estatium
