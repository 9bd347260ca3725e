// SPDX-License-Identifier: MIT
#include "tests/wholegame/answerers.h"

#include <array>
#include <vector>

#include "tests/support/draws.h"

namespace estatium::wholegame {

namespace {

// The length is compared first because the subtraction is unsigned: with s shorter than tail it
// would wrap round to a huge position, and compare would throw.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// compare() cuts the range to what s has, so a text shorter than head is simply unequal.
bool startsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

// Only the end of a prompt is compared, so whatever the game prints before it may vary. The dots
// belong to the text and must match in number.
struct Known {
  const char* tail;
  Question question;
};

// Longer texts first where one ends another ("TO SELL...." and "TO SELL..").
constexpr std::array<Known, 22> kKnown{{
    {"LATER TIME?", Question::saveBoard},
    {"DO YOU WANT TO BUY.....", Question::buyOffer},
    {"GET OUT OF JAIL FREE CARD..", Question::jailCard},
    {"TO GET OUT OF JAIL...", Question::jailFine},
    {"DO YOU WANT TO PAY $200..", Question::incomeTax},
    {"DO YOU WISH TO MORTGAGE MORE...", Question::mortgageMore},
    {"TIMES THE VALUE ON THE DICE", Question::utilityThrow},
    {"BUY HOUSES, FOR WHICH PROPERTY..", Question::buyHousesWhere},
    {"BUYING HOUSES... HOW MANY...", Question::buyHousesHowMany},
    {"HOW ABOUT A TRADE...", Question::proposeTrade},
    {"WHO AM I TRADING WITH...", Question::tradingWith},
    {"YOU LIKE..", Question::wanted},
    {"ANY MORE.....", Question::anyMore},
    {"WILL YOU GIVE ME ANY MORE PROPERTY..", Question::moreProperty},
    {"WELL THEN... HOW MUCH CASH...", Question::cashOffer},
    {"DO YOU WISH TO SELL HOUSES...", Question::sellHouses},
    {"TO SELL....", Question::sellFrom},
    {"TO SELL..", Question::sellHowMany},
    {"MORTGAGE... WHICH PROPERTY...", Question::mortgageWhich},
    {"TRADE WITH WHO...", Question::tradeWho},
    {"TO BUY BACK THE MORTGAGE...", Question::buyBack},
    {"PRESS ANY KEY TO CONTINUE", Question::anyKey},
}};

// The unused player number keeps the signature the same as that of the tests below, so that
// deedMatching can take any of them as its function pointer.
bool unmortgagedAndBare(const GameState& g, int, int sq) {
  return !isMortgaged(g.square[sq].squareCode) && g.square[sq].buildings == 0;
}
bool hasBuildings(const GameState& g, int, int sq) { return g.square[sq].buildings > 0; }
bool bare(const GameState& g, int, int sq) { return g.square[sq].buildings == 0; }
// The square must carry the player's whole-group code, have fewer than 5 buildings, and cost no
// more per house than his cash. Cash for one house is enough here, though buyHousesHowMany may
// then be answered with a higher number.
bool canBuild(const GameState& g, int p, int sq) {
  return g.square[sq].squareCode == wholeGroupCode(p) && g.square[sq].buildings < 5 &&
         g.player[p].cash >= g.square[sq].houseCost;
}
// Buying back costs the mortgage value and a tenth more: for a value of 100, cash of 109 is
// refused and 120 is enough.
bool canBuyBack(const GameState& g, int p, int sq) {
  const Money mv = g.square[sq].mortgageValue;
  return g.square[sq].squareCode == mortgagedCode(p) && g.player[p].cash >= mv + mv * 0.1f;
}

}  // namespace

// The order of the tests decides, and the first match wins: the cursor's row, then the table of
// endings, then the looser tests by content or beginning.
Question recognise(const Screen& screen) {
  const std::string prompt = promptText(screen);
  // The same words also match the table's anyKey entry, so this must come first. The cursor on row
  // 22 is all that tells the prompt after a turn from the others.
  if (endsWith(prompt, "PRESS ANY KEY TO CONTINUE...") && screen.cursorRow == 22) return Question::afterTurn;
  for (const Known& k : kKnown) {
    if (endsWith(prompt, k.tail)) return k.question;
  }
  // Catches the throw when more text follows the words on the row, where the table's test of the
  // ending fails.
  if (prompt.find("TIMES THE VALUE ON THE DICE") != std::string::npos) return Question::utilityThrow;
  // Passing GO and the forced jail fine, with the holdings panel further along the row.
  if (startsWith(prompt, "PRESS ANY KEY TO CONTINUE")) return Question::anyKey;
  if (startsWith(prompt, "ENTER ANY CASH TRADED TO ")) return Question::tradeCash;
  if (prompt == "ME...") return Question::offered;
  // Must stay behind the table: "TO GET OUT OF JAIL..." has this same form, and would otherwise be
  // taken for a trade with a player of that name.
  if (startsWith(prompt, "TO ") && endsWith(prompt, "...")) return Question::tradeProperty;
  return Question::unknown;
}

// Rests on the order of the enum: questions from buyHousesWhere on are answered by lineFor and
// those before it by keyFor. Where a new one is inserted decides how it is answered.
bool takesLine(Question q) { return q >= Question::buyHousesWhere; }

// Table entries are named by their ending, the rest by the switch. What is returned are string
// literals, so callers may keep the pointer.
const char* questionName(Question q) {
  for (const Known& k : kKnown) {
    if (k.question == q) return k.tail;
  }
  switch (q) {
    case Question::afterTurn: return "PRESS ANY KEY TO CONTINUE... (after the turn)";
    case Question::tradeCash: return "ENTER ANY CASH TRADED TO";
    case Question::offered: return "ME...";
    case Question::tradeProperty: return "TO <name>...";
    default: return "unknown";
  }
}

// --- The sensible player ----------------------------------------------------------------

namespace {

// The player whose holdings panel is on the screen: the one who answers, and whose line
// numbers he types.
int atTheKeyboard(const Game& g) { return g.view.lastHoldingsPlayer; }

}  // namespace

// Players are numbered from 1. With nobody else to name the answer is empty, and returning early
// also keeps the pick below from indexing an empty list.
std::string SensiblePlayer::anotherPlayersName() {
  const Game& g = game_.g;
  std::vector<std::string> names;
  for (int p = 1; p <= g.playerCount; ++p) {
    if (p != atTheKeyboard(g)) names.push_back(g.player[p].playerName);
  }
  if (names.empty()) return "";
  return names[static_cast<std::size_t>(upTo(static_cast<int>(names.size())) - 1)];
}

std::string SensiblePlayer::deedMatching(int player, bool (*fits)(const GameState&, int, int)) {
  const Game& g = game_.g;
  const Player& pl = g.player[player];
  std::vector<int> lines;
  for (int k = 1; k <= pl.deedCount; ++k) {
    if (fits(g, player, pl.deeds[k])) lines.push_back(k);
  }
  if (lines.empty()) return "0";
  return std::to_string(lines[static_cast<std::size_t>(upTo(static_cast<int>(lines.size())) - 1)]);
}

// Most answers fit the state of the game, with a share of refusals, zeros and empty lines mixed in
// so that those branches are played as well.
std::string SensiblePlayer::lineFor(Question q) {
  const Game& g = game_.g;
  const int me = atTheKeyboard(g);
  const int deeds = g.player[me].deedCount;
  switch (q) {
    case Question::buyHousesWhere: return chance(0.6) ? deedMatching(me, canBuild) : "0";
    case Question::buyHousesHowMany: return std::to_string(chance(0.85) ? upTo(5) : 0);
    case Question::proposeTrade: return chance(0.4) ? "Y" : "N";
    case Question::tradingWith: return chance(0.9) ? anotherPlayersName() : "";
    case Question::wanted: return std::to_string(chance(0.85) ? upTo(deeds) : 0);
    case Question::anyMore: return chance(0.25) ? "Y" : "N";
    case Question::offered: return std::to_string(chance(0.7) ? upTo(deeds) : 0);
    case Question::moreProperty: return chance(0.4) ? "y" : "n";
    case Question::cashOffer: return std::to_string(upTo(300));
    case Question::sellHouses: return chance(0.6) ? "Y" : "N";
    case Question::sellFrom: return chance(0.9) ? deedMatching(me, hasBuildings) : "0";
    case Question::sellHowMany: {
      // currentSquare is checked against 1 to 40 before it is used as an index; outside that range
      // no buildings are assumed.
      const int sq = g.currentSquare;
      const int standing = (sq >= 1 && sq <= 40) ? g.square[sq].buildings : 0;
      return std::to_string(chance(0.9) ? upTo(standing) : 0);
    }
    case Question::mortgageWhich: return chance(0.9) ? deedMatching(me, unmortgagedAndBare) : "0";
    case Question::tradeWho: {
      if (!chance(0.4)) return "";
      const std::string name = anotherPlayersName();
      // Answers with the first letters of a name rather than all of it: for "ANNA" and a pick of 2
      // it is "AN".
      return name.substr(0, static_cast<std::size_t>(upTo(static_cast<int>(name.size()))));
    }
    // The shift makes the cash go either way: a pick of 100 gives -50, one of 200 gives 50.
    case Question::tradeCash: return chance(0.6) ? "0" : std::to_string(upTo(300) - 150);
    case Question::tradeProperty: return chance(0.4) ? deedMatching(me, bare) : "0";
    // One time in five the number is picked without looking at the deeds, and deeds + 1 lets it go
    // one past the last line.
    case Question::buyBack: return chance(0.8) ? deedMatching(me, canBuyBack) : std::to_string(upTo(deeds + 1));
    case Question::saveBoard: return saveAnswer;
    default: return "";
  }
}

Key SensiblePlayer::keyFor(Question q) {
  const int me = atTheKeyboard(game_.g);
  switch (q) {
    case Question::buyOffer: return Key::character(chance(0.75) ? 'Y' : 'N');
    case Question::jailCard:
    case Question::jailFine: return Key::character(chance(0.5) ? 'y' : 'n');
    case Question::incomeTax: return Key::character(chance(0.5) ? 'Y' : 'N');
    case Question::mortgageMore: return Key::character(chance(0.3) ? 'Y' : 'N');
    case Question::utilityThrow: return Key::function(3);
    case Question::afterTurn: {
      // One draw serves all the bands below. If nothing can be built, 0.3 falls through to Enter;
      // 0.97 gives F5, 0.93 F6 and 0.91 the arrow.
      const double r = draw::unit(rng_);
      bool builds = false;
      for (int k = 1; k <= game_.g.player[me].deedCount; ++k)
        builds |= canBuild(game_.g, me, game_.g.player[me].deeds[k]);
      if (builds && r < 0.5) return Key::function(2);
      if (r > 0.95) return Key::function(5);
      if (r > 0.92) return Key::function(6);
      if (r > 0.90) return Key::extended(72);  // an arrow brings the prompt back
      return Key::character('\r');
    }
    default: return Key::character(' ');
  }
}

Key SensiblePlayer::answerTo(Question q) {
  // Comes before takesLine, so an unrecognised prompt gets a plain Enter whatever its place in the
  // enum. Its text is kept for looking at after the run.
  if (q == Question::unknown) {
    unknownQuestions.insert(promptText(game_.con.screen()));
    return Key::character('\r');
  }
  if (takesLine(q)) return typeAnswer(game_.backend, lineFor(q));
  return keyFor(q);
}

Key SensiblePlayer::answer() { return answerTo(recognise(game_.con.screen())); }

// --- The fuzzer -----------------------------------------------------------------------

FuzzPlayer::FuzzPlayer(WholeGame& game, std::uint32_t seed)
    : game_(game), sensible_(game, seed ^ 0x5bd1e995u), rng_(seed), pasteRng_(seed ^ 0x7f4a7c15u) {}

// Mostly short bursts, now and then one of thousands of keys, up to the longest.
Key FuzzPlayer::paste(Question q) {
  // All draws for a paste come from pasteRng_, so pasting does not shift the sequence of rng_,
  // which drives the other choices.
  --pastesLeft;
  ++pastes;
  pastedAt.insert(q);
  const int kind = draw::between(pasteRng_, 0, 9);
  // Half the pastes have 2 to 100 keys, three in ten up to 2000, one in ten up to kLongestPaste,
  // and one in ten exactly that. With at least 2 keys there is always something left to queue
  // after the first.
  const int length = kind < 5   ? draw::between(pasteRng_, 2, 100)
                     : kind < 8 ? draw::between(pasteRng_, 100, 2000)
                     : kind < 9 ? draw::between(pasteRng_, 2000, kLongestPaste)
                                : kLongestPaste;
  // A pasted text of lines, or one long line.
  const bool lines = draw::between(pasteRng_, 0, 1) == 0;
  std::string burst;
  for (int i = 0; i < length; ++i) {
    // In a text of lines about one key in 40 is Enter. For one long line the && skips the draw
    // altogether.
    const bool enter = lines && draw::between(pasteRng_, 0, 39) == 0;
    burst.push_back(enter ? '\r' : static_cast<char>(draw::between(pasteRng_, 32, 126)));
  }
  pastedKeys += burst.size();
  // The first key is the return value and only the rest is queued: for "ABC", 'A' is returned and
  // "BC" waits in the backend. Queuing all of it would send the first key twice.
  game_.backend.pressChars(burst.substr(1));
  return Key::character(burst[0]);
}

Key FuzzPlayer::randomKey() {
  static constexpr std::array<int, 12> kExtended{59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 72, 80};
  static constexpr std::array<int, 8> kCursor{71, 73, 75, 77, 79, 81, 82, 83};
  // The bands are in percent, each test taking what lies below its limit: 40 printable, 15 Enter,
  // 5 backspace, 4 Escape, 20 and 10 from the two tables, 3 control characters and 3 above 127. A
  // draw of 58 is a backspace.
  const int kind = draw::between(rng_, 0, 99);
  if (kind < 40) return Key::character(static_cast<char>(draw::between(rng_, 32, 126)));
  if (kind < 55) return Key::character('\r');
  if (kind < 60) return Key::character('\b');
  if (kind < 64) return Key::character(27);
  // The 12 here and the 8 below are the lengths of the arrays and must change with them.
  if (kind < 84) return Key::extended(kExtended[draw::index(rng_, 12)]);
  if (kind < 94) return Key::extended(kCursor[draw::index(rng_, 8)]);
  if (kind < 97) return Key::character(static_cast<char>(draw::between(rng_, 0, 31)));
  return Key::character(static_cast<char>(draw::between(rng_, 128, 255)));
}

std::string FuzzPlayer::randomLine() {
  // Numbers at the edge of what can be read, such as 1e38, which fits a 32-bit float, and 3.4e39,
  // which does not, beside fractions, signs, separators, blanks and characters of more than one
  // byte.
  static const std::vector<std::string> kLines{
      "",    "0",     "1",   "-1", "2.5", ".5",  "1e38", "-1e38", "3.4e39", "99999999999", "nan",
      "inf", "Y",     "y",   "N",  "n",   "yes", "NO",   ",",     "\"",     "PC",          "P",
      "   ", "10000", "-0",  "28", "29",  "40",  "41",   "1.5",   "0.49",   "-0.5",        "5",
      "6",   "1,2",   "1 2", "+3", "1e",  "e5",  "0x10", "١",     "é",      "\t",          "PC1"};
  // Six in ten lines come from the list, three are 1 to 12 random printable characters, and one is
  // 200 to 300 long.
  const int kind = draw::between(rng_, 0, 9);
  if (kind < 6) return kLines[draw::index(rng_, kLines.size())];
  std::string line;
  const int length = kind == 9 ? draw::between(rng_, 200, 300) : draw::between(rng_, 1, 12);
  for (int i = 0; i < length; ++i) line.push_back(static_cast<char>(draw::between(rng_, 32, 126)));
  return line;
}

// The question is noted before anything is drawn, so it counts as asked even if the answer is a
// paste or nonsense. Paste is tried first, then nonsense, and what remains goes to the sensible
// player.
Key FuzzPlayer::answer() {
  const Question q = recognise(game_.con.screen());
  asked.insert(q);
  if (pastesLeft > 0 && draw::chance(pasteRng_, pasteChance)) return paste(q);
  if (draw::chance(rng_, nonsense)) {
    // A question that takes a line gets a whole nonsense line half the time and a single stray key
    // otherwise.
    if (takesLine(q) && draw::between(rng_, 0, 1) == 0) {
      return typeAnswer(game_.backend, randomLine());
    }
    return randomKey();
  }
  if (q == Question::saveBoard) {
    const int r = draw::between(rng_, 0, 99);
    // Must be set before answerTo below, which reads it through lineFor. Of 100 draws 85 give "N",
    // 10 "Y" and 5 "n".
    sensible_.saveAnswer = r < 85 ? "N" : r < 95 ? "Y" : "n";
  }
  // An unknown prompt is expected after random keys, so it is answered as anyKey and does not get
  // into the sensible player's unknownQuestions.
  return sensible_.answerTo(q == Question::unknown ? Question::anyKey : q);
}

Key FuzzPlayer::mainLoopKey() {
  const double r = draw::unit(rng_);
  if (r < endChance) {
    // Counts the F10s sent from here; one that answer() draws through randomKey is not included.
    ++f10Pressed;
    return Key::function(10);
  }
  const int k = draw::between(rng_, 0, 99);
  if (k < 55) return Key::function(3);
  if (k < 63) return Key::function(1);
  if (k < 66) return Key::function(2);
  if (k < 72) return Key::function(4);
  if (k < 78) return Key::function(5);
  if (k < 83) return Key::function(6);
  // k is 83 or 84 here: the odd 83 gives F8, the even 84 gives F7.
  if (k < 85) return Key::function(7 + (k & 1));
  if (k < 88) return Key::function(9);
  // Anything else, but F10 only as often as endChance says.
  const Key key = randomKey();
  // 68 is the code of F10, which randomKey can also draw. Swapping it for an arrow keeps
  // f10Pressed equal to the F10s this method returns.
  return key.keyCode() == 68 ? Key::extended(72) : key;
}

}  // namespace estatium::wholegame
