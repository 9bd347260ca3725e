// SPDX-License-Identifier: MIT
#include "platform/web/web_keys.h"

#include <string>

namespace estatium {

namespace {

constexpr char kEscape = 27;

}  // namespace

std::optional<Key> keyMenuKeyAt(const Screen& screen, int row, int col) {
  if (row != kScreenRows || col < 1 || col > kScreenCols) return std::nullopt;
  std::u32string line;
  for (int c = 1; c <= kScreenCols; ++c) line.push_back(screen.at(row, c).ch);
  // An entry runs from its "<Fn>" to the last character before the next entry's.
  const std::size_t at = static_cast<std::size_t>(col - 1);
  // The search runs left from the tapped cell, so a tap on the "<" itself counts. In "<F1>LIST
  // <F2>RUN", column 9 is the blank after LIST: the entry found starts at 0 and, once trimmed,
  // ends at 8, so that tap gives nothing.
  const std::size_t start = line.rfind(U"<F", at);
  if (start == std::u32string::npos) return std::nullopt;
  std::size_t end = line.find(U"<F", start + 1);
  if (end == std::u32string::npos) end = line.size();
  while (end > start && line[end - 1] == U' ') --end;
  if (at >= end) return std::nullopt;
  int n = 0;
  std::size_t i = start + 2;
  // The bound on n ends the loop before a long number can overflow: "<F123>" stops at 12, with "3"
  // where ">" must stand.
  for (; i < line.size() && line[i] >= U'0' && line[i] <= U'9' && n <= 10; ++i)
    n = n * 10 + static_cast<int>(line[i] - U'0');
  if (i >= line.size() || line[i] != U'>' || n < 1 || n > 10) return std::nullopt;
  return Key::function(n);
}

std::vector<Key> EscapeDigits::press(const Key& key, double now) {
  std::vector<Key> keys;
  const bool escape = key.kind == Key::Kind::Char && key.ch == kEscape;
  // The next key ends the hold. A digit uses the Escape up; another key lets the Escape out ahead
  // of it, and a second Escape is then held in its turn.
  if (since_) {
    since_.reset();
    if (key.kind == Key::Kind::Char && key.ch >= '0' && key.ch <= '9') {
      keys.push_back(Key::function(key.ch == '0' ? 10 : key.ch - '0'));
      return keys;
    }
    keys.push_back(Key::character(kEscape));
  }
  if (escape) {
    since_ = now;
  } else {
    keys.push_back(key);
  }
  return keys;
}

std::optional<Key> EscapeDigits::expire(double now) {
  // Equality counts as run out, so a wait that ends exactly at deadline() gets its Escape.
  if (!since_ || now < *since_ + kSeconds) return std::nullopt;
  since_.reset();
  return Key::character(kEscape);
}

std::optional<double> EscapeDigits::deadline() const {
  if (!since_) return std::nullopt;
  return *since_ + kSeconds;
}

}  // namespace estatium
