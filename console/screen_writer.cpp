// SPDX-License-Identifier: MIT
#include "console/screen_writer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "console/number_format.h"
#include "platform/utf8.h"

namespace estatium {

namespace {

// Nothing that could act as a terminal control reaches the screen.
char32_t printable(char32_t ch) {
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

int wrapColor(double c, int modulus) {
  const int v = roundHalfAway(c) % modulus;
  return v < 0 ? v + modulus : v;
}

// The characters of one print, for ScreenWriter::print: each stores as many of its next
// characters as fit in room cells from dst on, in the colours in force, and says how many
// it stored and how many of those cells showed them already.

// The characters of a UTF-8 text; malformed bytes show as one '?' for each run that
// decodeUtf8 drops.
class TextWords {
 public:
  TextWords(std::string_view text, std::uint64_t colours)
      : text_(text), begin_(reinterpret_cast<const unsigned char*>(text.data())), p_(begin_),
        end_(begin_ + text.size()), colours_(colours) {}
  bool done() const { return p_ >= end_; }
  int storeInto(Cell* dst, int room, std::uint64_t& unchanged) {
    int k = 0;
    for (; k < room && p_ < end_; ++k) unchanged += store(dst[k], colours_ | next());
    return k;
  }

 private:
  char32_t next() {
    const unsigned char b0 = *p_;
    if (b0 >= 0x20 && b0 < 0x7F) {
      ++p_;
      return b0;
    }
    std::size_t i = static_cast<std::size_t>(p_ - begin_);
    const char32_t ch = printable(decodeUtf8(text_, i).value_or(U'?'));
    p_ = begin_ + i;
    return ch;
  }

  std::string_view text_;
  const unsigned char* begin_;
  const unsigned char* p_;
  const unsigned char* end_;
  std::uint64_t colours_;
};

// count copies of one character. A stretch of a row that shows them already is found
// without a branch a cell and left as it is.
class RunWords {
 public:
  RunWords(std::uint64_t word, int count) : word_(word), left_(std::max(count, 0)) {}
  bool done() const { return left_ <= 0; }
  int storeInto(Cell* dst, int room, std::uint64_t& unchanged) {
    const int n = std::min(left_, room);
    left_ -= n;
    std::uint64_t differ = 0;
    int k = 0;
    for (; k + 4 <= n; k += 4) {
      differ |= (rawWord(dst[k]) ^ word_) | (rawWord(dst[k + 1]) ^ word_) | (rawWord(dst[k + 2]) ^ word_) |
                (rawWord(dst[k + 3]) ^ word_);
    }
    for (; k < n; ++k) differ |= rawWord(dst[k]) ^ word_;
    if ((differ & kCellBits) == 0) {
      unchanged += static_cast<std::uint64_t>(n);
      return n;
    }
    for (k = 0; k < n; ++k) unchanged += store(dst[k], word_);
    return n;
  }

 private:
  std::uint64_t word_;
  int left_;
};

// Characters one by one.
class CharWords {
 public:
  CharWords(std::u32string_view text, std::uint64_t colours)
      : p_(text.data()), end_(text.data() + text.size()), colours_(colours) {}
  bool done() const { return p_ == end_; }
  int storeInto(Cell* dst, int room, std::uint64_t& unchanged) {
    const int n = static_cast<int>(std::min<std::ptrdiff_t>(room, end_ - p_));
    for (int k = 0; k < n; ++k) unchanged += store(dst[k], colours_ | printable(p_[k]));
    p_ += n;
    return n;
  }

 private:
  const char32_t* p_;
  const char32_t* end_;
  std::uint64_t colours_;
};

}  // namespace

ScreenWriter::ScreenWriter(Tally& tally) : tally_(tally), colours_(coloursWord()) {}

Cell ScreenWriter::currentCell(char32_t ch) const {
  const bool blinkFlag = fg_ >= 16;
  Cell c;
  c.ch = ch;
  c.fg = static_cast<std::uint8_t>(fg_ % 16);
  c.bg = static_cast<std::uint8_t>(blinkDisabled_ && blinkFlag ? (bg_ % 8) + 8 : bg_ % 8);
  c.blink = blinkFlag && !blinkDisabled_;
  return c;
}

std::uint64_t ScreenWriter::coloursWord() const {
  return cellWord(currentCell(U' ')) & ~std::uint64_t{0xFFFF'FFFF};
}

void ScreenWriter::clear() {
  const Cell blank = currentCell(U' ');
  for (auto& row : screen_.cells) row.fill(blank);
  screen_.cursorRow = 1;
  screen_.cursorCol = 1;
  dirty_ = true;
}

void ScreenWriter::setColor(double fg, double bg) {
  fg_ = wrapColor(fg, 32);
  bg_ = wrapColor(bg, 16);
  colours_ = coloursWord();
}

void ScreenWriter::setColor(double fg) {
  fg_ = wrapColor(fg, 32);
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

void ScreenWriter::locate(int row, int col) {
  screen_.cursorRow = std::clamp(row, 1, kScreenRows);
  screen_.cursorCol = std::clamp(col, 1, kScreenCols);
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

// Every print: the words stored from the cursor on, a row at a time, the cursor kept in
// locals and given back to the screen only where a row ends.
template <class Words>
void ScreenWriter::print(Words words, bool newline) {
  int row = screen_.cursorRow;
  int col = screen_.cursorCol;
  std::uint64_t printed = 0, unchanged = 0;
  while (!words.done()) {
    Cell* const line = screen_.cells[static_cast<std::size_t>(row - 1)].data();
    const int n = words.storeInto(line + (col - 1), kScreenCols - col + 1, unchanged);
    col += n;
    printed += static_cast<std::uint64_t>(n);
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
  dirty_ = true;
  if (newline) newLine();
}

void ScreenWriter::printText(std::string_view text, bool newline) { print(TextWords(text, colours_), newline); }

void ScreenWriter::printRun(char32_t ch, int count, bool newline) {
  print(RunWords(colours_ | printable(ch), count), newline);
}

void ScreenWriter::printRuns(std::u32string_view text, bool newline) { print(CharWords(text, colours_), newline); }

void ScreenWriter::printNumber(double value, bool newline) { printText(formatNumber(value), newline); }

void ScreenWriter::printUsing(std::string_view tmpl, double value, bool newline) {
  formatUsingInto(usingText_, tmpl, value);
  printText(usingText_, newline);
}

void ScreenWriter::echo(char32_t ch) {
  store(screen_.at(screen_.cursorRow, screen_.cursorCol), colours_ | printable(ch));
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
  dirty_ = true;
}

void ScreenWriter::blankTo(int lastCol) {
  const int row = screen_.cursorRow;
  for (int col = screen_.cursorCol; col <= lastCol; ++col) store(screen_.at(row, col), colours_ | U' ');
  dirty_ = true;
}

void ScreenWriter::presentTo(Backend& backend) {
  if (!dirty_) return;
  backend.present(screen_);
  dirty_ = false;
}

}  // namespace estatium
