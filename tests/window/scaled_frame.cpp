// SPDX-License-Identifier: MIT
// What the window shows of a frame at a size of the window: the frame (a screenshot, 720 x
// 400) scaled and placed as the window does it, black around it, for the end-to-end tests
// that hold a real X server's window to it. Prints the fit: its kind (whole, sharp or
// too-small), its factor and where the screen goes (x y w h).
// Usage: estatium_scaled_frame FRAME.png WIDTH HEIGHT whole|fill OUT.png
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/shared/text_painter.h"
#include "platform/window/png_file.h"
#include "platform/window/scaled_copy.h"
#include "platform/window/screen_fit.h"

int main(int argc, char** argv) {
  using namespace estatium;
  const std::string mode = argc == 6 ? argv[4] : "";
  if (mode != "whole" && mode != "fill") {
    std::fprintf(stderr, "usage: %s FRAME.png WIDTH HEIGHT whole|fill OUT.png\n", argv[0]);
    return 2;
  }
  auto frame = readPng(argv[1]);
  if (!frame || frame->width != kFrameWidth || frame->height != kFrameHeight) {
    std::fprintf(stderr, "%s: no frame of %d x %d\n", argv[1], kFrameWidth, kFrameHeight);
    return 1;
  }
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "no window of %s x %s\n", argv[2], argv[3]);
    return 2;
  }
  const ScreenFit fit = fitScreen(width, height, mode == "whole");
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(frame->pixels.data(), kFrameWidth, kFrameHeight, 32,
                                                         kFrameWidth * 4, SDL_PIXELFORMAT_RGB888);
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  SDL_Surface* to =
      SDL_CreateRGBSurfaceWithFormatFrom(shown.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGB888);
  if (from == nullptr || to == nullptr) {
    std::fprintf(stderr, "%s\n", SDL_GetError());
    return 1;
  }
  SharpCopy sharp;
  copyFitted(from, {0, 0, kFrameWidth, kFrameHeight}, to, fit, sharp);
  SDL_FreeSurface(to);
  SDL_FreeSurface(from);
  try {
    writePng(argv[5], shown, width, height);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  const char* kind = fit.kind == ScaleKind::Whole ? "whole" : fit.kind == ScaleKind::Sharp ? "sharp" : "too-small";
  std::printf("%s %d %d %d %d %d\n", kind, fit.factor, fit.x, fit.y, fit.w, fit.h);
  return 0;
}
