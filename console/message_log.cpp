// SPDX-License-Identifier: MIT
#include "console/message_log.h"

#include <algorithm>

#include "platform/shared/utf8.h"

namespace estatium {

namespace {

// Something worth reading: a letter or a digit; runs of blanks, blocks and frames are not.
constexpr bool isLetterOrDigit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}
bool saysSomething(std::string_view text) {
  for (const char c : text) {
    if (isLetterOrDigit(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

void dropTrailingBlanks(std::string& text) {
  const auto end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}

std::string withoutTrailingBlanks(std::string_view text) {
  std::string s(text);
  dropTrailingBlanks(s);
  return s;
}

}  // namespace

void MessageLog::stop() {
  finish();
  recording_ = false;
}

void MessageLog::enterTurn(std::string_view player) {
  if (turnOpen_) return;
  finish();
  turnOpen_ = true;
  ++turn_;
  player_ = withoutTrailingBlanks(player);
  ++changes_;
}

void MessageLog::note(std::string_view text) {
  finish();
  push({turn_, player_, std::string(text)}, 0, 0);
  finish();
}

void MessageLog::push(LogLine line, int row, int col) {
  if (lines_.size() >= kMostLines) lines_.pop_front();
  lines_.push_back(std::move(line));
  open_ = true;
  openRow_ = row;
  openCol_ = col;
  ++changes_;
}

void MessageLog::printed(const Screen& screen, int row, int from, int to) {
  if (!watches(row)) return;
  if (from > kMessageCols) return;  // the holdings panel shares these rows, its header the top line
  to = std::min(to, kMessageCols);
  const Cell* const cells = &screen.at(row, 1);
  if (!(open_ && row == openRow_ && from == nextCol_)) {
    // A print elsewhere ends the open line; it starts one only when it shows something (the
    // message area is cleared with blanks far more often than it is written).
    finish();
    bool something = false;
    for (int col = from; col <= to && !something; ++col) something = isLetterOrDigit(cells[col - 1].ch);
    if (!something) return;
    openShown_ = shown_;
    push({turn_, player_, {}}, row, from);
    lines_.back().text.reserve(kMessageCols);
  }
  std::string& text = lines_.back().text;
  for (int col = from; col <= to; ++col) {
    const char32_t ch = cells[col - 1].ch;
    if (ch < 0x80) {
      text.push_back(static_cast<char>(ch));
    } else {
      text += utf8(ch);
    }
  }
  nextCol_ = to + 1;
  ++changes_;
}

void MessageLog::printedRun(const Screen& screen, int row, int from, int to, char32_t ch) {
  if (isLetterOrDigit(ch) || (open_ && row == openRow_ && from == nextCol_)) {
    printed(screen, row, from, to);
  } else if (watches(row) && from <= kMessageCols) {
    finish();  // blanks or blocks elsewhere: no line of their own
  }
}

void MessageLog::erased(int row, int col) {
  if (!open_ || row != openRow_ || col != nextCol_ - 1 || lines_.back().text.empty()) return;
  std::string& text = lines_.back().text;
  std::size_t cut = text.size() - 1;
  while (cut > 0 && utf8Continues(static_cast<unsigned char>(text[cut]))) --cut;
  text.erase(cut);
  --nextCol_;
  ++changes_;
}

void MessageLog::finish() {
  if (!open_) return;
  open_ = false;
  nextCol_ = 0;
  LogLine& line = lines_.back();
  dropTrailingBlanks(line.text);
  const int row = openRow_;
  bool drop = !saysSomething(line.text);
  if (!drop && row != 0 && lines_.size() >= 2) {
    const LogLine& before = lines_[lines_.size() - 2];
    drop = openShown_ == lastShown_ && row == lastRow_ && openCol_ == lastCol_ && before.text == line.text;
  }
  if (drop) {
    lines_.pop_back();
    ++changes_;
    return;
  }
  lastRow_ = row;
  lastCol_ = openCol_;
  lastShown_ = openShown_;
}

}  // namespace estatium
