// SPDX-License-Identifier: MIT
#include "tests/wholegame/money_ledger.h"

#include "core/board_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string_view>
#include <utility>

namespace estatium::wholegame {

namespace {

// A count or slot number read from the board; -1 when it is outside 0 to 5.
int slotNumber(int v) { return (v >= 0 && v <= 5) ? v : -1; }

std::string num(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Single-precision cash keeps 24 bits, so adding to a large amount loses the small change
// (above $16,777,216 not even whole dollars are kept). A window's tolerance grows with the
// amounts on the board, a few units in their last place: rounding never shows, and in an
// ordinary game a dollar moved wrongly always does.
double toleranceFor(const MoneyView& a, const MoneyView& b) {
  double held = std::max(std::fabs(a.pot), std::fabs(b.pot));
  for (int p = 1; p <= 5; ++p) held += std::max(std::fabs(a.cash[p]), std::fabs(b.cash[p]));
  return MoneyLedger::kTolerance + held * 4.0 / 16777216.0;
}

// The change of the money in play, slot by slot, so that an amount far larger than the
// others in an untouched slot cannot swallow their changes in the sum.
double changeInPlay(const MoneyView& a, const MoneyView& b) {
  double change = b.pot - a.pot;
  for (int p = 1; p <= 5; ++p) change += b.cash[p] - a.cash[p];
  return change;
}

// The slot of the named player among those in the game, 0 when he is not.
int slotOf(const MoneyView& v, const std::string& name) {
  for (int i = 1; i <= v.playerCount && i <= 5; ++i) {
    if (v.name[i] == name) return i;
  }
  return 0;
}

// The name of the owner a property code names, "" for the bank, "?" for an empty slot.
std::string_view ownerName(const MoneyView& v, int code) {
  const int o = ownerOf(code);
  if (o == 0) return "";
  if (o > v.playerCount || v.name[o] == " ") return "?";
  return v.name[o];
}

// What the repairs cards charge a player for the buildings on his properties.
double repairBill(const MoneyView& v, int slot, double perHouse, double perHotel) {
  double houses = 0, hotels = 0;
  for (int sq = 1; sq <= 40; ++sq) {
    if (ownerOf(v.code[sq]) != slot) continue;
    if (v.buildings[sq] == 5) {
      hotels += 1;
    } else {
      houses += v.buildings[sq];
    }
  }
  return houses * perHouse + hotels * perHotel;
}

std::string describe(const MoneyView& a, const MoneyView& b) {
  std::ostringstream s;
  s << " [players " << a.playerCount << "->" << b.playerCount << ", current " << a.currentPlayer << "->"
    << b.currentPlayer << ", pot " << a.pot << "->" << b.pot << ";";
  for (int i = 1; i <= 5; ++i) {
    if (a.cash[i] != b.cash[i] || a.name[i] != b.name[i] || a.position[i] != b.position[i]) {
      s << " slot " << i << " \"" << a.name[i] << "\"->\"" << b.name[i] << "\" cash " << a.cash[i] << "->" << b.cash[i]
        << " on " << a.position[i] << "->" << b.position[i] << ";";
    }
  }
  for (int sq = 1; sq <= 40; ++sq) {
    if (a.code[sq] != b.code[sq] || a.buildings[sq] != b.buildings[sq]) {
      s << " square " << sq << " code " << a.code[sq] << "->" << b.code[sq] << " buildings " << a.buildings[sq] << "->"
        << b.buildings[sq] << ";";
    }
  }
  s << "]";
  return s.str();
}

}  // namespace

// --- The view --------------------------------------------------------------------------------

MoneyView MoneyView::of(const GameState& g) {
  MoneyView v;
  v.playerCount = slotNumber(g.playerCount);
  v.currentPlayer = slotNumber(g.currentPlayer);
  v.rawPlayerCount = g.playerCount;
  v.rawCurrentPlayer = g.currentPlayer;
  v.pot = g.freeParkingPot;
  for (int p = 1; p <= 5; ++p) {
    const Player& pl = g.player[p];
    v.name[p] = pl.playerName;
    v.cash[p] = pl.cash;
    v.position[p] = pl.position;
    v.inJail[p] = pl.inJail;
    v.deedCount[p] = pl.deedCount;
  }
  for (int sq = 1; sq <= 40; ++sq) {
    v.code[sq] = g.square[sq].squareCode;
    v.buildings[sq] = g.square[sq].buildings;
  }
  return v;
}

namespace {

std::uint32_t bitsOf(Money v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Bit by bit, so that the look costs integer compares only: a value that is not a number
// counts as unchanged while its bits stay the same (it was judged when it appeared).
std::uint32_t differs(Money seen, Money now) { return bitsOf(seen) ^ bitsOf(now); }
std::uint32_t differs(int seen, int now) { return static_cast<std::uint32_t>(seen ^ now); }

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

bool MoneyView::sameAs(const GameState& g) const {
  // Looked at every call into the back end, nearly always unchanged: every number is
  // compared without an early way out, then the names.
  std::uint32_t changed = differs(static_cast<Money>(pot), g.freeParkingPot) | differs(rawPlayerCount, g.playerCount) |
                          differs(rawCurrentPlayer, g.currentPlayer);
  // The tables are walked directly: every index here is in range.
  const Player* const players = &g.player[0];
  const Square* const squares = &g.square[0];
  for (int p = 1; p <= 5; ++p) {
    const Player& pl = players[p];
    changed |= differs(static_cast<Money>(cash[p]), pl.cash) | differs(position[p], pl.position) |
               differs(deedCount[p], pl.deedCount) | static_cast<std::uint32_t>(inJail[p] != pl.inJail);
  }
  for (int sq = 1; sq <= 40; sq += 4) {
    changed |=
        differs(code[sq], squares[sq].squareCode) | differs(buildings[sq], squares[sq].buildings) |
        differs(code[sq + 1], squares[sq + 1].squareCode) | differs(buildings[sq + 1], squares[sq + 1].buildings) |
        differs(code[sq + 2], squares[sq + 2].squareCode) | differs(buildings[sq + 2], squares[sq + 2].buildings) |
        differs(code[sq + 3], squares[sq + 3].squareCode) | differs(buildings[sq + 3], squares[sq + 3].buildings);
  }
  if (changed != 0) return false;
  for (int p = 1; p <= 5; ++p) {
    if (!sameName(name[p], players[p].playerName)) return false;
  }
  return true;
}

// --- The ledger ------------------------------------------------------------------------------

MoneyLedger::MoneyLedger(const GameState& g) : from_(MoneyView::of(g)) {
  tables_.colorAnswer = "Y";
  loadBoardTables(tables_);
}

void MoneyLedger::fail(const std::string& what) {
  if (violations_.size() < 20) violations_.push_back("turn " + std::to_string(turn_ + 1) + ": " + what);
}

void MoneyLedger::rentCandidates(int sq, std::vector<double>& out) const {
  if (!(sq >= 1 && sq <= 40)) return;
  const Square& s = tables_.square[sq];
  if (s.squarePrice == 0) return;
  if (isUtility(sq)) {
    for (int dice = 2; dice <= 12; ++dice) {
      out.push_back(4.0 * dice);
      out.push_back(10.0 * dice);
    }
  } else if (isRailroad(sq)) {
    for (double r : {25.0, 50.0, 100.0, 200.0, 400.0}) out.push_back(r);
  } else {
    for (double r : {s.rentBase, 2 * s.rentBase, s.rentHouse1, s.rentHouse2, s.rentHouse3, s.rentHouse4, s.rentHotel}) {
      out.push_back(r);
    }
  }
}

void MoneyLedger::observe(const GameState& g) {
  if (from_.sameAs(g)) return;
  MoneyView to = MoneyView::of(g);
  for (int p = 1; p <= 5; ++p) {
    if (!std::isfinite(to.cash[p])) {
      fail("player " + std::to_string(p) + " has cash " + num(to.cash[p]));
      from_ = std::move(to);
      return;
    }
  }
  if (!std::isfinite(to.pot)) {
    fail("the pot is " + num(to.pot));
    from_ = std::move(to);
    return;
  }
  // A player seen with no cash and no deeds, having had either, may be half way out of the
  // game (his deeds handed over, his name not yet taken off): the window stays open until
  // he has left, or until the turn ends. So may the player in play who had neither: the
  // rent he could not pay is already his creditor's, and his debt written off to nothing.
  bool anyEmptyHanded = false;
  for (int j = 1; j <= to.playerCount && j <= 5; ++j) anyEmptyHanded |= to.cash[j] == 0 && to.deedCount[j] == 0;
  for (int i = 1; anyEmptyHanded && i <= from_.playerCount && i <= 5; ++i) {
    if (from_.name[i] == " ") continue;
    const int j = slotOf(to, from_.name[i]);
    if (j != 0 && to.cash[j] == 0 && to.deedCount[j] == 0 &&
        (from_.cash[i] != 0 || from_.deedCount[i] != 0 || j == to.currentPlayer)) {
      return;
    }
  }
  explain(to);
  from_ = std::move(to);
}

void MoneyLedger::endOfTurn(const GameState& g) {
  if (!from_.sameAs(g)) {
    MoneyView to = MoneyView::of(g);
    explain(to);
    from_ = std::move(to);
  }
  for (const auto& [name, passes] : passes_) {
    const auto it = collected_.find(name);
    const std::uint64_t mask = it == collected_.end() ? 1 : it->second;
    if (passes > 63 || ((mask >> passes) & 1) == 0) {
      fail("\"" + name + "\" passed GO " + std::to_string(passes) + " times in the turn but collected " +
           (mask == 1 ? std::string("no $200") : std::string("a different number of $200")));
    }
  }
  for (const auto& [name, mask] : collected_) {
    if (passes_.count(name) == 0 && (mask & 1) == 0) {
      fail("\"" + name + "\" collected $200 for GO in the turn without passing it");
    }
  }
  passes_.clear();
  collected_.clear();
  ++turn_;
}

// Who left the game between the two looks: players no longer found under their names.
std::vector<std::string> MoneyLedger::departed(const MoneyView& from, const MoneyView& to) {
  std::vector<std::string> gone;
  // The same players under the same names: every one is found where he was.
  bool sameNames = from.playerCount == to.playerCount;
  for (int i = 1; sameNames && i <= 5; ++i) sameNames = from.name[i] == to.name[i];
  if (sameNames) return gone;
  for (int i = 1; i <= from.playerCount; ++i) {
    if (from.name[i] != " " && slotOf(to, from.name[i]) == 0) gone.push_back(from.name[i]);
  }
  for (int j = 1; j <= to.playerCount; ++j) {
    if (to.name[j] != " " && slotOf(from, to.name[j]) == 0)
      fail("player \"" + to.name[j] + "\" appeared" + describe(from, to));
  }
  return gone;
}

// The bank's side of every change on the board: purchases, mortgages and buy-backs,
// buildings put up and sold. Other prices a change may have had go to alternatives.
double MoneyLedger::bankSide(const MoneyView& from, const MoneyView& to, const std::vector<std::string>& gone,
                             std::vector<double>& alternatives) {
  const auto isGone = [&](std::string_view n) { return std::find(gone.begin(), gone.end(), n) != gone.end(); };
  // The owners (0: the bank) whose squares, while their code and buildings stay, move no
  // money and break no rule: the bank always, a slot when no one left and it names one
  // player in the game on both boards.
  std::array<bool, 6> unchangedIsSound{};
  unchangedIsSound[0] = true;
  for (int o = 1; o <= 5; ++o) {
    const std::string_view n0 = ownerName(from, o), n1 = ownerName(to, o);
    unchangedIsSound[o] = gone.empty() && n0 != "?" && n0 == n1;
  }
  double fixed = 0;
  double soldByCreditors = 0;
  for (int sq = 1; sq <= 40; ++sq) {
    const Square& s = tables_.square[sq];
    if (s.squarePrice == 0) continue;
    const int c0 = from.code[sq], c1 = to.code[sq];
    if (c0 == c1 && from.buildings[sq] == to.buildings[sq] && unchangedIsSound[ownerOf(c0)]) continue;
    const std::string_view o0 = ownerName(from, c0), o1 = ownerName(to, c1);
    const bool m0 = isMortgaged(c0), m1 = isMortgaged(c1);
    const auto at = [&] { return "square " + std::to_string(sq) + " (" + s.squareName + ")"; };
    if (o0 == "?" || o1 == "?") {
      fail(at() + " belongs to an empty slot" + describe(from, to));
      continue;
    }
    if (!o0.empty() && isGone(o0)) {
      // A departing player's deeds go back to the bank unowned, or to his creditor
      // mortgaged, their buildings standing. What he raised on them before he left went
      // with his cash; but a creditor left in debt settles it at once and may sell the
      // buildings he was handed. What is gone from these deeds was sold by the debtors or
      // by the creditors, at half its cost.
      if (o1.empty() ? c1 != 0 : (!m1 || isGone(o1))) {
        fail(at() + " was not handed over as a departure hands it" + describe(from, to));
      } else if (!o1.empty() && to.buildings[sq] < from.buildings[sq]) {
        soldByCreditors += times(from.buildings[sq] - to.buildings[sq], s.houseCost) * 0.5;
      }
      continue;
    }
    if (o0.empty()) {
      if (!o1.empty()) {
        if (m1) fail(at() + " went from the bank to a player mortgaged" + describe(from, to));
        fixed -= s.squarePrice;
      }
    } else if (o1.empty()) {
      fail(at() + " went back to the bank from a player still in the game" + describe(from, to));
    } else if (o1 == o0) {
      if (!m0 && m1) fixed += s.mortgageValue;
      if (m0 && !m1) fixed -= static_cast<double>(s.mortgageValue + s.mortgageValue * 0.1f);
    } else if (m0 != m1) {
      fail(at() + " changed hands and its mortgage at once" + describe(from, to));
    }
    const double db = static_cast<double>(to.buildings[sq]) - from.buildings[sq];
    if (db < 0) {
      fixed += -db * s.houseCost * 0.5;
    } else if (db > 0) {
      fixed -= db * s.houseCost;
      // A hotel ordered as five buildings costs five house costs whatever stood there.
      if (to.buildings[sq] == 5 && from.buildings[sq] >= 1) alternatives.push_back(-(5 - db) * s.houseCost);
    }
  }
  // First, so that it is among the alternatives tried whatever the hotels add.
  if (soldByCreditors > 0) alternatives.insert(alternatives.begin(), soldByCreditors);
  return fixed;
}

// Passes of GO: a forward move onto or across square 40. A trip to jail and the three
// squares back are not forward moves (no throw reaches square 10 from 30).
void MoneyLedger::countPassesOfGo(const MoneyView& from, const MoneyView& to) {
  for (int i = 1; i <= from.playerCount; ++i) {
    const int j = slotOf(to, from.name[i]);
    if (from.name[i] == " " || j == 0) continue;
    const int a = from.position[i], b = to.position[j];
    if (a == b || !(a >= 1 && a <= 40) || !(b >= 1 && b <= 40)) continue;
    // From GO TO JAIL the token is on square 10 a moment before it is marked in jail.
    if (b == 10 && (to.inJail[j] || a == 30)) continue;
    if (b == a - 3) continue;
    if (b == 40 || (b < a && a != 40)) {
      passes_[from.name[i]] += 1;
      ++goPasses_;
    }
  }
}

// Money the square of the player in play explains besides GO: a card's amount or its
// repair bill on Chance and Community Chest, and the $500 that starts the pot again.
std::vector<double> MoneyLedger::squareAmounts(const MoneyView& from, const MoneyView& to) const {
  std::vector<double> amounts{0};
  amounts.reserve(2 * (16 + 2) + 1);  // room for everything two landers may add
  std::array<int, 2> landers{};
  std::size_t landerCount = 0;
  if (to.currentPlayer >= 1 && to.currentPlayer <= to.playerCount) landers[landerCount++] = to.currentPlayer;
  if (from.currentPlayer >= 1 && from.currentPlayer <= from.playerCount) {
    const int j = slotOf(to, from.name[from.currentPlayer]);
    if (j != 0) landers[landerCount++] = j;
  }
  const Tables& cards = fixedTables(true);
  for (std::size_t l = 0; l < landerCount; ++l) {
    const int p = landers[l];
    const int pos = to.position[p];
    if (!(pos >= 1 && pos <= 40)) continue;
    const int kind = tables_.square[pos].squareCode;
    if (kind == kCodeChest || kind == kCodeChance) {
      const bool chest = kind == kCodeChest;
      for (int n = 1; n <= 16; ++n) {
        const Money amount = chest ? cards.chestAmount[n] : cards.chanceAmount[n];
        if (amount > 0) amounts.push_back(amount);
      }
      amounts.push_back(chest ? -repairBill(to, p, 40, 115) : -repairBill(to, p, 25, 100));
    }
    if (pos == 20 && to.pot == 500) amounts.push_back(500);
  }
  return amounts;
}

void MoneyLedger::explain(const MoneyView& to) {
  ++windows_;
  const MoneyView& from = from_;
  if (from.playerCount < 1 || to.playerCount < 1) {
    fail("playerCount is no whole number 1 to 5");
    return;
  }
  const std::vector<std::string> gone = departed(from, to);
  std::vector<double> alternatives;
  const double fixed = bankSide(from, to, gone, alternatives);
  const double change = changeInPlay(from, to);
  const double residual = change - fixed;
  const double tolerance = toleranceFor(from, to);
  const auto near = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
  // Whether the residual, less the other prices of some of the changes, is accepted.
  const std::size_t altCount = std::min<std::size_t>(alternatives.size(), 4);
  const auto anySubset = [&](auto&& accepts) {
    for (unsigned m = 0; m < (1u << altCount); ++m) {
      double extra = 0;
      for (std::size_t i = 0; i < altCount; ++i) {
        if (m & (1u << i)) extra += alternatives[i];
      }
      if (accepts(residual - extra)) return true;
    }
    return false;
  };

  if (!gone.empty()) {
    departures_ += gone.size();
    double goneCash = 0;
    for (const std::string& n : gone) {
      goneCash += from.cash[slotOf(from, n)];
      passes_.erase(n);
      collected_.erase(n);
    }
    // What the departing players paid to the others in this window: into the pot (a tax
    // or a fine just before the end), and nothing or the rent of one of the properties of
    // the players who stay (the square where the debt arose may be gone from the board by
    // the time it is seen: the throw, the rent and the departure can all come between two
    // looks).
    std::vector<double> rents{0};
    for (int sq = 1; sq <= 40; ++sq) {
      const std::string_view owner = ownerName(from, from.code[sq]);
      if (!owner.empty() && owner != "?" && std::find(gone.begin(), gone.end(), owner) == gone.end()) {
        rentCandidates(sq, rents);
      }
    }
    // Or he was paid: a card makes every other player pay him $50 (or him pay them), and
    // what they paid left with him when the rest of his debt was written off.
    const double others = static_cast<double>(from.playerCount - 1);
    const std::vector<double> cards{-50.0 * others, 50.0 * others};
    const double intoPot = to.pot - from.pot;
    const auto paidOneOf = [&](const std::vector<double>& amounts) {
      return anySubset([&](double r) {
        const double paid = r + goneCash - intoPot;
        if (gone.size() > 1) return paid >= -tolerance;
        return std::any_of(amounts.begin(), amounts.end(), [&](double a) { return near(paid, a); });
      });
    };
    const bool byRent = paidOneOf(rents);
    const bool byCard = !byRent && gone.size() == 1 && paidOneOf(cards);
    if (byCard) ++cardDepartures_;
    const bool ok = byRent || byCard;
    if (!ok) {
      fail("money in play changed by " + num(change) + " as " + std::to_string(gone.size()) +
           " player(s) left, which no rent and write-off explains (bank " + num(fixed) + ", cash taken " +
           num(goneCash) + ")" + describe(from, to));
    }
    return;
  }

  countPassesOfGo(from, to);
  const std::vector<double> amounts = squareAmounts(from, to);
  std::uint64_t mask = 0;  // bit k: k passes of GO paid in this window
  anySubset([&](double r) {
    for (double x : amounts) {
      for (int k = 0; k <= 6; ++k) {
        if (near(r - x, 200.0 * k)) mask |= std::uint64_t{1} << k;
      }
    }
    return false;
  });
  if (mask == 0) {
    fail("money in play changed by " + num(change) + ", of which " + num(residual) +
         " is not explained by the bank's prices (bank " + num(fixed) + ")" + describe(from, to));
    return;
  }
  // The $200 collected go to the account of the player in play for the turn: the one in
  // play as the window opened, as a window kept open may close only after the turn has
  // passed to the next player.
  int collector = 0;
  if (from.currentPlayer >= 1 && from.currentPlayer <= from.playerCount) {
    collector = slotOf(to, from.name[from.currentPlayer]);
  }
  if (collector == 0 && to.currentPlayer >= 1 && to.currentPlayer <= to.playerCount) collector = to.currentPlayer;
  if (mask != 1 && collector != 0) {
    const std::string& who = to.name[collector];
    const auto it = collected_.find(who);
    const std::uint64_t before = it == collected_.end() ? 1 : it->second;
    std::uint64_t after = 0;
    for (int k = 0; k <= 6; ++k) {
      if ((mask >> k) & 1) after |= before << k;
    }
    collected_[who] = after;
  }
}

}  // namespace estatium::wholegame
