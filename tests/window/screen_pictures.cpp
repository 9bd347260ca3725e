// SPDX-License-Identifier: MIT
// Writes the README's picture (a game in play) and the game's icon, both made from the
// game's own screen by the window's painter, into the folder given.
// Usage: estatium_screen_pictures DIR
#include <cstdio>
#include <string>

#include "platform/shared/backend.h"
#include "platform/shared/text_painter.h"
#include "platform/window/png_file.h"
#include "platform/window/window_font.h"
#include "tests/window/scenes.h"

namespace {

using namespace estatium;

// Where the second die stands on the screen, with a little black around it.
constexpr int kIconX = 28 * kGlyphWidth;
constexpr int kIconY = 7 * kGlyphHeight - 1;
constexpr int kIconSide = 80;

std::vector<std::uint32_t> painted(const Screen& screen) {
  WindowFont font;
  TextPainter painter(font);
  painter.paint(screen, {});
  return painter.pixels();
}

// A square of the frame: side pixels from the top-left corner at x, y.
std::vector<std::uint32_t> cut(const std::vector<std::uint32_t>& frame, int x, int y, int side) {
  std::vector<std::uint32_t> out;
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) out.push_back(frame[static_cast<std::size_t>((y + r) * kFrameWidth + x + c)]);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  try {
    const std::vector<std::uint32_t> screen = painted(testing::gameInPlayScreen());
    writePng(dir + "/screen.png", screen, kFrameWidth, kFrameHeight);
    // The icon: the second die of the same screen, as the game draws it.
    writePng(dir + "/icon.png", cut(screen, kIconX, kIconY, kIconSide), kIconSide, kIconSide);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "estatium_screen_pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
