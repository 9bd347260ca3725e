// SPDX-License-Identifier: MIT
#include "platform/shared/glyph.h"

namespace estatium {

// Tells empty shapes from inked ones, and lists the code points that may lack ink, the zero-width
// U+200B and U+FEFF among them.
bool Glyph::blank() const {
  for (const std::uint16_t r : rows) {
    if (r != 0) return false;
  }
  return true;
}

bool isBlankCharacter(char32_t ch) {
  return ch == U' ' || ch == 0xA0 || ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200B) || ch == 0x2028 || ch == 0x2029 ||
         ch == 0x202F || ch == 0x205F || ch == 0x3000 || ch == 0xFEFF;
}

}  // namespace estatium
