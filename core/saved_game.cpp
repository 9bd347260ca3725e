// The saved game: written whole when the players keep the board at the end of a game,
// read back whole when a game is continued. Nothing read from the file is trusted: every
// item is checked, and the game is touched only once the whole file has passed.
#include "core/saved_game.h"

#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <system_error>

#include "display/number_format.h"

namespace estatium {

SavedGameError::SavedGameError(int l, const std::string& w) : std::runtime_error(w), line(l) {}

namespace {

constexpr char kEndMark = '\x1A';
constexpr std::size_t kLongestLine = 255;
// Far more Get Out Of Jail Free cards than a game ever hands out, and few enough that
// the holdings panel's blanking of its rows stays short.
constexpr float kMostJailFreeCards = 99;

// --- Writing -------------------------------------------------------------------------

// Numbers after the first start at positions 15, 29, 43, 57 and 71: the line is padded
// with blanks to the next multiple of 14 before each of them.
std::string numberLine(std::initializer_list<float> values) {
  std::string line;
  for (const float v : values) {
    if (!line.empty()) line.append((14 - line.size() % 14) % 14, ' ');
    line += formatNumber(v);
  }
  return line;
}

// --- Reading -------------------------------------------------------------------------

// What an item is, for the report of a bad file.
struct Label {
  enum class Kind {
    Name, PlayerCount, Buildings, Occupant, Deed, Cash, DeedCount, Position, InJail,
    JailThrows, JailFreeCards, SquareCode, Pot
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

// One number of the file and the line it stands on.
struct Item {
  float value = 0;
  int line = 0;
};

[[noreturn]] void refuse(int line, const Label& label, const std::string& rule) {
  throw SavedGameError(line, label.text() + " " + rule);
}
[[noreturn]] void refuse(const Item& item, const Label& label, const std::string& rule) {
  refuse(item.line, label, rule);
}

// A number as the file writes it: an optional sign, digits with an optional point (a
// zero before the point may be missing), an optional exponent. Nothing else is a number,
// and neither is a value too large for single precision.
std::optional<float> parseNumber(std::string_view s) {
  std::string plain;  // the text without a "+" sign, with a "D" exponent written as "E"
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') plain += '-';
    ++i;
  }
  bool digits = false;
  auto takeDigits = [&] {
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      plain += s[i++];
      digits = true;
    }
  };
  takeDigits();
  if (i < s.size() && s[i] == '.') {
    plain += s[i++];
    takeDigits();
  }
  if (!digits) return std::nullopt;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    plain += 'E';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
    digits = false;
    takeDigits();
    if (!digits) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  float value = 0;
  const char* end = plain.data() + plain.size();
  const auto [ptr, ec] = std::from_chars(plain.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Takes the file apart item by item as the game always read it: a name runs from its
// first non-blank to the end of the line or a comma; a number ends at a blank, a comma or
// the line end, and a comma or line end behind it is consumed; a line end met before a
// number reads as 0. The byte 1A or the physical end of the file ends the data. Lines may
// end in CR LF, LF or CR.
class ItemReader {
 public:
  explicit ItemReader(std::string_view bytes) : data_(bytes.substr(0, bytes.find(kEndMark))) {
    nextLine();
  }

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
    const std::optional<float> value = parseNumber(number);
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
      throw SavedGameError(line, "the line is longer than " + std::to_string(kLongestLine) +
                                     " characters");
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

// Everything the file holds, with the line of each item.
struct SavedBoard {
  std::array<std::string, 6> name{};
  std::array<int, 6> nameLine{};
  Item playerCount;
  std::array<Item, 41> buildings{};
  std::array<std::array<Item, 41>, 6> occupant{};
  std::array<std::array<Item, 41>, 6> deed{};
  std::array<Item, 6> cash{}, deedCount{}, position{}, inJail{}, jailThrows{}, jailFreeCards{};
  std::array<Item, 41> squareCode{};
  Item pot;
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

bool isWholeIn(float v, float lo, float hi) { return v >= lo && v <= hi && std::floor(v) == v; }

std::string number(float v) {
  std::string s = formatNumber(v);
  const auto from = s.find_first_not_of(' ');
  const auto to = s.find_last_not_of(' ');
  return (from == std::string::npos) ? s : s.substr(from, to - from + 1);
}

bool isPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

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
  const int players = static_cast<int>(s.playerCount.value);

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
      if (!isWholeIn(d.value, 0, 40) || (d.value != 0 && !isProperty(static_cast<int>(d.value)))) {
        refuse(d, slot, "must be 0 or the square of a property");
      }
      if (d.value != 0 && p > players) refuse(d, slot, "must be 0: the player is not in the game");
    }
  }

  for (int p = 1; p <= 5; ++p) {
    const bool inGame = p <= players;
    s.cash[p] = in.readNumber({K::Cash, p});
    const Item& count = s.deedCount[p] = in.readNumber({K::DeedCount, p});
    if (!isWholeIn(count.value, 0, 28)) {
      refuse(count, {K::DeedCount, p}, "must be a whole number from 0 to 28");
    }
    const Item& pos = s.position[p] = in.readNumber({K::Position, p});
    if (!isWholeIn(pos.value, inGame ? 1 : 0, 40)) {
      refuse(pos, {K::Position, p},
             inGame ? "must be a square from 1 to 40" : "must be a whole number from 0 to 40");
    }
    const Item& jail = s.inJail[p] = in.readNumber({K::InJail, p});
    if (jail.value != 0 && jail.value != 1) refuse(jail, {K::InJail, p}, "must be 0 or 1");
    const Item& throws = s.jailThrows[p] = in.readNumber({K::JailThrows, p});
    if (!isWholeIn(throws.value, 0, 3)) {
      refuse(throws, {K::JailThrows, p}, "must be a whole number from 0 to 3");
    }
    const Item& cards = s.jailFreeCards[p] = in.readNumber({K::JailFreeCards, p});
    if (!isWholeIn(cards.value, 0, kMostJailFreeCards)) {
      refuse(cards, {K::JailFreeCards, p},
             "must be a whole number from 0 to " + number(kMostJailFreeCards));
    }
  }

  for (int sq = 1; sq <= 40; ++sq) {
    const Label label{K::SquareCode, sq};
    const Item& c = s.squareCode[sq] = in.readNumber(label);
    if (!isProperty(sq)) {
      const float fixed = fixedBoard().square[sq].squareCode;
      if (c.value != fixed) refuse(c, label, "must be " + number(fixed));
      continue;
    }
    const bool valid = isWholeIn(c.value, 0, 25) && (c.value == 0 || ownerOf(c.value) != 0) &&
                       (isStreet(sq) || !isWholeGroup(c.value));
    if (!valid) {
      refuse(c, label, isStreet(sq) ? "must be 0, 1 to 5, 11 to 15 or 21 to 25"
                                    : "must be 0, 1 to 5 or 21 to 25");
    }
    if (ownerOf(c.value) > players) {
      refuse(c, label, "names player " + std::to_string(ownerOf(c.value)) +
                           ", who is not in the game");
    }
  }

  s.pot = in.readNumber({K::Pot});
  return s;
}

// The checks between items: tokens on their players' positions, deed lists that agree
// with the deed counts and the square codes.
void checkAgreement(const SavedBoard& s) {
  using K = Label::Kind;
  const int players = static_cast<int>(s.playerCount.value);
  std::array<std::array<bool, 41>, 6> listed{};  // listed[p][sq]: in p's deed list

  for (int j = 1; j <= 40; ++j) {
    for (int p = 1; p <= 5; ++p) {
      const Item& o = s.occupant[p][j];
      if (o.value != 0 && s.position[p].value != static_cast<float>(j)) {
        refuse(o, {K::Occupant, p, j},
               "must be 0: player " + std::to_string(p) + " stands on square " +
                   number(s.position[p].value));
      }
      if (p > players) continue;
      const Item& d = s.deed[p][j];
      const float count = s.deedCount[p].value;
      const Label slot{K::Deed, p, j};
      if (static_cast<float>(j) > count) {
        if (d.value != 0) refuse(d, slot, "must be 0: player " + std::to_string(p) +
                                              " holds " + number(count) + " deeds");
        continue;
      }
      if (d.value == 0) refuse(d, slot, "must be a property: player " + std::to_string(p) +
                                            " holds " + number(count) + " deeds");
      const int sq = static_cast<int>(d.value);
      if (listed[p][sq]) refuse(d, slot, "repeats square " + std::to_string(sq));
      listed[p][sq] = true;
      if (ownerOf(s.squareCode[sq].value) != p) {
        refuse(d, slot, "names square " + std::to_string(sq) +
                            ", whose square code is not player " + std::to_string(p) + "'s");
      }
    }
  }

  for (int sq = 1; sq <= 40; ++sq) {
    const int owner = ownerOf(s.squareCode[sq].value);
    if (isProperty(sq) && owner != 0 && !listed[owner][sq]) {
      refuse(s.squareCode[sq], {K::SquareCode, sq},
             "names player " + std::to_string(owner) + ", whose deeds do not hold it");
    }
  }
}

}  // namespace

std::string encodeSavedGame(const GameState& g) {
  std::string out;
  auto put = [&out](const std::string& line) {
    out += line;
    out += "\r\n";
  };
  for (int p = 1; p <= 5; ++p) put(g.player[p].playerName);
  put(numberLine({g.playerCount}));
  for (int sq = 1; sq <= 40; ++sq) put(numberLine({g.square[sq].buildings}));
  for (int j = 1; j <= 40; ++j) {
    for (int p = 1; p <= 5; ++p) put(numberLine({g.occupant[p][j], g.player[p].deeds[j]}));
  }
  for (int p = 1; p <= 5; ++p) {
    const Player& pl = g.player[p];
    put(numberLine(
        {pl.cash, pl.deedCount, pl.position, pl.inJail, pl.jailThrows, pl.jailFreeCards}));
  }
  for (int sq = 1; sq <= 40; ++sq) put(numberLine({g.square[sq].squareCode}));
  put(numberLine({g.freeParkingPot}));
  out += kEndMark;
  return out;
}

void decodeSavedGame(GameState& g, std::string_view bytes) {
  const SavedBoard s = readItems(bytes);
  checkAgreement(s);

  const int players = static_cast<int>(s.playerCount.value);
  for (int p = 1; p <= 5; ++p) {
    Player& pl = g.player[p];
    pl.playerName = s.name[p];
    // A player named with five blanks reads back empty (leading blanks are skipped);
    // he gets his five blanks back so that the game goes on with the name it had.
    if (p <= players && pl.playerName.empty()) pl.playerName = "     ";
    for (int j = 1; j <= 40; ++j) {
      g.occupant[p][j] = s.occupant[p][j].value;
      pl.deeds[j] = s.deed[p][j].value;
    }
    pl.cash = s.cash[p].value;
    pl.deedCount = s.deedCount[p].value;
    pl.position = s.position[p].value;
    pl.inJail = s.inJail[p].value;
    pl.jailThrows = s.jailThrows[p].value;
    pl.jailFreeCards = s.jailFreeCards[p].value;
  }
  g.playerCount = s.playerCount.value;
  for (int sq = 1; sq <= 40; ++sq) {
    g.square[sq].buildings = s.buildings[sq].value;
    g.square[sq].squareCode = s.squareCode[sq].value;
  }
  g.freeParkingPot = s.pot.value;
}

void writeSavedGame(Game& g) { g.con.files().replace(kSavedGameName, encodeSavedGame(g)); }

void readSavedGame(Game& g) {
  const std::string file = kSavedGameName;
  std::optional<std::string> bytes;
  try {
    bytes = g.con.files().read(file);
  } catch (const FileError& e) {
    throw ProgramEnd{1, "the saved game could not be read: " + printableText(e.what(), 200)};
  }
  if (!bytes) throw ProgramEnd{1, file + " was not found: there is no saved game to continue"};
  try {
    decodeSavedGame(g, *bytes);
  } catch (const SavedGameError& e) {
    throw ProgramEnd{1, savedGameReport(e)};
  }
}

std::string savedGameReport(const SavedGameError& e) {
  std::string report = kSavedGameName;
  if (e.line > 0) report += " line " + std::to_string(e.line);
  return report + ": " + e.what();
}

std::string printableText(std::string_view text, std::size_t maxLength) {
  std::string out;
  for (const char c : text.substr(0, maxLength)) out += isPrintable(c) ? c : '?';
  return out;
}

}  // namespace estatium
