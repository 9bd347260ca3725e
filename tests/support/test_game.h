// SPDX-License-Identifier: MIT
// A game on the headless back end, for tests: build any state by hand, script keys and
// random draws, run one routine, then read the screen, the colours and the tones.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/game.h"
#include "platform/headless/headless_backend.h"

namespace estatium {

// An end of the program in a test's failure: its exit status, its line, and whether it is
// told as a failure.
inline void PrintTo(const ProgramEnd& end, std::ostream* os) {
  *os << "{exit " << end.exitCode << ", \"" << end.message << "\"" << (end.failed ? ", failed" : "") << "}";
}

}  // namespace estatium

namespace estatium::testing {

struct TestGame {
  HeadlessBackend backend;
  Console con{backend};
  Game g{con};

  TestGame() = default;
  // A new game as setup leaves it before the first panel: the named players on GO with
  // $1500, the board tables loaded in colour ("Y") or monochrome ("N"), blinking disabled
  // and function keys on. Names are padded to 5 characters unless they are "PC".
  explicit TestGame(std::vector<std::string> names, const std::string& colorAnswer = "Y");

  // Gives square sq to player p (appending it to his deeds) and re-marks his groups.
  void give(int p, int sq);
  // Moves player p's token to square sq.
  void place(int p, int sq);
  // Flushes the console and returns the text of row r, columns col.. col+len-1.
  std::string text(int row, int col = 1, int len = 80);
  // Trailing blanks removed.
  std::string line(int row);
  std::string fg(int row, int col, int len);
  std::string bg(int row, int col, int len);
  // The number of tones recorded, and the same for beeps (800 Hz, 4 ticks).
  std::size_t beeps() const;
};

// Every saved field of the players in the game, the squares and the pot came back exactly
// (a test's expectations, reported where they differ).
void expectReadBackExactly(const GameState& read, const GameState& written);

// Makes player p current and shows his panel and the card of his square, as the turn
// order does when it passes the turn to him.
void makeCurrent(Game& g, int p);

// Pads a name to the 5-character field.
std::string padName(const std::string& name);
// The text without its trailing blanks.
std::string trimmed(std::string s);

}  // namespace estatium::testing
