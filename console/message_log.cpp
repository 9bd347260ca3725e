// SPDX-License-Identifier: MIT
#include "console/message_log.h"

#include <algorithm>

#include "platform/shared/utf8.h"

namespace estatium {

namespace {

// Something worth reading: a letter or a digit; runs of blanks, blocks and frames are not.
bool saysSomething(std::string_view text) {
  for (const char c : text) {
    if (MessageLog::isLetterOrDigit(static_cast<unsigned char>(c))) return true;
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
  const std::string name = withoutTrailingBlanks(player);
  const auto known = std::find(players_.begin(), players_.end(), name);
  player_ = static_cast<int>(known - players_.begin());
  if (known == players_.end()) players_.push_back(name);
  ++changes_;
}

void MessageLog::note(std::string_view text, std::string_view more) {
  if (!recording_) return;
  finish();
  begin(0, 0);
  append(text);
  append(more);
  finish();
}

void MessageLog::begin(int row, int col) {
  if (records_.size() >= kMostLines) dropOldest();
  records_.push_back({texts_.size(), 0, turn_, player_});
  open_ = true;
  openRow_ = row;
  openCol_ = col;
  ++changes_;
}

void MessageLog::append(std::string_view text) {
  texts_.append(text);
  records_.back().length += text.size();
}

// The oldest tenth goes at once, so that the store is moved up seldom.
void MessageLog::dropOldest() {
  const std::size_t drop = kMostLines / 10;
  const std::size_t cut = records_[drop].from;
  records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(drop));
  texts_.erase(0, cut);
  for (Record& r : records_) r.from -= cut;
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
    begin(row, from);
  }
  // The cells' characters in UTF-8, gathered first and stored at once.
  char bytes[kMessageCols * 4];
  std::size_t n = 0;
  for (int col = from; col <= to; ++col) {
    const char32_t ch = cells[col - 1].ch;
    if (ch < 0x80) {
      bytes[n++] = static_cast<char>(ch);
    } else {
      const std::string more = utf8(ch);
      for (const char b : more) bytes[n++] = b;
    }
  }
  append(std::string_view(bytes, n));
  nextCol_ = to + 1;
  ++changes_;
}

void MessageLog::erased(int row, int col) {
  if (!open_ || row != openRow_ || col != nextCol_ - 1 || records_.back().length == 0) return;
  Record& r = records_.back();
  std::size_t cut = texts_.size() - 1;
  while (cut > r.from && utf8Continues(static_cast<unsigned char>(texts_[cut]))) --cut;
  r.length = cut - r.from;
  texts_.resize(cut);
  --nextCol_;
  ++changes_;
}

void MessageLog::finish() {
  if (!open_) return;
  open_ = false;
  nextCol_ = 0;
  Record& r = records_.back();
  while (r.length > 0 && texts_[r.from + r.length - 1] == ' ') --r.length;
  texts_.resize(r.from + r.length);
  const std::string_view line(texts_.data() + r.from, r.length);
  const int row = openRow_;
  bool drop = !saysSomething(line);
  if (!drop && row != 0 && records_.size() >= 2) {
    drop = openShown_ == lastShown_ && row == lastRow_ && openCol_ == lastCol_ && text(records_.size() - 2) == line;
  }
  if (drop) {
    texts_.resize(r.from);
    records_.pop_back();
    ++changes_;
    return;
  }
  lastRow_ = row;
  lastCol_ = openCol_;
  lastShown_ = openShown_;
}

std::string_view MessageLog::text(std::size_t i) const {
  const Record& r = records_.at(i);
  return {texts_.data() + r.from, r.length};
}

LogLine MessageLog::line(std::size_t i) const {
  const Record& r = records_.at(i);
  return {r.turn, players_.at(static_cast<std::size_t>(r.player)), std::string(text(i))};
}

std::vector<LogLine> MessageLog::lines() const {
  std::vector<LogLine> out;
  out.reserve(records_.size());
  for (std::size_t i = 0; i < records_.size(); ++i) out.push_back(line(i));
  return out;
}

}  // namespace estatium
