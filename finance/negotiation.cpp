// SPDX-License-Identifier: MIT
// The computer's side of every trade with a human. The human names the computer's
// properties he wants, then offers properties of his own and, if they are not enough,
// cash. The computer values every property at its printed price, whatever its mortgage or
// buildings, and keeps the streets of every colour group it holds whole.
#include "finance/negotiation.h"

#include <cmath>
#include <string>

#include "console/answers.h"
#include "core/group_codes.h"
#include "display/holdings.h"
#include "display/layout.h"

namespace estatium {

namespace {

// The most properties either side's list of a negotiation holds.
constexpr int kMostListed = 10;

// The code of a property that passes to a new owner: a mortgage goes with it.
int codeFor(int code, int owner) { return isMortgaged(code) ? owner + 20 : owner; }

// Appends square sq to p's deed list and makes p its owner.
void receive(Game& g, int p, int sq) {
  Player& pl = g.player[p];
  pl.deedCount += 1;
  pl.deeds[pl.deedCount] = sq;
  g.square[sq].squareCode = codeFor(g.square[sq].squareCode, p);
}

// Removes the emptied (0) entries of p's list; the later entries move up.
void closeGaps(Game& g, int p) {
  Player& pl = g.player[p];
  int kept = 0;
  for (int i = 1; i <= pl.deedCount; ++i) {
    if (pl.deeds[i] != 0) pl.deeds[++kept] = pl.deeds[i];
  }
  for (int i = kept + 1; i <= pl.deedCount; ++i) pl.deeds[i] = 0;
  pl.deedCount = kept;
}

bool listed(const Table<DeedRef, 10>& list, int count, int position) {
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
bool askWanted(Game& g, int me) {
  const Player& pc = g.player[me];
  g.wantedDeeds.fill(DeedRef{});
  g.wantedCount = 0;
  g.wantedValue = 0;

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
      if (g.square[sq].squareCode == me + 10) {
        g.con.printText("I'M KEEPING THAT GROUP.....");
        continue;
      }
      // A property asked for again is already on the list and is not added twice.
      if (!listed(g.wantedDeeds, g.wantedCount, k)) {
        g.wantedCount += 1;
        g.wantedDeeds[g.wantedCount] = DeedRef{sq, k};
        g.wantedValue += g.square[sq].squarePrice;
        g.lastWanted = k;
      }
      break;
    }
    // A full list goes on to the offer as if the answer were "N".
    if (g.wantedCount >= kMostListed) return true;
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
bool offerEnough(Game& g, int tradePartner) {
  const Player& human = g.player[tradePartner];
  clearMessageArea(g);
  showPlayerAndSquare(g, tradePartner);
  g.offeredDeeds.fill(DeedRef{});
  g.offeredCount = 0;
  g.offeredValue = 0;
  g.offeredCash = 0;

  for (;;) {
    printAt(g, 17, 1, "OK, WHAT PROPERTY WILL YOU GIVE");
    g.con.locate(18, 1);
    const float v = typedNumber(g.con.inputLine("ME...", false));
    g.currentOffer = 0;
    blankRow(g, 19);
    g.con.locate(19, 1);

    if (v == 0) return false;
    const int k = propertyIndex(v, human.deedCount);
    // A property already in the offer cannot be offered a second time.
    if (k == 0 || listed(g.offeredDeeds, g.offeredCount, k)) {
      g.con.printText("YEAH RIGHT......");
      continue;
    }
    g.currentOffer = k;
    const int sq = human.deeds[k];
    const Money price = g.square[sq].squarePrice;
    if (price + g.offeredValue >= g.wantedValue) return true;

    for (;;) {
      printAt(g, 19, 1, "I'M NOT SURE...");
      // With ten properties in the offer the list is full: on to the cash question.
      if (g.offeredCount >= kMostListed) return false;
      g.con.locate(20, 1);
      const std::string answer =
          moreProperty(g.con.inputLine("WILL YOU GIVE ME ANY MORE PROPERTY..", false));
      if (answer == "N") return false;
      if (answer == "Y") break;
      g.con.beep();
    }
    clearMessageArea(g);
    g.offeredCount += 1;
    g.offeredDeeds[g.offeredCount] = DeedRef{sq, k};
    g.offeredValue += price;
  }
}

// Phase C: the cash. The computer compares it only with the price of the property asked
// for last, less whatever property is offered with it. True for a deal.
bool cashEnough(Game& g, int me, int tradePartner) {
  g.con.locate(21, 1);
  const Money c = typedNumber(g.con.inputLine("WELL THEN... HOW MUCH CASH...", false));
  g.offeredCash = c;
  g.con.locate(22, 1);
  if (c < 1) return false;

  const Money asked = g.square[g.player[me].deeds[g.lastWanted]].squarePrice;
  const Money offer =
      g.currentOffer == 0 ? 0 : g.square[g.player[tradePartner].deeds[g.currentOffer]].squarePrice;
  // A sum that would carry either cash out of the range of money is no deal either.
  const bool payable = isMoneyInRange(g.player[tradePartner].cash - c) &&
                       isMoneyInRange(g.player[me].cash + c);
  if (asked > offer + c + g.offeredValue || !payable) {
    g.offeredCash = 0;
    return false;
  }
  return true;
}

// Phase D: the properties offered and the cash go to the computer, the properties asked
// for to the human; the one offered last and the one asked for last change places.
void makeDeal(Game& g, int me, int human) {
  Player& pc = g.player[me];
  Player& hu = g.player[human];
  g.con.printText("OK..... THAT'S A DEAL....");

  for (int i = 1; i <= g.offeredCount; ++i) {
    const DeedRef& d = g.offeredDeeds[i];
    receive(g, me, d.square);
    hu.deeds[d.position] = 0;
  }

  hu.cash -= g.offeredCash;
  pc.cash += g.offeredCash;

  const bool swap = g.currentOffer != 0;
  if (swap) {
    // The two swap in place, each keeping its own mortgage.
    const int given = hu.deeds[g.currentOffer];
    const int taken = pc.deeds[g.lastWanted];
    pc.deeds[g.lastWanted] = given;
    hu.deeds[g.currentOffer] = taken;
    g.square[given].squareCode = codeFor(g.square[given].squareCode, me);
    g.square[taken].squareCode = codeFor(g.square[taken].squareCode, human);
  }
  for (int i = 1; i <= g.wantedCount; ++i) {
    const DeedRef& d = g.wantedDeeds[i];
    if (swap && d.position == g.lastWanted) continue;
    receive(g, human, d.square);
    pc.deeds[d.position] = 0;
  }

  closeGaps(g, me);
  closeGaps(g, human);
  updateGroupCodes(g, human);
  showPlayerAndSquare(g, human);
}

}  // namespace

void negotiateTrade(Game& g, int me, int tradePartner) {
  if (askWanted(g, me)) {
    bool deal = offerEnough(g, tradePartner);
    if (!deal) deal = cashEnough(g, me, tradePartner);
    if (deal) {
      makeDeal(g, me, tradePartner);
    } else {
      g.con.printText("NO DEAL.......");
    }
    updateGroupCodes(g, me);
    showPlayerAndSquare(g, me);
  }
  g.con.pause(g.delayFactor * 1200);
  clearMessageArea(g);
}

}  // namespace estatium
