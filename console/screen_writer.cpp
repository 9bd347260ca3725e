// SPDX-License-Identifier: MIT
#include "console/screen_writer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "console/number_format.h"
#include "platform/shared/utf8.h"

namespace estatium {

namespace {

// Nothing that could act as a terminal control reaches the screen.
char32_t printable(char32_t ch) {
  if (ch - 0x20u < 0x5Fu) return ch;  // printable ASCII, the most of what is printed
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch > 0x10FFFF) return U'?';
  return ch;
}

// A cell as one word, for writing and comparing a cell at once: the character in the low
// four bytes, then the colours and the blink flag; the padding byte is left out.
static_assert(sizeof(Cell) == 8 && offsetof(Cell, fg) == 4 && offsetof(Cell, bg) == 5 && offsetof(Cell, blink) == 6);
static_assert(std::endian::native == std::endian::little);
constexpr std::uint64_t kCellBits = 0x00FF'FFFF'FFFF'FFFFull;

// The cell's eight bytes, the padding byte included.
std::uint64_t rawWord(const Cell& c) {
  std::uint64_t w;
  std::memcpy(&w, &c, sizeof w);
  return w;
}

std::uint64_t cellWord(const Cell& c) { return rawWord(c) & kCellBits; }

// The one way a character reaches a cell: the word written over it, without a branch;
// 1 when the cell showed it already.
inline std::uint64_t store(Cell& dst, std::uint64_t word) {
  const std::uint64_t same = cellWord(dst) == word ? 1 : 0;
  std::memcpy(static_cast<void*>(&dst), &word, sizeof word);
  return same;
}

int wrapColor(int c, int modulus) {
  const int v = c % modulus;
  return v < 0 ? v + modulus : v;
}

}  // namespace

ScreenWriter::ScreenWriter(Tally& tally, MessageLog& log) : tally_(tally), log_(log), colours_(coloursWord()) {}

Cell ScreenWriter::currentCell(char32_t ch) const {
  const bool blinkFlag = fg_ >= 16;
  Cell c;
  c.ch = ch;
  c.fg = static_cast<std::uint8_t>(fg_ % 16);
  c.bg = static_cast<std::uint8_t>(blinkDisabled_ && blinkFlag ? (bg_ % 8) + 8 : bg_ % 8);
  c.blink = blinkFlag && !blinkDisabled_;
  return c;
}

std::uint64_t ScreenWriter::coloursWord() const { return cellWord(currentCell(U' ')) & ~std::uint64_t{0xFFFF'FFFF}; }

void ScreenWriter::clear() {
  const Cell blank = currentCell(U' ');
  for (auto& row : screen_.cells) row.fill(blank);
  screen_.cursorRow = 1;
  screen_.cursorCol = 1;
  dirty_ = true;
}

void ScreenWriter::setColor(int fg, int bg) {
  const int f = wrapColor(fg, 32);
  const int b = wrapColor(bg, 16);
  if (f == fg_ && b == bg_) return;
  fg_ = f;
  bg_ = b;
  colours_ = coloursWord();
}

void ScreenWriter::setColor(int fg) {
  const int f = wrapColor(fg, 32);
  if (f == fg_) return;
  fg_ = f;
  colours_ = coloursWord();
}

void ScreenWriter::disableBlink() {
  if (blinkDisabled_) return;
  blinkDisabled_ = true;
  colours_ = coloursWord();
  // What was blinking now shows its bright background instead.
  for (auto& row : screen_.cells) {
    for (Cell& c : row) {
      if (c.blink) {
        c.blink = false;
        c.bg = static_cast<std::uint8_t>((c.bg % 8) + 8);
      }
    }
  }
  dirty_ = true;
}

void ScreenWriter::scrollUp() {
  // Rows 1 to 24 move up one; row 25 stays; the new row 24 is blank.
  for (int r = 1; r < 24; ++r) screen_.cells[r - 1] = screen_.cells[r];
  screen_.cells[23].fill(currentCell(U' '));
  dirty_ = true;
}

void ScreenWriter::newLine() {
  screen_.cursorCol = 1;
  if (screen_.cursorRow >= 24) {
    scrollUp();
    screen_.cursorRow = 24;
  } else {
    ++screen_.cursorRow;
  }
}

void ScreenWriter::printText(std::string_view text, bool newline) {
  // Every character of one print has the same colours, kept in locals with the cursor;
  // the cursor goes back to the screen only where a line ends.
  const std::uint64_t colours = colours_;
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = begin + text.size();
  const auto* p = begin;
  int row = screen_.cursorRow;
  int col = screen_.cursorCol;
  const int startRow = row, startCol = col;
  std::uint64_t printed = 0, unchanged = 0;
  while (p < end) {
    Cell* const line = screen_.cells[static_cast<std::size_t>(row - 1)].data();
    while (p < end && col <= kScreenCols) {
      const unsigned char b0 = *p;
      char32_t ch;
      if (b0 >= 0x20 && b0 < 0x7F) {
        ch = b0;
        ++p;
      } else {
        // Malformed bytes show as one '?' for each run that decodeUtf8 drops.
        std::size_t i = static_cast<std::size_t>(p - begin);
        ch = printable(decodeUtf8(text, i).value_or(U'?'));
        p = begin + i;
      }
      unchanged += store(line[col - 1], colours | ch);
      ++col;
      ++printed;
    }
    if (col > kScreenCols) {
      screen_.cursorRow = row;
      newLine();
      row = screen_.cursorRow;
      col = screen_.cursorCol;
    }
  }
  screen_.cursorRow = row;
  screen_.cursorCol = col;
  tally_.printed(printed, unchanged);
  if (printed > 0) logPrint(startRow, startCol, printed);
  dirty_ = true;
  if (newline) newLine();
}

void ScreenWriter::storeRun(char32_t ch, int count, bool newline) {
  const std::uint64_t word = colours_ | printable(ch);
  int left = std::max(count, 0);
  std::uint64_t changed = 0;
  while (left > 0) {
    const int n = std::min(left, kScreenCols - screen_.cursorCol + 1);
    Cell* const from =
        &screen_
             .cells[static_cast<std::size_t>(screen_.cursorRow - 1)][static_cast<std::size_t>(screen_.cursorCol - 1)];
    // Only the cells from the first to the last that show something else are stored; a
    // run the screen already shows is found without a branch a cell.
    std::uint64_t differ = 0;
    int k = 0;
    for (; k + 4 <= n; k += 4)
      differ |= (rawWord(from[k]) ^ word) | (rawWord(from[k + 1]) ^ word) | (rawWord(from[k + 2]) ^ word) |
                (rawWord(from[k + 3]) ^ word);
    for (; k < n; ++k) differ |= rawWord(from[k]) ^ word;
    Cell* first = from;
    Cell* last = (differ & kCellBits) == 0 ? from : from + n;
    while (first != last && cellWord(*first) == word) ++first;
    while (last != first && cellWord(last[-1]) == word) --last;
    std::uint64_t same = 0;
    for (Cell* dst = first; dst != last; ++dst) same += store(*dst, word);
    changed += static_cast<std::uint64_t>(last - first) - same;
    left -= n;
    screen_.cursorCol += n;
    if (screen_.cursorCol > kScreenCols) newLine();
  }
  const auto cells = static_cast<std::uint64_t>(std::max(count, 0));
  tally_.printed(cells, cells - changed);
  dirty_ = true;
  if (newline) newLine();
}

void ScreenWriter::storeRuns(std::u32string_view text, bool newline) {
  const std::uint64_t colours = colours_;
  std::uint64_t unchanged = 0;
  // A row's share at a time, so that the loop over the cells has no end of row to watch.
  const char32_t* ch = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const std::size_t n = std::min(left, static_cast<std::size_t>(kScreenCols - screen_.cursorCol + 1));
    Cell* const from =
        &screen_
             .cells[static_cast<std::size_t>(screen_.cursorRow - 1)][static_cast<std::size_t>(screen_.cursorCol - 1)];
    for (std::size_t k = 0; k < n; ++k) unchanged += store(from[k], colours | printable(ch[k]));
    ch += n;
    left -= n;
    screen_.cursorCol += static_cast<int>(n);
    if (screen_.cursorCol > kScreenCols) newLine();
  }
  tally_.printed(text.size(), unchanged);
  dirty_ = true;
  if (newline) newLine();
}

void ScreenWriter::printNumber(double value, bool newline) { printText(formatNumber(value), newline); }

void ScreenWriter::printUsing(std::string_view tmpl, double value, bool newline) {
  formatUsingInto(usingText_, tmpl, value);
  printText(usingText_, newline);
}

void ScreenWriter::echo(char32_t ch) {
  store(screen_.at(screen_.cursorRow, screen_.cursorCol), colours_ | printable(ch));
  logPrint(screen_.cursorRow, screen_.cursorCol, 1);
  dirty_ = true;
  if (++screen_.cursorCol > kScreenCols) newLine();
}

void ScreenWriter::eraseBack() {
  if (screen_.cursorCol > 1) {
    --screen_.cursorCol;
  } else if (screen_.cursorRow > 1) {
    --screen_.cursorRow;
    screen_.cursorCol = kScreenCols;
  }
  store(screen_.at(screen_.cursorRow, screen_.cursorCol), colours_ | U' ');
  if (log_.watches(screen_.cursorRow)) log_.erased(screen_.cursorRow, screen_.cursorCol);
  dirty_ = true;
}

void ScreenWriter::blankTo(int lastCol) {
  const int row = screen_.cursorRow;
  for (int col = screen_.cursorCol; col <= lastCol; ++col) store(screen_.at(row, col), colours_ | U' ');
  dirty_ = true;
}

bool ScreenWriter::presentTo(Backend& backend) {
  if (!dirty_) return false;
  backend.present(screen_);
  log_.presented();
  dirty_ = false;
  return true;
}

}  // namespace estatium
