// SPDX-License-Identifier: MIT
// Reading a saved game. Nothing read from the file is trusted: every item is checked on
// its own as it is read, then against the others, and the board as a whole against what
// play can leave behind.
#include "core/saved_board.h"

#include <cmath>
#include <optional>
#include <string>

#include "console/number_format.h"
#include "core/board_tables.h"
#include "core/game_state.h"
#include "core/saved_game.h"

namespace estatium {

namespace {

constexpr std::size_t kLongestLine = 255;

// --- Reading -------------------------------------------------------------------------

// What an item is, for the report of a bad file.
struct Label {
  enum class Kind {
    Name,
    PlayerCount,
    Buildings,
    Occupant,
    Deed,
    Cash,
    DeedCount,
    Position,
    InJail,
    JailThrows,
    JailFreeCards,
    SquareCode,
    Pot
  };
  Kind kind;
  int a = 0;  // the player, or the square
  int b = 0;  // the square, or the deed slot

  std::string text() const {
    const std::string pa = std::to_string(a), pb = std::to_string(b);
    switch (kind) {
      case Kind::Name: return "name of player " + pa;
      case Kind::PlayerCount: return "player count";
      case Kind::Buildings: return "buildings on square " + pa;
      case Kind::Occupant: return "occupant of player " + pa + " on square " + pb;
      case Kind::Deed: return "deed " + pb + " of player " + pa;
      case Kind::Cash: return "cash of player " + pa;
      case Kind::DeedCount: return "deed count of player " + pa;
      case Kind::Position: return "position of player " + pa;
      case Kind::InJail: return "jail mark of player " + pa;
      case Kind::JailThrows: return "jail throws of player " + pa;
      case Kind::JailFreeCards: return "jail free cards of player " + pa;
      case Kind::SquareCode: return "square code of square " + pa;
      case Kind::Pot: return "free parking pot";
    }
    return "item";
  }
};

[[noreturn]] void refuse(int line, const Label& label, const std::string& rule) {
  throw SavedGameError(line, label.text() + " " + rule);
}
[[noreturn]] void refuse(const Item& item, const Label& label, const std::string& rule) {
  refuse(item.line, label, rule);
}

// Takes the file apart item by item as the game always read it: a name runs from its
// first non-blank to the end of the line or a comma; a number ends at a blank, a comma or
// the line end, and a comma or line end behind it is consumed; a line end met before a
// number reads as 0. The byte 1A or the physical end of the file ends the data. Lines may
// end in CR LF, LF or CR.
class ItemReader {
 public:
  explicit ItemReader(std::string_view bytes) : data_(bytes.substr(0, bytes.find(kSavedGameEndMark))) { nextLine(); }

  std::string readName(const Label& label, int& line) {
    const std::string_view text = current(label, line);
    skipBlanks(text);
    const std::size_t from = col_;
    while (col_ < text.size() && text[col_] != ',') ++col_;
    const std::string name(text.substr(from, col_ - from));
    endItem(text);
    return name;
  }

  Item readNumber(const Label& label) {
    Item item;
    const std::string_view text = current(label, item.line);
    skipBlanks(text);
    const std::size_t from = col_;
    while (col_ < text.size() && text[col_] != ' ' && text[col_] != ',') ++col_;
    const std::string_view number = text.substr(from, col_ - from);
    skipBlanks(text);
    endItem(text);
    if (number.empty()) return item;  // an empty item reads as 0
    const std::optional<float> value = parseNumberAnswer(number);
    if (!value) refuse(item, label, "is not a number");
    item.value = *value;
    return item;
  }

 private:
  // Steps to the line that starts at next_, if the data holds one.
  void nextLine() {
    ++lineNumber_;
    col_ = 0;
    hasLine_ = next_ < data_.size();
    if (!hasLine_) return;
    std::size_t end = next_;
    while (end < data_.size() && data_[end] != '\r' && data_[end] != '\n') ++end;
    line_ = data_.substr(next_, end - next_);
    const bool crLf = end + 1 < data_.size() && data_[end] == '\r' && data_[end + 1] == '\n';
    if (crLf) ++end;
    next_ = end + 1;
  }
  // The line the next item starts on; refuses an overlong line and the end of the data.
  std::string_view current(const Label& label, int& line) {
    line = lineNumber_;
    if (!hasLine_) refuse(line, label, "is missing: the file ends before it");
    if (line_.size() > kLongestLine) {
      throw SavedGameError(line, "the line is longer than " + std::to_string(kLongestLine) + " characters");
    }
    return line_;
  }
  void skipBlanks(std::string_view text) {
    while (col_ < text.size() && text[col_] == ' ') ++col_;
  }
  // A comma behind an item is consumed; so is the line end, the next item starting on
  // the next line.
  void endItem(std::string_view text) {
    if (col_ < text.size()) {
      if (text[col_] == ',') ++col_;
      return;
    }
    nextLine();
  }

  std::string_view data_;
  std::size_t next_ = 0;  // where the line after the current one starts
  std::string_view line_;
  bool hasLine_ = false;
  int lineNumber_ = 0;
  std::size_t col_ = 0;
};

// The fixed board, to tell properties, streets and the fixed codes of the other squares.
const GameState& fixedBoard() {
  static const GameState board = [] {
    GameState b;
    b.colorAnswer = "Y";
    loadBoardTables(b);
    return b;
  }();
  return board;
}
bool isProperty(int sq) { return fixedBoard().square[sq].squarePrice > 0; }
bool isStreet(int sq) { return fixedBoard().square[sq].groupNext != 0; }

bool isWholeIn(float v, int lo, int hi) {
  return v >= static_cast<float>(lo) && v <= static_cast<float>(hi) && std::floor(v) == v;
}

std::string number(double v) {
  std::string s = formatNumber(v);
  const auto from = s.find_first_not_of(' ');
  const auto to = s.find_last_not_of(' ');
  return (from == std::string::npos) ? s : s.substr(from, to - from + 1);
}

// A byte of a name: printable ASCII, or a letter or shape of the PC's set beyond it.
bool isPrintable(char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; }

std::string cashRule() { return "must be from " + number(kDeepestDebt) + " to " + number(kMostMoney); }

// Reads every item in the order of the file, refusing each one that is out of its range
// on its own. What depends on items further down is checked afterwards.
SavedBoard readItems(std::string_view bytes) {
  using K = Label::Kind;
  ItemReader in(bytes);
  SavedBoard s;

  for (int p = 1; p <= 5; ++p) {
    const Label label{K::Name, p};
    s.name[p] = in.readName(label, s.nameLine[p]);
    bool printable = s.name[p].size() <= 5;
    for (const char c : s.name[p]) printable = printable && isPrintable(c);
    if (!printable) refuse(s.nameLine[p], label, "must be printable, at most 5 characters");
  }

  s.playerCount = in.readNumber({K::PlayerCount});
  if (!isWholeIn(s.playerCount.value, 1, 5)) {
    refuse(s.playerCount, {K::PlayerCount}, "must be a whole number from 1 to 5");
  }
  const int players = s.playerCount.whole();

  for (int sq = 1; sq <= 40; ++sq) {
    const Label label{K::Buildings, sq};
    const Item& b = s.buildings[sq] = in.readNumber(label);
    if (!isWholeIn(b.value, 0, 5)) refuse(b, label, "must be a whole number from 0 to 5");
    if (b.value != 0 && !isStreet(sq)) refuse(b, label, "must be 0: it is not a street");
  }

  for (int j = 1; j <= 40; ++j) {
    for (int p = 1; p <= 5; ++p) {
      const Label mark{K::Occupant, p, j};
      const Item& o = s.occupant[p][j] = in.readNumber(mark);
      if (o.value != 0 && o.value != static_cast<float>(p)) {
        refuse(o, mark, "must be 0 or " + std::to_string(p));
      }
      const Label slot{K::Deed, p, j};
      const Item& d = s.deed[p][j] = in.readNumber(slot);
      if (!isWholeIn(d.value, 0, 40) || (d.value != 0 && !isProperty(d.whole()))) {
        refuse(d, slot, "must be 0 or the square of a property");
      }
      if (d.value != 0 && p > players) refuse(d, slot, "must be 0: the player is not in the game");
    }
  }

  for (int p = 1; p <= 5; ++p) {
    const bool inGame = p <= players;
    const Item& cash = s.cash[p] = in.readNumber({K::Cash, p});
    if (!isCashInRange(cash.value)) refuse(cash, {K::Cash, p}, cashRule());
    const Item& count = s.deedCount[p] = in.readNumber({K::DeedCount, p});
    if (!isWholeIn(count.value, 0, 28)) {
      refuse(count, {K::DeedCount, p}, "must be a whole number from 0 to 28");
    }
    const Item& pos = s.position[p] = in.readNumber({K::Position, p});
    if (!isWholeIn(pos.value, inGame ? 1 : 0, 40)) {
      refuse(pos, {K::Position, p}, inGame ? "must be a square from 1 to 40" : "must be a whole number from 0 to 40");
    }
    const Item& jail = s.inJail[p] = in.readNumber({K::InJail, p});
    if (jail.value != 0 && jail.value != 1) refuse(jail, {K::InJail, p}, "must be 0 or 1");
    const Item& throws = s.jailThrows[p] = in.readNumber({K::JailThrows, p});
    if (!isWholeIn(throws.value, 0, 3)) {
      refuse(throws, {K::JailThrows, p}, "must be a whole number from 0 to 3");
    }
    const Item& cards = s.jailFreeCards[p] = in.readNumber({K::JailFreeCards, p});
    if (!isWholeIn(cards.value, 0, kMostJailFreeCards)) {
      refuse(cards, {K::JailFreeCards, p}, "must be a whole number from 0 to " + number(kMostJailFreeCards));
    }
  }

  for (int sq = 1; sq <= 40; ++sq) {
    const Label label{K::SquareCode, sq};
    const Item& c = s.squareCode[sq] = in.readNumber(label);
    if (!isProperty(sq)) {
      const int fixed = fixedBoard().square[sq].squareCode;
      if (c.value != static_cast<float>(fixed)) refuse(c, label, "must be " + number(fixed));
      continue;
    }
    const bool valid = isWholeIn(c.value, 0, 25) && (c.value == 0 || ownerOf(c.whole()) != 0) &&
                       (isStreet(sq) || !isWholeGroup(c.whole()));
    if (!valid) {
      refuse(c, label, isStreet(sq) ? "must be 0, 1 to 5, 11 to 15 or 21 to 25" : "must be 0, 1 to 5 or 21 to 25");
    }
    if (ownerOf(c.whole()) > players) {
      refuse(c, label, "names player " + std::to_string(ownerOf(c.whole())) + ", who is not in the game");
    }
  }

  // The pot only ever grows from $500 and is paid out whole: below 0 a landing on Free
  // Parking would take money from the player.
  s.pot = in.readNumber({K::Pot});
  if (!isMoneyInRange(s.pot.value) || s.pot.value < 0) {
    refuse(s.pot, {K::Pot}, "must be from 0 to " + number(kMostMoney));
  }
  return s;
}

// The checks between items: tokens on their players' positions, deed lists that agree
// with the deed counts and the square codes.
void checkAgreement(const SavedBoard& s) {
  using K = Label::Kind;
  const int players = s.playerCount.whole();
  std::array<std::array<bool, 41>, 6> listed{};  // listed[p][sq]: in p's deed list

  for (int j = 1; j <= 40; ++j) {
    for (int p = 1; p <= 5; ++p) {
      const Item& o = s.occupant[p][j];
      if (o.value != 0 && s.position[p].whole() != j) {
        refuse(o, {K::Occupant, p, j},
               "must be 0: player " + std::to_string(p) + " stands on square " + number(s.position[p].value));
      }
      if (p > players) continue;
      const Item& d = s.deed[p][j];
      const int count = s.deedCount[p].whole();
      const Label slot{K::Deed, p, j};
      if (j > count) {
        if (d.value != 0)
          refuse(d, slot, "must be 0: player " + std::to_string(p) + " holds " + number(count) + " deeds");
        continue;
      }
      if (d.value == 0)
        refuse(d, slot, "must be a property: player " + std::to_string(p) + " holds " + number(count) + " deeds");
      const int sq = d.whole();
      if (listed[p][sq]) refuse(d, slot, "repeats square " + std::to_string(sq));
      listed[p][sq] = true;
      if (ownerOf(s.squareCode[sq].whole()) != p) {
        refuse(d, slot,
               "names square " + std::to_string(sq) + ", whose square code is not player " + std::to_string(p) + "'s");
      }
    }
  }

  for (int sq = 1; sq <= 40; ++sq) {
    const int owner = ownerOf(s.squareCode[sq].whole());
    if (isProperty(sq) && owner != 0 && !listed[owner][sq]) {
      refuse(s.squareCode[sq], {K::SquareCode, sq},
             "names player " + std::to_string(owner) + ", whose deeds do not hold it");
    }
  }
}

// Where a player marked in jail stands.
constexpr int kJailSquare = 10;

// What the colour group of the street sq shows of its owner p: the first square of it
// that p does not hold, the first other square that carries his group mark (0 for
// none), and whether any of it is mortgaged.
struct GroupView {
  int notHeld = 0;
  int marked = 0;
  bool mortgaged = false;
};
GroupView groupOf(const SavedBoard& s, int sq, int p) {
  GroupView v;
  int at = sq;
  do {
    const int c = s.squareCode[at].whole();
    if (ownerOf(c) != p && v.notHeld == 0) v.notHeld = at;
    if (c == wholeGroupCode(p) && at != sq && v.marked == 0) v.marked = at;
    if (c == mortgagedCode(p)) v.mortgaged = true;
    at = fixedBoard().square[at].groupNext;
  } while (at != sq);
  return v;
}

// The states that no play leaves behind and that would mislead the game: a player marked
// in jail away from the jail square would pay the landing of his square again at every
// throw he misses; a player in the game without his token mark is missing from the card
// of his square; a name in a slot beyond the players would make that slot a trading
// partner; and a street whose group mark disagrees with its group asks the wrong rent
// and lets its owner build on a group he does not hold, or keeps him from building on one
// he does.
void checkPlay(const SavedBoard& s) {
  using K = Label::Kind;
  const int players = s.playerCount.whole();
  for (int p = 1; p <= 5; ++p) {
    const std::string who = "player " + std::to_string(p);
    if (p > players) {
      if (!s.name[p].empty()) refuse(s.nameLine[p], {K::Name, p}, "must be blank: the player is not in the game");
      continue;
    }
    const int pos = s.position[p].whole();
    if (s.occupant[p][pos].value == 0) {
      refuse(s.occupant[p][pos], {K::Occupant, p, pos},
             "must be " + std::to_string(p) + ": " + who + " stands on square " + std::to_string(pos));
    }
    if (s.inJail[p].value != 0 && pos != kJailSquare) {
      refuse(s.inJail[p], {K::InJail, p}, "must be 0: " + who + " stands on square " + std::to_string(pos));
    }
  }

  for (int sq = 1; sq <= 40; ++sq) {
    const Item& c = s.squareCode[sq];
    const int p = ownerOf(c.whole());
    if (!isStreet(sq) || p == 0 || isMortgaged(c.whole())) continue;
    // As the group marking leaves it: marked while the owner holds the whole group,
    // unless part of it is mortgaged and no other street of it kept its mark.
    const GroupView group = groupOf(s, sq, p);
    const bool whole = group.notHeld == 0 && (!group.mortgaged || group.marked != 0 || isWholeGroup(c.whole()));
    const int code = whole ? wholeGroupCode(p) : ownedCode(p);
    if (code == c.whole()) continue;
    const std::string must = "must be " + std::to_string(code) + ": ";
    const std::string who = "player " + std::to_string(p);
    if (group.notHeld != 0) {
      refuse(c, {K::SquareCode, sq},
             must + who + " does not hold square " + std::to_string(group.notHeld) + " of its group");
    }
    if (!group.mortgaged) refuse(c, {K::SquareCode, sq}, must + who + " holds its whole group, none of it mortgaged");
    refuse(c, {K::SquareCode, sq}, must + "square " + std::to_string(group.marked) + " of its group is marked");
  }
}

}  // namespace

SavedBoard readSavedBoard(std::string_view bytes) {
  const SavedBoard board = readItems(bytes);
  checkAgreement(board);
  checkPlay(board);
  return board;
}

}  // namespace estatium
