// SPDX-License-Identifier: MIT
// The four credit lines of the title screen (the address line as the terminal, the window
// or the web page shows it). The author and maker lines are spelled with
// one blank between letters, as the title is.
#pragma once

#include "estatium_version.h"

namespace estatium::credits {

inline constexpr const char* kAuthor = "T H E   E S T A T I U M   T E A M";
inline constexpr const char* kMaker = "O P E N   B O A R D   G A M E S";
inline constexpr const char* kAddress = "For every modern terminal";
// The address line in a window of the program's own.
inline constexpr const char* kWindowAddress = "In a window of its own";
// The address line in a web page.
inline constexpr const char* kBrowserAddress = "In any web browser";
inline constexpr const char* kTelephone = "Version " ESTATIUM_VERSION;

}  // namespace estatium::credits
