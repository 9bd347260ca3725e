// SPDX-License-Identifier: MIT
// UTF-8: one code point written, and text counted and cut by characters.
#pragma once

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

}  // namespace estatium
