// The screen as plain text, for what stays in the terminal after the program ends.
#pragma once

#include <string>

#include "platform/backend.h"

namespace estatium {

// One line a row, each ended by a newline, without trailing blanks and without the blank
// rows at the bottom. utf8 false gives the ASCII stand-ins of the code page 437 shapes.
std::string plainText(const Screen& screen, bool utf8);

}  // namespace estatium
