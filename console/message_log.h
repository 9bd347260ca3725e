// SPDX-License-Identifier: MIT
// The log of what the game printed: every text that reaches the message area (rows 17 to
// 23, columns 1 to 38) or the same columns of the top line (where the questions that take
// the whole screen stand; the holdings panel's header right of them is not news: the
// panel beside the screen shows every player's cash) while play goes on, in order, each
// line with the number of the turn and the player whose turn it was. The screen writer
// hands it the cells of each print as they stand after it, so the log holds exactly what
// the screen showed; prints that carry on where the last one ended make one line, and a
// line of blanks or drawing characters alone is left out. The game adds lines of its own
// (the dice, the square reached, a resumed game).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared/backend.h"

namespace estatium {

struct LogLine {
  int turn = 0;        // the turn's number; 0 before the first turn
  std::string player;  // whose turn it was, without trailing blanks
  std::string text;    // UTF-8, as the screen showed it, without trailing blanks
  friend bool operator==(const LogLine&, const LogLine&) = default;
};

class MessageLog {
 public:
  // The most lines kept; beyond it the oldest go.
  static constexpr std::size_t kMostLines = 100000;

  // Prints are taken from start() on (the playing screen is up) until stop().
  void start() {
    recording_ = true;
    records_.reserve(kFirstReserve);
    texts_.reserve(kFirstReserve * 24);
  }
  void stop();
  bool recording() const { return recording_; }

  // A player's turn begins, unless his turn is going on already; closeTurn ends it, so
  // that the next enterTurn counts a new turn.
  void enterTurn(std::string_view player);
  void closeTurn() { turnOpen_ = false; }
  int turn() const { return turn_; }

  // A line of the game's own, stamped like the printed ones: the texts one after another.
  void note(std::string_view text, std::string_view more = {});

  // Whether a print starting on this row may be logged: the cheap test the screen writer
  // makes before it says anything.
  bool watches(int row) const {
    return recording_ && (row == 1 || (row >= kFirstMessageRow && row <= kLastMessageRow));
  }
  // The cells from..to of row, as they stand after a print (or an echoed key) put them there.
  void printed(const Screen& screen, int row, int from, int to);
  // The same for a run of one character (the blanks that clear the message area, a card's
  // blocks), told at once from the character.
  void printedRun(const Screen& screen, int row, int from, int to, char32_t ch) {
    if (!open_ && !isLetterOrDigit(ch)) return;  // blanks or blocks: nothing to end, nothing to start
    printed(screen, row, from, to);
  }
  // What a line must hold to be one: a letter or a digit.
  static constexpr bool isLetterOrDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
  }
  // The character before (row, col) was blanked again by a typing correction.
  void erased(int row, int col);
  // The screen was handed over: what stood on it until now was seen.
  void presented() { ++shown_; }

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  // Line i, the oldest kept first.
  LogLine line(std::size_t i) const;
  std::string_view text(std::size_t i) const;
  // Every line kept, the oldest first.
  std::vector<LogLine> lines() const;
  // Counts every change, so that a reader can tell quickly whether anything changed.
  std::uint64_t changes() const { return changes_; }

 private:
  static constexpr std::size_t kFirstReserve = 8192;  // lines of a long game, held from the start
  static constexpr int kFirstMessageRow = 17;
  static constexpr int kLastMessageRow = 23;
  static constexpr int kMessageCols = 38;

  // A line's place in the one store of every text, its turn and its player.
  struct Record {
    std::size_t from = 0;
    std::size_t length = 0;
    int turn = 0;
    int player = 0;  // in players_
  };

  // The line that prints are joined to is done: a line showing nothing is removed, and so
  // is one that repeats the line before at its place before the screen was even shown.
  void finish();
  void begin(int row, int col);
  void append(std::string_view text);
  void dropOldest();

  std::string texts_;            // every line's text, one after another
  std::vector<Record> records_;  // the lines, the oldest first
  std::vector<std::string> players_{std::string()};
  bool recording_ = false;
  bool turnOpen_ = false;
  int turn_ = 0;
  int player_ = 0;
  // The open line: where it stands and where the next print joins it.
  bool open_ = false;
  int openRow_ = 0;
  int openCol_ = 0;
  int nextCol_ = 0;
  std::uint64_t shown_ = 0;      // screens handed over
  std::uint64_t openShown_ = 0;  // screens handed over when the open line began
  // Where the last finished line stood, for the repeats left out.
  int lastRow_ = 0;
  int lastCol_ = 0;
  std::uint64_t lastShown_ = 0;
  std::uint64_t changes_ = 0;
};

}  // namespace estatium
