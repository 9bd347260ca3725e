// SPDX-License-Identifier: MIT
#include "platform/web/web_keys.h"

#include <algorithm>
#include <string>

namespace estatium {

namespace {

constexpr char kEscape = 27;

std::u32string rowText(const Screen& screen, int row) {
  std::u32string line;
  for (int c = 1; c <= kScreenCols; ++c) line.push_back(screen.at(row, c).ch);
  return line;
}

std::u32string withoutTrailingBlanks(std::u32string text) {
  while (!text.empty() && text.back() == U' ') text.pop_back();
  return text;
}

// Box lines and blocks (U+2500 to U+259F) are drawings, never words.
bool isDrawing(char32_t ch) { return ch >= 0x2500 && ch <= 0x259F; }

// The playing screen (the one with the key menu) asks in the 38 columns of its message
// area (display/layout.h); the holdings stand beside it.
constexpr std::size_t kMessageColumns = 38;

// A row's words as the game asks with them: on the playing screen those of the message
// area, and never a drawing or what follows it (the square's card), without the blanks
// after them.
std::u32string askingText(const Screen& screen, int row, bool playing) {
  std::u32string line = rowText(screen, row);
  if (playing) line.resize(kMessageColumns);
  const auto drawing = std::find_if(line.begin(), line.end(), isDrawing);
  line.erase(drawing, line.end());
  return withoutTrailingBlanks(std::move(line));
}

}  // namespace

std::vector<KeyMenuEntry> keyMenuEntries(const Screen& screen) {
  const std::u32string line = rowText(screen, kScreenRows);
  std::vector<KeyMenuEntry> entries;
  for (std::size_t start = line.find(U"<F"); start != std::u32string::npos;) {
    const std::size_t next = line.find(U"<F", start + 1);
    std::size_t end = next == std::u32string::npos ? line.size() : next;
    while (end > start && line[end - 1] == U' ') --end;
    int n = 0;
    std::size_t i = start + 2;
    for (; i < end && line[i] >= U'0' && line[i] <= U'9' && n <= 10; ++i) n = n * 10 + static_cast<int>(line[i] - U'0');
    if (i < end && line[i] == U'>' && n >= 1 && n <= 10) {
      entries.push_back({n, line.substr(i + 1, end - i - 1), static_cast<int>(start) + 1, static_cast<int>(end)});
    }
    start = next;
  }
  return entries;
}

std::optional<Key> keyMenuKeyAt(const Screen& screen, int row, int col) {
  if (row != kScreenRows) return std::nullopt;
  for (const KeyMenuEntry& entry : keyMenuEntries(screen)) {
    if (col >= entry.firstCol && col <= entry.lastCol) return Key::function(entry.key);
  }
  return std::nullopt;
}

AskedLine askedLine(const Screen& screen) {
  const int row = std::clamp(screen.cursorRow, 1, kScreenRows);
  const bool playing = !keyMenuEntries(screen).empty();
  std::u32string text = askingText(screen, row, playing);
  if (text.empty() && screen.cursorCol <= 1 && row > 1) return {askingText(screen, row - 1, playing), -1};
  const int caret = std::clamp(screen.cursorCol, 1, kScreenCols) - 1;
  return {std::move(text), caret};
}

std::optional<Key> tapKeyAt(const Screen& screen, int row, int col) {
  if (const auto key = keyMenuKeyAt(screen, row, col)) return key;
  if (askedLine(screen).text.find(U"PRESS ANY KEY") != std::u32string::npos) return Key::character(' ');
  return std::nullopt;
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
