// SPDX-License-Identifier: MIT
#include "platform/web/web_keys.h"

#include <array>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace estatium {

namespace {

constexpr char kEscape = 27;

// The first code point of UTF-8 text and its length in bytes; nothing when malformed.
std::optional<std::pair<char32_t, std::size_t>> firstCodePoint(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || text.size() < length) return std::nullopt;
  char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    ch = ch << 6 | (next & 0x3F);
  }
  constexpr std::array<char32_t, 5> kLeast = {0, 0, 0x80, 0x800, 0x10000};
  if (ch < kLeast[length] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return std::nullopt;
  return std::pair{ch, length};
}

// A typed character as the game's key, as the terminal and the window deliver it.
std::optional<Key> keyOfCharacter(char32_t ch) {
  if (ch == '\r' || ch == '\n') return Key::character('\r');
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return std::nullopt;
  if (const auto byte = unicodeToCp437(ch)) return Key::character(static_cast<char>(*byte));
  return Key::character(Key::kNotInCharacterSet);
}

struct NamedKey {
  std::string_view name;
  Key key;
};

const std::array<NamedKey, 26> kNamedKeys = {{
    {"F1", Key::function(1)},       {"F2", Key::function(2)},      {"F3", Key::function(3)},
    {"F4", Key::function(4)},       {"F5", Key::function(5)},      {"F6", Key::function(6)},
    {"F7", Key::function(7)},       {"F8", Key::function(8)},      {"F9", Key::function(9)},
    {"F10", Key::function(10)},     {"F11", Key::extended(133)},   {"F12", Key::extended(134)},
    {"ArrowUp", Key::extended(72)}, {"ArrowDown", Key::extended(80)}, {"ArrowLeft", Key::extended(75)},
    {"ArrowRight", Key::extended(77)}, {"Home", Key::extended(71)}, {"End", Key::extended(79)},
    {"PageUp", Key::extended(73)},  {"PageDown", Key::extended(81)}, {"Insert", Key::extended(82)},
    {"Delete", Key::extended(83)},  {"Enter", Key::character('\r')}, {"Backspace", Key::character('\b')},
    {"Escape", Key::character(kEscape)}, {"Tab", Key::character('\t')},
}};

}  // namespace

std::optional<Key> keyOfDomKey(std::string_view key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == key) return named.key;
  }
  // A key that types a character is named by that character alone.
  const auto first = firstCodePoint(key);
  if (!first || first->second != key.size()) return std::nullopt;
  return keyOfCharacter(first->first);
}

std::vector<Key> keysOfTypedText(std::string_view text) {
  std::vector<Key> keys;
  while (!text.empty()) {
    const auto first = firstCodePoint(text);
    if (!first) {
      text.remove_prefix(1);  // a malformed byte types nothing
      continue;
    }
    if (const auto key = keyOfCharacter(first->first)) keys.push_back(*key);
    text.remove_prefix(first->second);
  }
  return keys;
}

std::optional<Key> keyMenuKeyAt(const Screen& screen, int row, int col) {
  if (row != kScreenRows || col < 1 || col > kScreenCols) return std::nullopt;
  std::u32string line;
  for (int c = 1; c <= kScreenCols; ++c) line.push_back(screen.at(row, c).ch);
  // An entry runs from its "<Fn>" to the last character before the next entry's.
  const std::size_t at = static_cast<std::size_t>(col - 1);
  const std::size_t start = line.rfind(U"<F", at);
  if (start == std::u32string::npos) return std::nullopt;
  std::size_t end = line.find(U"<F", start + 1);
  if (end == std::u32string::npos) end = line.size();
  while (end > start && line[end - 1] == U' ') --end;
  if (at >= end) return std::nullopt;
  int n = 0;
  std::size_t i = start + 2;
  for (; i < line.size() && line[i] >= U'0' && line[i] <= U'9' && n <= 10; ++i) n = n * 10 + static_cast<int>(line[i] - U'0');
  if (i >= line.size() || line[i] != U'>' || n < 1 || n > 10) return std::nullopt;
  return Key::function(n);
}

std::vector<Key> EscapeDigits::press(const Key& key, double now) {
  std::vector<Key> keys;
  const bool escape = key.kind == Key::Kind::Char && key.ch == kEscape;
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
  if (!since_ || now < *since_ + kSeconds) return std::nullopt;
  since_.reset();
  return Key::character(kEscape);
}

std::optional<double> EscapeDigits::deadline() const {
  if (!since_) return std::nullopt;
  return *since_ + kSeconds;
}

}  // namespace estatium
