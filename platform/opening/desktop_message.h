// SPDX-License-Identifier: MIT
// The line a program ends with, shown where a desktop user sees it: started from a
// launcher or a file manager, the program has no terminal to leave that line in, so it is
// also shown in a message box.
#pragma once

#include <string>

namespace estatium {

// True when neither standard input nor standard error is a terminal, as from a desktop
// launcher; asked before the program opens anything.
bool startedWithoutTerminal();

// Shows the line in a message box on the graphical display and returns once it is closed;
// does nothing where there is no display (DISPLAY and WAYLAND_DISPLAY unset) or SDL2 cannot
// be loaded. SDL2's message box, its library loaded for it alone.
void showDesktopMessage(const std::string& line);

}  // namespace estatium
