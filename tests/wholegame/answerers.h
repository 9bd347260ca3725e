// SPDX-License-Identifier: MIT
// Who sits at the keyboard in a whole game: the questions are told apart by the text in
// front of the cursor, and answered sensibly (a player who wants the game to go on) or,
// for the fuzzer, with any key at all.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "tests/support/draws.h"
#include "tests/support/whole_game.h"

namespace estatium::wholegame {

enum class Question {
  unknown,
  // Answered with one key.
  buyOffer,      // "DO YOU WANT TO BUY....."
  jailCard,      // "GET OUT OF JAIL FREE CARD.."
  jailFine,      // "TO GET OUT OF JAIL..."
  incomeTax,     // "DO YOU WANT TO PAY $200.."
  anyKey,        // "PRESS ANY KEY TO CONTINUE" (passing GO, the forced jail fine)
  afterTurn,     // "PRESS ANY KEY TO CONTINUE..." at row 22: F2, F5 and F6 work here
  mortgageMore,  // "DO YOU WISH TO MORTGAGE MORE..."
  utilityThrow,  // "## TIMES THE VALUE ON THE DICE": F3 throws
  // Answered with a line.
  buyHousesWhere,    // "BUY HOUSES, FOR WHICH PROPERTY.."
  buyHousesHowMany,  // "BUYING HOUSES... HOW MANY..."
  proposeTrade,      // "HOW ABOUT A TRADE..."
  tradingWith,       // "WHO AM I TRADING WITH..."
  wanted,            // "YOU LIKE.."
  anyMore,           // "ANY MORE....."
  offered,           // "ME..."
  moreProperty,      // "WILL YOU GIVE ME ANY MORE PROPERTY.."
  cashOffer,         // "WELL THEN... HOW MUCH CASH..."
  sellHouses,        // "DO YOU WISH TO SELL HOUSES..."
  sellFrom,          // "TO SELL...."
  sellHowMany,       // "TO SELL.."
  mortgageWhich,     // "MORTGAGE... WHICH PROPERTY..."
  tradeWho,          // "TRADE WITH WHO..."
  tradeCash,         // "ENTER ANY CASH TRADED TO ....."
  tradeProperty,     // "TO <name>..."
  buyBack,           // "TO BUY BACK THE MORTGAGE..."
  saveBoard,         // "... FOR PLAY AT A LATER TIME? "
};

Question recognise(const Screen& screen);
bool takesLine(Question q);
const char* questionName(Question q);

// A player who answers every question as someone who wants the game to go on would:
// valid property numbers mostly, yes and no at random, trades now and then.
class SensiblePlayer {
 public:
  SensiblePlayer(WholeGame& game, std::uint32_t seed) : game_(game), rng_(seed) {}
  Key answer();  // for WholeGame::answer
  Key answerTo(Question q);
  std::string lineFor(Question q);  // the line typed at a line question
  Key keyFor(Question q);           // the key pressed at a one-key question
  // Questions met that this player does not know, with the text in front of the cursor.
  std::set<std::string> unknownQuestions;
  // The answer to the save question.
  std::string saveAnswer = "N";

  std::mt19937& rng() { return rng_; }

 private:
  bool chance(double p) { return draw::chance(rng_, p); }
  int upTo(int n) { return n <= 0 ? 0 : draw::between(rng_, 1, n); }
  std::string anotherPlayersName();
  std::string deedMatching(int player, bool (*fits)(const GameState&, int player, int sq));

  WholeGame& game_;
  std::mt19937 rng_;
};

// The keystroke fuzzer's player: at every question, and at the main loop, a sensible
// answer some of the time and any key or line at all the rest.
class FuzzPlayer {
 public:
  FuzzPlayer(WholeGame& game, std::uint32_t seed);
  Key answer();
  Key mainLoopKey();
  double nonsense = 0.4;    // share of answers that are random keys or lines
  double endChance = 0.01;  // chance of F10 at each key of the main loop
  std::uint64_t f10Pressed = 0;
  std::set<Question> asked;  // the questions met
  // Pastes: a burst of up to kLongestPaste keys at a question, with Enters among them now
  // and then, at most pastesLeft times a game. Drawn from a stream of their own, so that a
  // game without pastes plays as it did before they came.
  static constexpr int kLongestPaste = 10000;
  int pastesLeft = 0;
  double pasteChance = 0;  // at each question, while pastes are left
  std::uint64_t pastes = 0;
  std::uint64_t pastedKeys = 0;
  std::set<Question> pastedAt;

 private:
  Key randomKey();
  std::string randomLine();
  Key paste(Question q);

  WholeGame& game_;
  SensiblePlayer sensible_;
  std::mt19937 rng_;
  std::mt19937 pasteRng_;
};

}  // namespace estatium::wholegame
