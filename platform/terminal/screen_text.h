// SPDX-License-Identifier: MIT
// The screen as text with its colours, for what stays in the terminal after the program
// ends.
#pragma once

#include <functional>
#include <string>

#include "platform/shared/backend.h"

namespace estatium {

// The bytes that give a cell its colours on the terminal (the terminal's own control
// strings), and the bytes that end every colour.
struct TextColors {
  std::function<std::string(const Cell&)> of;
  std::string reset;
};

// One line a row, each ended by a newline, without the blanks on black at the end of a
// row and without the blank rows at the bottom. Each run of cells of one look is opened
// with colors.of(cell), and every row ends with colors.reset, so no colour runs on into
// the shell's lines. Without colors.of the text is plain and loses
// every trailing blank. utf8 false gives the ASCII stand-ins of the code page 437 shapes.
std::string screenText(const Screen& screen, bool utf8, const TextColors& colors = {});

}  // namespace estatium
