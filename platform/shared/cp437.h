// SPDX-License-Identifier: MIT
// The PC's character set, code page 437: the letters and shapes of bytes 128 to 255 as
// Unicode code points. Names are typed, kept on the screen and in the saved game in it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shared/utf8.h"

namespace estatium {

inline constexpr std::array<char32_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code point of a byte of the set; ASCII is itself.
inline char32_t cp437ToUnicode(unsigned char byte) { return byte < 0x80 ? byte : kCp437High[byte - 0x80]; }

// The byte of the set that shows a code point, or nothing when the set lacks it.
inline std::optional<unsigned char> unicodeToCp437(char32_t ch) {
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  for (std::size_t i = 0; i < kCp437High.size(); ++i) {
    if (kCp437High[i] == ch) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// Bytes of the set as UTF-8.
inline std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) out += utf8(cp437ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

// UTF-8 text as bytes of the set: each character its byte, or `missing` for one the set
// lacks (and for malformed bytes, read as decodeUtf8 reads them).
inline std::string cp437FromUtf8(std::string_view text, char missing) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<char32_t> ch = decodeUtf8(text, i);
    const std::optional<unsigned char> byte = ch ? unicodeToCp437(*ch) : std::nullopt;
    out.push_back(byte ? static_cast<char>(*byte) : missing);
  }
  return out;
}

}  // namespace estatium
