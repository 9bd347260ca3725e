// SPDX-License-Identifier: MIT
// The computer's side of every trade with a human. The human names the computer's
// properties he wants, then offers properties of his own and, if they are not enough,
// cash. The computer values every property at its printed price, whatever its mortgage or
// buildings, and keeps the streets of every colour group it holds whole.
#include "finance/negotiation.h"

#include <cmath>
#include <string>

#include "building/square_in_play.h"
#include "console/answers.h"
#include "core/group_codes.h"
#include "display/layout.h"
#include "finance/deeds.h"

namespace estatium {

namespace {

// The most properties either side's list of a negotiation holds.
constexpr int kMostListed = 10;

// A property of one player named in the trade: its square and its position in that
// player's deed list.
struct DeedRef {
  int square = 0;
  int position = 0;
};

// What the two sides have put into one negotiation so far; it lives as long as the
// negotiation.
struct Negotiation {
  Table<DeedRef, kMostListed> wantedDeeds;  // computer's properties asked for
  int wantedCount = 0;
  Money wantedValue = 0;
  int lastWanted = 0;                        // position in the computer's list of the last one asked for
  Table<DeedRef, kMostListed> offeredDeeds;  // human's properties added to the offer
  int offeredCount = 0;
  Money offeredValue = 0;
  int currentOffer = 0;  // position in the human's list of the last offer, 0 for none
  Money offeredCash = 0;
};

bool listed(const Table<DeedRef, kMostListed>& list, int count, int position) {
  for (int i = 1; i <= count; ++i) {
    if (list[i].position == position) return true;
  }
  return false;
}

// "Y" or "N" by the first character, asked at row 20 until it is one of them.
char askAnyMore(Game& g) {
  return askYesOrNo(
      g.con,
      [&] {
        g.con.locate(20, 1);
        return g.con.inputLine("ANY MORE.....", false);
      },
      [&] { blankRow(g, 19); });
}

// Phase A: the computer's properties the human wants. False when he changes his mind.
bool askWanted(Game& g, Negotiation& trade, int me) {
  const Player& pc = g.player[me];

  for (;;) {
    clearMessageArea(g);
    for (;;) {
      printAt(g, 17, 1, "WHAT PROPERTY OF MINE WOULD");
      g.con.locate(18, 1);
      const float n = typedNumber(g.con.inputLine("YOU LIKE..", false));
      blankRow(g, 19);  // the cursor stands at row 20

      if (n == 0) {
        g.con.printText("CHANGED YOUR MIND   HUH.....");
        return false;
      }
      const int k = propertyIndex(n, pc.deedCount);
      if (k == 0) {
        g.con.printText("SURE.....");  // stays while the question comes again
        continue;
      }
      const int sq = pc.deeds[k];
      if (g.square[sq].squareCode == SquareCode::wholeGroup(me)) {
        g.con.printText("I'M KEEPING THAT GROUP.....");
        continue;
      }
      // A property asked for again is already on the list and is not added twice.
      if (!listed(trade.wantedDeeds, trade.wantedCount, k)) {
        trade.wantedCount += 1;
        trade.wantedDeeds[trade.wantedCount] = DeedRef{sq, k};
        trade.wantedValue += g.square[sq].squarePrice;
        trade.lastWanted = k;
      }
      break;
    }
    // A full list goes on to the offer as if the answer were "N".
    if (trade.wantedCount >= kMostListed) return true;
    if (askAnyMore(g) == 'N') return true;
  }
}

// The human's answer to "WILL YOU GIVE ME ANY MORE PROPERTY..": a first "n" or "y" turns
// the whole answer into "N" or "Y", and only "N" or "Y" is taken (so "no" is, "NO" not).
std::string moreProperty(std::string answer) {
  if (!answer.empty() && answer[0] == 'n') return "N";
  if (!answer.empty() && answer[0] == 'y') return "Y";
  return answer;
}

// Phase B: the human offers his properties one by one. True when they are worth at least
// what he asked for; false to go on to the cash question, with currentOffer the property
// offered last (0 for none).
bool offerEnough(Game& g, Negotiation& trade, int tradePartner) {
  const Player& human = g.player[tradePartner];
  clearMessageArea(g);
  showPlayerInPlay(g, tradePartner);

  for (;;) {
    printAt(g, 17, 1, "OK, WHAT PROPERTY WILL YOU GIVE");
    g.con.locate(18, 1);
    const float v = typedNumber(g.con.inputLine("ME...", false));
    trade.currentOffer = 0;
    blankRow(g, 19);
    g.con.locate(19, 1);

    if (v == 0) return false;
    const int k = propertyIndex(v, human.deedCount);
    // A property already in the offer cannot be offered a second time.
    if (k == 0 || listed(trade.offeredDeeds, trade.offeredCount, k)) {
      g.con.printText("YEAH RIGHT......");
      continue;
    }
    trade.currentOffer = k;
    const int sq = human.deeds[k];
    const Money price = g.square[sq].squarePrice;
    if (price + trade.offeredValue >= trade.wantedValue) return true;

    for (;;) {
      printAt(g, 19, 1, "I'M NOT SURE...");
      // With ten properties in the offer the list is full: on to the cash question.
      if (trade.offeredCount >= kMostListed) return false;
      g.con.locate(20, 1);
      const std::string answer = moreProperty(g.con.inputLine("WILL YOU GIVE ME ANY MORE PROPERTY..", false));
      if (answer == "N") return false;
      if (answer == "Y") break;
      g.con.beep();
    }
    clearMessageArea(g);
    trade.offeredCount += 1;
    trade.offeredDeeds[trade.offeredCount] = DeedRef{sq, k};
    trade.offeredValue += price;
  }
}

// Phase C: the cash. The computer compares it only with the price of the property asked
// for last, less whatever property is offered with it. True for a deal.
bool cashEnough(Game& g, Negotiation& trade, int me, int tradePartner) {
  g.con.locate(21, 1);
  const Money c = typedNumber(g.con.inputLine("WELL THEN... HOW MUCH CASH...", false));
  trade.offeredCash = c;
  g.con.locate(22, 1);
  if (c < 1) return false;

  const Money asked = g.square[g.player[me].deeds[trade.lastWanted]].squarePrice;
  const Money offer =
      trade.currentOffer == 0 ? 0 : g.square[g.player[tradePartner].deeds[trade.currentOffer]].squarePrice;
  // A sum that would carry either cash out of the range of money is no deal either.
  const bool payable = isMoneyInRange(g.player[tradePartner].cash - c) && isMoneyInRange(g.player[me].cash + c);
  if (asked > offer + c + trade.offeredValue || !payable) {
    trade.offeredCash = 0;
    return false;
  }
  return true;
}

// Phase D: the properties offered and the cash go to the computer, the properties asked
// for to the human; the one offered last goes with them. Each keeps its own mortgage.
void makeDeal(Game& g, const Negotiation& trade, int me, int human) {
  Player& pc = g.player[me];
  Player& hu = g.player[human];
  g.con.printText("OK..... THAT'S A DEAL....");

  // The positions name the lists as they stood during the offer: read before any deed moves.
  const int lastOffered = trade.currentOffer != 0 ? hu.deeds[trade.currentOffer] : 0;
  for (int i = 1; i <= trade.offeredCount; ++i) {
    passDeed(g, human, me, trade.offeredDeeds[i].square);
  }
  if (lastOffered != 0) passDeed(g, human, me, lastOffered);

  hu.cash -= trade.offeredCash;
  pc.cash += trade.offeredCash;

  for (int i = 1; i <= trade.wantedCount; ++i) {
    passDeed(g, me, human, trade.wantedDeeds[i].square);
  }

  updateGroupCodes(g, human);
  showPlayerInPlay(g, human);
}

}  // namespace

void negotiateTrade(Game& g, int me, int tradePartner) {
  Negotiation trade;
  if (askWanted(g, trade, me)) {
    bool deal = offerEnough(g, trade, tradePartner);
    if (!deal) deal = cashEnough(g, trade, me, tradePartner);
    if (deal) {
      makeDeal(g, trade, me, tradePartner);
    } else {
      g.con.printText("NO DEAL.......");
    }
    updateGroupCodes(g, me);
    showPlayerInPlay(g, me);
  }
  g.con.pause(g.delayFactor * 1200);
  clearMessageArea(g);
}

}  // namespace estatium
