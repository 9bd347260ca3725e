// SPDX-License-Identifier: MIT
#include "platform/terminal/screen_text.h"

#include "platform/shared/utf8.h"
#include "platform/terminal/ascii_fallback.h"

namespace estatium {

namespace {

void appendChar(std::string& out, char32_t ch, bool utf8) {
  const bool plainAscii = ch >= 0x20 && ch < 0x7F;
  if (plainAscii || !utf8 || ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
    out.push_back(asciiFallback(ch));
  } else {
    out += estatium::utf8(ch);
  }
}

// A cell the row can end before: a blank on black, or any blank when colours are not
// written.
bool trailingBlank(const Cell& cell, bool colored) {
  return cell.ch == U' ' && (!colored || (cell.bg == 0 && !cell.blink));
}

bool sameLook(const Cell& a, const Cell& b) { return a.fg == b.fg && a.bg == b.bg && a.blink == b.blink; }

}  // namespace

std::string screenText(const Screen& screen, bool utf8, const TextColors& colors) {
  const bool colored = static_cast<bool>(colors.of);
  std::string out;
  std::string blankRows;  // written only when a row with text follows
  for (int r = 1; r <= kScreenRows; ++r) {
    int last = kScreenCols;
    while (last >= 1 && trailingBlank(screen.at(r, last), colored)) --last;
    if (last == 0) {
      blankRows += "\n";
      continue;
    }
    std::string row;
    const Cell* look = nullptr;
    for (int c = 1; c <= last; ++c) {
      const Cell& cell = screen.at(r, c);
      if (colored && (look == nullptr || !sameLook(*look, cell))) {
        row += colors.of(cell);
        look = &cell;
      }
      appendChar(row, cell.ch, utf8);
    }
    if (colored) row += colors.reset;
    out += blankRows + row + "\n";
    blankRows.clear();
  }
  return out;
}

}  // namespace estatium
