// SPDX-License-Identifier: MIT
// UTF-8: one code point written, text read back into code points, and text counted and
// cut by characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace estatium {

inline std::string utf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
  return out;
}

// The number of characters of UTF-8 text (its bytes that begin a character).
inline std::size_t utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The first n characters of UTF-8 text.
inline std::string utf8Prefix(std::string_view text, std::size_t n) {
  std::size_t end = 0;
  for (std::size_t chars = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && chars++ == n) break;
  }
  return std::string(text.substr(0, end));
}

// UTF-8 text cut or padded with blanks to n characters.
inline std::string utf8Fit(std::string_view text, std::size_t n) {
  std::string out = utf8Prefix(text, n);
  out.append(n - utf8Length(out), ' ');
  return out;
}

// Reading UTF-8, the same way wherever text or typed bytes are read: a byte that begins
// no character is dropped alone; a lead byte cut short (by a byte that does not continue
// it, or by the end) is dropped with what it gathered, and the byte that cut it starts
// afresh; an overlong form, a surrogate and anything beyond U+10FFFF are dropped whole.

// The bytes of the character a byte begins: 1 for ASCII, 2 to 4 for a lead byte, 0 for a
// byte that begins none (a continuation byte, C0 and C1, F5 to FF).
constexpr int utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

constexpr bool utf8Continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character that begins at text[i] (i < text.size()), with i moved past the bytes it
// took; nothing for malformed bytes, which i is moved past as the rules above say.
constexpr std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  const int length = utf8SequenceLength(lead);
  if (length == 1) return lead;
  if (length == 0) return std::nullopt;
  char32_t ch = lead & (0x7Fu >> length);
  for (int k = 1; k < length; ++k) {
    if (i == text.size() || !utf8Continues(static_cast<unsigned char>(text[i]))) return std::nullopt;
    ch = ch << 6 | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
  }
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (ch < least || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return std::nullopt;
  return ch;
}

// Every character of UTF-8 text, malformed bytes left out.
inline std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    if (const auto ch = decodeUtf8(text, i)) out.push_back(*ch);
  }
  return out;
}

// The same reading for bytes that arrive one at a time, as a terminal delivers them.
class Utf8Decoder {
 public:
  // The character this byte completes, or nothing (more bytes to come, or dropped).
  constexpr std::optional<char32_t> feed(unsigned char byte) {
    if (size_ > 0 && !utf8Continues(byte)) size_ = 0;  // cut short: what was gathered is dropped
    bytes_[size_++] = static_cast<char>(byte);
    if (static_cast<int>(size_) < utf8SequenceLength(static_cast<unsigned char>(bytes_[0]))) return std::nullopt;
    const std::string_view whole(bytes_, size_);
    size_ = 0;
    std::size_t i = 0;
    return decodeUtf8(whole, i);
  }

 private:
  char bytes_[4] = {};
  std::size_t size_ = 0;  // bytes of the character being gathered
};

}  // namespace estatium
