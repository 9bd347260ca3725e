// SPDX-License-Identifier: MIT
// Money: cash, the pot, prices, rents and every amount paid. Single precision, as the game
// was written: money is whole in almost every case, but the ten per cent charges leave
// fractions that stay in the amounts and are rounded only when shown.
#pragma once

#include <algorithm>

namespace estatium {

using Money = float;

// A whole number of dollars as money, and count times an amount each (houses at their
// cost, players at $50): exact, as every such number stays far below 2^24.
inline Money dollars(int whole) { return static_cast<Money>(whole); }
inline Money times(int count, Money each) { return dollars(count) * each; }

// The range of every amount of money the game keeps: a player's cash and the Free Parking
// pot. Both ends fill the seven places of "$#######" exactly ("-999999", "9999999"), every
// amount in it is written to the saved game without an exponent (it stays below ten
// million), and every whole dollar in it is exact in single precision (below 2^24), so
// the game's sums of whole dollars lose nothing. A trade's cash that would carry anyone
// outside it is asked again.
inline constexpr Money kLeastMoney = -999999;
inline constexpr Money kMostMoney = 9999999;
inline bool isMoneyInRange(Money v) { return v >= kLeastMoney && v <= kMostMoney; }
// Money paid to a player or into the pot: a plain sum, except that it stops at kMostMoney,
// what is paid beyond it staying with the bank. A very long game makes money without end
// ($200 at every pass of GO), and so every board it reaches can still be saved.
inline void credit(Money& money, Money amount) { money = std::min(money + amount, kMostMoney); }
// The deepest debt a board may hold. A trade may leave a player owing nearly kLeastMoney,
// and what he is charged until the debt is settled at his next landing (a rent, a tax, a
// card, $50 to a player who draws a card that collects from everyone) is paid in full and
// takes him below it; with two players left that landing ends the game with the debt
// open. Those charges are a few thousand dollars, far from the nine million to here. Whole
// dollars down to here are still exact and written without an exponent; the "$#######"
// of the screen shows such a debt as any number too wide for it, behind a "%". The reader
// refuses cash below it.
inline constexpr Money kDeepestDebt = -9999999;
inline bool isCashInRange(Money v) { return v >= kDeepestDebt && v <= kMostMoney; }

}  // namespace estatium
