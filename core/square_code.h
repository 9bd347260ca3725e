// SPDX-License-Identifier: MIT
// A square's code: what kind of square it is and, for a property, who owns it, whether he
// holds its whole colour group and whether it is mortgaged. The saved game and the board
// table keep it as one whole number (raw): 0 free; 1..5 owner; 11..15 owner holding the
// whole colour group; 21..25 mortgaged by the owner; fixed numbers for the squares that
// are not properties.
#pragma once

namespace estatium {

// The kind of square a code names; every property, owned or not, is a property.
enum class SquareKind {
  property,
  communityChest,
  chance,
  incomeTax,
  jail,
  freeParking,
  goToJail,
  luxuryTax,
  go,
};

class SquareCode {
 public:
  // A free property: nobody owns it.
  constexpr SquareCode() = default;

  // The code as the saved game and the board table write it. The reader checks every
  // number before the game sees it; any whole number answers the questions below.
  static constexpr SquareCode fromRaw(int raw) { return SquareCode(raw); }
  // The codes of a property of player p (1 to 5): owned, in a whole group he holds,
  // mortgaged.
  static constexpr SquareCode owned(int p) { return SquareCode(p); }
  static constexpr SquareCode wholeGroup(int p) { return SquareCode(p + kWholeGroupMark); }
  static constexpr SquareCode mortgaged(int p) { return SquareCode(p + kMortgageMark); }

  // The number written to the saved game.
  constexpr int raw() const { return code_; }

  // The owner, or 0 for a free property and every square that is not a property.
  constexpr int owner() const {
    if (isPlayer(code_)) return code_;
    if (isPlayer(code_ - kWholeGroupMark)) return code_ - kWholeGroupMark;
    if (isPlayer(code_ - kMortgageMark)) return code_ - kMortgageMark;
    return 0;
  }
  // Player p (1 to 5) owns it, whatever its mortgage or group.
  constexpr bool ownedBy(int p) const { return p != 0 && owner() == p; }
  constexpr bool isFree() const { return code_ == 0; }
  constexpr bool isMortgaged() const { return isPlayer(code_ - kMortgageMark); }
  // Owned and marked: its owner holds the whole colour group (see updateGroupCodes).
  constexpr bool isWholeGroup() const { return isPlayer(code_ - kWholeGroupMark); }
  // Owned and not mortgaged, in a whole group or not: the property asks rent.
  constexpr bool earnsRent() const { return isPlayer(code_) || isWholeGroup(); }

  constexpr SquareKind kind() const {
    switch (code_) {
      case 6: return SquareKind::communityChest;
      case 7: return SquareKind::chance;
      case 8: return SquareKind::incomeTax;
      case 10: return SquareKind::jail;
      case 16: return SquareKind::freeParking;
      case 17: return SquareKind::goToJail;
      case 18: return SquareKind::luxuryTax;
      case 19: return SquareKind::go;
      default: return SquareKind::property;
    }
  }

  friend constexpr bool operator==(SquareCode, SquareCode) = default;

 private:
  static constexpr int kWholeGroupMark = 10;
  static constexpr int kMortgageMark = 20;
  static constexpr bool isPlayer(int c) { return c >= 1 && c <= 5; }

  explicit constexpr SquareCode(int raw) : code_(raw) {}

  int code_ = 0;
};

}  // namespace estatium
