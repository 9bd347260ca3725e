// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "console/number_format.h"
#include "platform/cp437.h"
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

// Writes the cell word over the cell; 1 when the cell already held it.
std::uint64_t writeCell(Cell* dst, std::uint64_t word) {
  const std::uint64_t same = cellWord(*dst) == word ? 1 : 0;
  std::memcpy(static_cast<void*>(dst), &word, sizeof word);
  return same;
}

int wrapColor(double c, int modulus) {
  const int v = roundHalfAway(c) % modulus;
  return v < 0 ? v + modulus : v;
}

}  // namespace

Console::Console(Backend& backend) : backend_(backend), colours_(coloursWord()) {}

// --- Screen ---------------------------------------------------------------------------

Cell Console::currentCell(char32_t ch) const {
  const bool blinkFlag = fg_ >= 16;
  Cell c;
  c.ch = ch;
  c.fg = static_cast<std::uint8_t>(fg_ % 16);
  c.bg = static_cast<std::uint8_t>(blinkDisabled_ && blinkFlag ? (bg_ % 8) + 8 : bg_ % 8);
  c.blink = blinkFlag && !blinkDisabled_;
  return c;
}

void Console::clearScreen() {
  const Cell blank = currentCell(U' ');
  for (auto& row : screen_.cells) row.fill(blank);
  screen_.cursorRow = 1;
  screen_.cursorCol = 1;
  dirty_ = true;
}

void Console::setColor(double fg, double bg) {
  fg_ = wrapColor(fg, 32);
  bg_ = wrapColor(bg, 16);
  colours_ = coloursWord();
}

void Console::setColor(double fg) {
  fg_ = wrapColor(fg, 32);
  colours_ = coloursWord();
}

std::uint64_t Console::coloursWord() const { return cellWord(currentCell(U' ')) & ~std::uint64_t{0xFFFF'FFFF}; }

void Console::disableBlink() {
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

void Console::locate(int row, int col) {
  screen_.cursorRow = std::clamp(row, 1, kScreenRows);
  screen_.cursorCol = std::clamp(col, 1, kScreenCols);
}

void Console::scrollUp() {
  // Rows 1 to 24 move up one; row 25 stays; the new row 24 is blank.
  for (int r = 1; r < 24; ++r) screen_.cells[r - 1] = screen_.cells[r];
  screen_.cells[23].fill(currentCell(U' '));
  dirty_ = true;
}

void Console::newLine() {
  screen_.cursorCol = 1;
  if (screen_.cursorRow >= 24) {
    scrollUp();
    screen_.cursorRow = 24;
  } else {
    ++screen_.cursorRow;
  }
}

void Console::putChar(char32_t ch) {
  screen_.at(screen_.cursorRow, screen_.cursorCol) = currentCell(printable(ch));
  dirty_ = true;
  if (++screen_.cursorCol > kScreenCols) newLine();
}

void Console::printText(std::string_view text, bool newline) {
  // Every character of one print has the same colours, kept in locals with the cursor;
  // the cursor goes back to the screen only where a line ends.
  const std::uint64_t colours = colours_;
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = begin + text.size();
  const auto* p = begin;
  int row = screen_.cursorRow;
  int col = screen_.cursorCol;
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
      // A cell that already shows the character is left alone.
      Cell* const dst = line + (col - 1);
      if (cellWord(*dst) == (colours | ch)) {
        ++unchanged;
      } else {
        const std::uint64_t word = colours | ch;
        std::memcpy(static_cast<void*>(dst), &word, sizeof word);
      }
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
  stats_.prints += 1;
  stats_.cells += printed;
  stats_.shownAlready += unchanged;
  stats_.written += printed - unchanged;
  dirty_ = true;
  if (newline) newLine();
}

void Console::printRun(char32_t ch, int count, bool newline) {
  const std::uint64_t word = colours_ | printable(ch);
  int left = std::max(count, 0);
  std::uint64_t written = 0, unchanged = 0, changed = 0;
  while (left > 0) {
    const int n = std::min(left, kScreenCols - screen_.cursorCol + 1);
    Cell* const from = &screen_.cells[static_cast<std::size_t>(screen_.cursorRow - 1)][static_cast<std::size_t>(screen_.cursorCol - 1)];
    // Only the cells from the first to the last that show something else are written; a
    // run the screen already shows is found without a branch a cell.
    std::uint64_t differ = 0;
    int k = 0;
    for (; k + 4 <= n; k += 4) differ |= (rawWord(from[k]) ^ word) | (rawWord(from[k + 1]) ^ word) | (rawWord(from[k + 2]) ^ word) | (rawWord(from[k + 3]) ^ word);
    for (; k < n; ++k) differ |= rawWord(from[k]) ^ word;
    Cell* first = from;
    Cell* last = (differ & kCellBits) == 0 ? from : from + n;
    while (first != last && cellWord(*first) == word) ++first;
    while (last != first && cellWord(last[-1]) == word) --last;
    std::uint64_t same = 0;
    for (Cell* dst = first; dst != last; ++dst) same += writeCell(dst, word);
    written += static_cast<std::uint64_t>(last - first);
    unchanged += same;
    changed += static_cast<std::uint64_t>(last - first) - same;
    left -= n;
    screen_.cursorCol += n;
    if (screen_.cursorCol > kScreenCols) newLine();
  }
  stats_.prints += 1;
  stats_.cells += static_cast<std::uint64_t>(std::max(count, 0));
  stats_.shownAlready += static_cast<std::uint64_t>(std::max(count, 0)) - changed;
  stats_.written += written;
  stats_.rewritten += unchanged;
  dirty_ = true;
  if (newline) newLine();
}

void Console::printRuns(std::u32string_view text, bool newline) {
  const std::uint64_t colours = colours_;
  std::uint64_t unchanged = 0;
  int col = screen_.cursorCol;
  Cell* line = screen_.cells[static_cast<std::size_t>(screen_.cursorRow - 1)].data();
  for (const char32_t ch : text) {
    // A cell that already shows the character is left alone.
    Cell* const dst = line + (col - 1);
    const std::uint64_t word = colours | printable(ch);
    if (cellWord(*dst) == word) {
      ++unchanged;
    } else {
      std::memcpy(static_cast<void*>(dst), &word, sizeof word);
    }
    if (++col > kScreenCols) {
      newLine();
      col = screen_.cursorCol;
      line = screen_.cells[static_cast<std::size_t>(screen_.cursorRow - 1)].data();
    }
  }
  screen_.cursorCol = col;
  stats_.prints += 1;
  stats_.cells += text.size();
  stats_.shownAlready += unchanged;
  stats_.written += text.size() - unchanged;
  dirty_ = true;
  if (newline) newLine();
}

void Console::printNumber(double value, bool newline) { printText(formatNumber(value), newline); }

void Console::printUsing(std::string_view tmpl, double value, bool newline) {
  formatUsingInto(usingText_, tmpl, value);
  printText(usingText_, newline);
}

void Console::flush() {
  ++services_;
  if (!dirty_) return;
  backend_.present(screen_);
  dirty_ = false;
}

// --- Keyboard -------------------------------------------------------------------------

Key Console::readKey() {
  ++services_;
  flush();
  Key k = backend_.pollKey();
  if (k.isExtended() && !functionKeysOn_ && k.scanCode >= kF1 && k.scanCode <= kF10) return Key::none();
  return k;
}

Key Console::waitKey() {
  ++services_;
  for (;;) {
    flush();
    Key k = backend_.waitKey();
    if (k.isExtended() && !functionKeysOn_ && k.scanCode >= kF1 && k.scanCode <= kF10) continue;
    if (!k.empty()) return k;
  }
}

void Console::eraseTyped(std::string& typed) {
  typed.pop_back();
  // Step back over the last echoed character, across a wrapped row too.
  if (screen_.cursorCol > 1) {
    --screen_.cursorCol;
  } else if (screen_.cursorRow > 1) {
    --screen_.cursorRow;
    screen_.cursorCol = kScreenCols;
  }
  screen_.at(screen_.cursorRow, screen_.cursorCol) = currentCell(U' ');
  dirty_ = true;
}

void Console::setAnswerEdge(int lastCol) { answerEdge_ = std::clamp(lastCol, 1, kScreenCols - 1); }

std::string Console::readLine() {
  ++services_;
  std::string typed;
  const int row = screen_.cursorRow;
  // What an earlier answer to the same question left is blanked before the new one.
  for (int col = screen_.cursorCol; col <= answerEdge_; ++col) screen_.at(row, col) = currentCell(U' ');
  dirty_ = true;
  for (;;) {
    flush();
    const Key k = backend_.waitKey();
    if (k.isExtended() || k.empty()) continue;  // function and cursor keys do nothing here
    const char c = k.ch;
    if (c == '\r' || c == '\n') {
      newLine();
      return cp437ToUtf8(typed);
    }
    if (c == '\b' || c == 127) {
      if (!typed.empty()) eraseTyped(typed);
      continue;
    }
    if (c == 27) {  // Escape wipes what has been typed
      while (!typed.empty()) eraseTyped(typed);
      continue;
    }
    const auto uc = static_cast<unsigned char>(c);
    if (c == Key::kNotInCharacterSet) {  // a character the PC could not show
      beep();
      continue;
    }
    if (uc < 0x20 || uc == 0x7F) continue;  // only printable characters are taken
    if (screen_.cursorRow != row || screen_.cursorCol > answerEdge_) {
      beep();  // the answer's area is full
      continue;
    }
    typed.push_back(c);  // one byte of the PC's set a character
    putChar(cp437ToUnicode(uc));
  }
}

namespace {

std::string dropLeadingBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// A comma would split the answer and a leading quote would start a quoted answer; both
// are asked again, as line input always did for a comma.
bool needsRedo(const std::string& answer) {
  return answer.find(',') != std::string::npos || (!answer.empty() && answer[0] == '"');
}

}  // namespace

std::string Console::inputLine(std::string_view prompt, bool questionMark) {
  for (;;) {
    printText(prompt, false);
    if (questionMark) printText("? ", false);
    const std::string answer = dropLeadingBlanks(readLine());
    if (!needsRedo(answer)) return answer;
    printText("?Redo from start");
  }
}

float Console::inputNumber(std::string_view prompt, bool questionMark) {
  for (;;) {
    printText(prompt, false);
    if (questionMark) printText("? ", false);
    const std::string answer = dropLeadingBlanks(readLine());
    if (!needsRedo(answer)) {
      if (const auto value = parseNumberAnswer(answer)) return *value;
    }
    printText("?Redo from start");
  }
}

// --- Speaker and time -----------------------------------------------------------------

void Console::soundTone(double hz, double seconds, bool isBeep) {
  ++services_;
  flush();
  if (!background_) {
    // Foreground: wait for the tone before to end, start this one, return while it sounds.
    const double wait = toneEndsAt_ - backend_.now();
    if (wait > 0) backend_.sleep(wait);
    backend_.speaker().play(hz, seconds, isBeep);
    toneEndsAt_ = backend_.now() + seconds;
    return;
  }
  // Background: queue it; wait only while the queue is full.
  double now = backend_.now();
  while (!queuedEnds_.empty() && queuedEnds_.front() <= now) queuedEnds_.pop_front();
  if (queuedEnds_.size() >= kToneQueueSize) {
    backend_.sleep(queuedEnds_.front() - now);
    now = backend_.now();
    while (!queuedEnds_.empty() && queuedEnds_.front() <= now) queuedEnds_.pop_front();
  }
  const double startsAt = queuedEnds_.empty() ? std::max(now, toneEndsAt_) : queuedEnds_.back();
  queuedEnds_.push_back(startsAt + seconds);
  backend_.speaker().play(hz, seconds, isBeep);
}

void Console::tone(double hz, double ticks) {
  hz = std::clamp(hz, 37.0, 32767.0);
  // Durations count in steps of 1/32 of a tick.
  const double steps = std::max(1.0, std::round(std::max(ticks, 0.0) * 32.0));
  soundTone(hz, steps / 32.0 * kTickSeconds, false);
}

void Console::beep() { soundTone(800, 4 * kTickSeconds, true); }

void Console::backgroundSound() { background_ = true; }

void Console::pause(double steps) {
  ++services_;
  flush();
  if (steps > 0) backend_.sleep(steps * kPauseStepSeconds);
}

void Console::seedRandom(unsigned seed) {
  ++services_;
  backend_.seedRandom(seed);
}

float Console::random() {
  ++services_;
  return backend_.random();
}

TimeOfDay Console::timeOfDay() {
  ++services_;
  return backend_.timeOfDay();
}

}  // namespace estatium
