// SPDX-License-Identifier: MIT
// The 80 x 25 colour text screen as the game writes it: colours, the cursor, printing with
// wrapping and scrolling, and the screen handed to the back end when it changed. Every
// print puts its characters into the cells one way (store), so that printing a text, a run
// of one character or a row of characters leaves the same screen for the same characters.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/message_log.h"
#include "console/tally.h"
#include "platform/shared/backend.h"

namespace estatium {

class ScreenWriter {
 public:
  // Every print is told to log, which takes those of the rows it watches.
  ScreenWriter(Tally& tally, MessageLog& log);

  void clear();
  // fg 0 to 15, plus 16 for the blink flag; bg 0 to 15.
  void setColor(int fg, int bg);
  void setColor(int fg);
  void disableBlink();
  void locate(int row, int col) {
    screen_.cursorRow = std::clamp(row, 1, kScreenRows);
    screen_.cursorCol = std::clamp(col, 1, kScreenCols);
  }

  // Prints UTF-8 text at the cursor; newline ends the line.
  void printText(std::string_view text, bool newline);
  // Prints count copies of one character, as printText of them would.
  void printRun(char32_t ch, int count, bool newline) {
    const int row = screen_.cursorRow, col = screen_.cursorCol;
    storeRun(ch, count, newline);
    if (count > 0) logRun(row, col, static_cast<std::uint64_t>(count), ch);
  }
  // Prints these characters, as printText of them would.
  void printRuns(std::u32string_view text, bool newline) {
    const int row = screen_.cursorRow, col = screen_.cursorCol;
    storeRuns(text, newline);
    if (!text.empty()) logPrint(row, col, text.size());
  }
  // Prints a number without a template: sign or blank, digits, one blank.
  void printNumber(double value, bool newline);
  void printUsing(std::string_view tmpl, double value, bool newline);

  // What typing an answer does to the screen: a character echoed at the cursor (the cursor
  // after it, wrapping), the last one echoed blanked again with the cursor back on it
  // (across a wrapped row too), the cells from the cursor to lastCol on its row blanked.
  void echo(char32_t ch);
  void eraseBack();
  void blankTo(int lastCol);
  // The cursor to column 1 of the next row; below row 24 rows 1 to 24 scroll up one.
  void newLine();

  const Screen& screen() const { return screen_; }
  int cursorRow() const { return screen_.cursorRow; }
  int cursorCol() const { return screen_.cursorCol; }
  bool blinkDisabled() const { return blinkDisabled_; }
  // Shows the screen on the back end when it changed since it was last shown; true then.
  bool presentTo(Backend& backend);

 private:
  template <class Words>
  void print(Words words, bool newline);
  // The stores of printRun and printRuns, the log told by the callers.
  void storeRun(char32_t ch, int count, bool newline);
  void storeRuns(std::u32string_view text, bool newline);
  void scrollUp();
  Cell currentCell(char32_t ch) const;
  // Tells the log of count cells printed from (row, col) on, the part on that row.
  void logPrint(int row, int col, std::uint64_t count) {
    if (!log_.watches(row)) return;
    log_.printed(screen_, row, col, lastColumn(col, count));
  }
  void logRun(int row, int col, std::uint64_t count, char32_t ch) {
    if (!log_.watches(row)) return;
    log_.printedRun(screen_, row, col, lastColumn(col, count), ch);
  }
  static int lastColumn(int col, std::uint64_t count) {
    const std::uint64_t end = static_cast<std::uint64_t>(col) + count - 1;
    return end > kScreenCols ? kScreenCols : static_cast<int>(end);
  }
  // The colours in force as they stand in a cell word, the character left at 0.
  std::uint64_t coloursWord() const;

  Tally& tally_;
  MessageLog& log_;
  Screen screen_;
  std::string usingText_;  // the last number template filled in, its buffer kept
  int fg_ = 7;
  int bg_ = 0;
  bool blinkDisabled_ = false;
  bool dirty_ = true;
  std::uint64_t colours_ = 0;  // coloursWord(), kept up to date with the colours
};

}  // namespace estatium
