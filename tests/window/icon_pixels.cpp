// SPDX-License-Identifier: MIT
// Prints the window's icon as the window gives it to the display: its width and height,
// then each pixel as a decimal 0xAARRGGBB number, row by row, one a line (as xprop
// reads _NET_WM_ICON back).
#include <cstdio>
#include <exception>

#include "platform/window/window_icon.h"

int main() {
  try {
    estatium::WindowFont font;
    std::printf("%d\n%d\n", estatium::kWindowIconSide, estatium::kWindowIconSide);
    for (const std::uint32_t px : estatium::windowIconPixels(font)) std::printf("%u\n", px);
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "estatium_icon_pixels: %s\n", e.what());
    return 1;
  }
}
