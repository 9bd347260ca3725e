// SPDX-License-Identifier: MIT
// Plain ASCII stand-ins for the code page 437 shapes, for terminals whose locale is not
// UTF-8: blocks, shades and box lines become characters of about the same look.
#pragma once

namespace estatium {

// The character shown for ch where only ASCII can be shown: ch itself when it is printable
// ASCII, a stand-in for a code page 437 shape, '?' for anything else.
char asciiFallback(char32_t ch);

}  // namespace estatium
