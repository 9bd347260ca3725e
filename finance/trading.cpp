// SPDX-License-Identifier: MIT
// F5: the current player hands unimproved properties and then cash to another player.
// Between humans nothing is negotiated: properties move one way only, from the player at
// the keyboard to the partner, and the cash may be negative so that the partner pays.
// When the partner is the computer, the computer negotiates instead.
#include "finance/trading.h"

#include <cmath>
#include <string>
#include <string_view>

#include "building/square_in_play.h"
#include "console/answers.h"
#include "core/group_codes.h"
#include "display/layout.h"
#include "finance/deeds.h"
#include "finance/negotiation.h"

namespace estatium {

namespace {

// The slot whose name begins with the typed text, case and blanks as typed; the last
// match wins. A typed name never begins with a blank, so empty and departed slots never
// match. 0 when nobody does.
int findPartner(const Game& g, const std::string& typed) {
  int found = 0;
  for (int slot = 1; slot <= 5; ++slot) {
    const std::string& name = g.player[slot].playerName;
    if (name.empty() || name[0] == ' ') continue;
    if (name.size() >= typed.size() && name.compare(0, typed.size(), typed) == 0) found = slot;
  }
  return found;
}

// A message that ends the command: it reaches the screen and the message area is cleared
// at once, with no pause.
void refuse(Game& g, std::string_view message) {
  g.con.printText(message);
  g.con.flush();
  clearMessageArea(g);
}

// The cash both ways. Either side may go below zero; the debt is settled at that
// player's next landing. An amount that would carry either cash out of the range of
// money is asked again, like any other answer that is not a number.
void tradeCash(Game& g, int p, int partner) {
  Player& from = g.player[p];
  Player& to = g.player[partner];
  const std::string prompt = "ENTER ANY CASH TRADED TO " + to.playerName + "..";
  g.con.locate(20, 1);
  for (;;) {
    const Money c = g.con.inputNumber(prompt, false);
    if (c == 0 || (isMoneyInRange(from.cash - c) && isMoneyInRange(to.cash + c))) {
      from.cash -= c;
      to.cash += c;
      if (c != 0) showPlayerInPlay(g, p);
      return;
    }
    g.con.printText("?Redo from start");
  }
}

}  // namespace

void tradeProperties(Game& g, int p) {
  for (;;) {
    clearMessageArea(g);
    g.con.locate(17, 1);
    const std::string typed = g.con.inputLine("TRADE WITH WHO...", false);
    if (typed.empty()) return clearMessageArea(g);

    const int partner = findPartner(g, typed);
    g.con.locate(18, 1);
    if (partner == p) return refuse(g, "YOU CAN'T TRADE WITH YOURSELF!!");
    if (partner == 0) return refuse(g, "I CAN'T FIND A PLAYER WITH THAT NAME!!");

    if (isComputer(g, partner)) {
      // The computer is shown and answers for itself; then the trader's panel is back.
      showPlayerInPlay(g, partner);
      negotiateTrade(g, partner, p);
      showPlayerInPlay(g, p);
      return clearMessageArea(g);
    }

    const std::string& partnerName = g.player[partner].playerName;
    for (;;) {
      printAt(g, 18, 1, "ENTER THE PROPERTY YOU ARE TRADING");
      g.con.locate(19, 1);
      const float v = typedNumber(g.con.inputLine("TO " + partnerName + "...", false));

      // The number is the property's line in the trader's panel; it is checked before it
      // looks anything up.
      g.con.locate(20, 1);
      if (v == 0) break;
      const int k = propertyIndex(v, g.player[p].deedCount);
      if (k == 0) return refuse(g, "YOU CAN'T TRADE WHAT TO DON'T HAVE!!");
      const int sq = g.player[p].deeds[k];
      // Only the property's own buildings count; houses elsewhere in its group stay.
      if (g.square[sq].buildings > 0) return refuse(g, "YOU CAN'T TRADE IMPROVED PROPERTY");

      g.con.printText(g.square[sq].squareName + " TRADED TO " + partnerName);
      passDeed(g, p, partner, sq);
      updateGroupCodes(g, p);  // a group given up loses its marks
      updateGroupCodes(g, partner);
      showPlayerInPlay(g, p);
      clearMessageArea(g);
    }

    tradeCash(g, p, partner);
  }
}

}  // namespace estatium
