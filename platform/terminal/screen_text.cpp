#include "platform/terminal/screen_text.h"

#include "platform/terminal/ascii_fallback.h"
#include "platform/utf8.h"

namespace estatium {

std::string plainText(const Screen& screen, bool utf8) {
  std::string out;
  std::string blankRows;  // written only when a row with text follows
  for (int r = 1; r <= kScreenRows; ++r) {
    std::string row;
    for (int c = 1; c <= kScreenCols; ++c) {
      const char32_t ch = screen.at(r, c).ch;
      const bool plainAscii = ch >= 0x20 && ch < 0x7F;
      if (plainAscii || !utf8 || ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) {
        row.push_back(asciiFallback(ch));
      } else {
        row += estatium::utf8(ch);
      }
    }
    const auto last = row.find_last_not_of(' ');
    if (last == std::string::npos) {
      blankRows += "\n";
      continue;
    }
    row.resize(last + 1);
    out += blankRows + row + "\n";
    blankRows.clear();
  }
  return out;
}

}  // namespace estatium
