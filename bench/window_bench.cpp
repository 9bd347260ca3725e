// SPDX-License-Identifier: MIT
// The window back end on a real display (Xvfb will do): how soon the first frame is shown,
// and how long a full-screen redraw takes, at the window's size as it opens or at a size
// given, where the screen takes a whole scale or the sharp scale.
// Usage: bench_window startup   prints the steady clock (CLOCK_MONOTONIC, seconds) once
//                               the first frame of the title is shown, then ends
//        bench_window redraw N [WIDTH HEIGHT [whole]]
//                               presents N screens in turn, each changing all 2000 cells,
//                               in a window of WIDTH x HEIGHT (whole: whole numbers only)
//        bench_window panel N WIDTH HEIGHT [row]
//                               redraws the panel beside the screen N times in a window of
//                               WIDTH x HEIGHT, each time with every cell changed (row: one
//                               row of cells, as a line of the log)
//        bench_window scale N WIDTH HEIGHT
//                               the sharp scale alone: the whole frame drawn N times into
//                               memory as a window of WIDTH x HEIGHT would show it
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/window/scaled_copy.h"
#include "platform/window/screen_fit.h"
#include "platform/window/window_backend.h"

namespace {

using namespace estatium;

Screen filled(char32_t ch, std::uint8_t fg, std::uint8_t bg) {
  Screen s;
  for (auto& row : s.cells) row.fill(Cell{ch, fg, bg, false});
  return s;
}

Screen title() {
  Screen s;
  const std::u32string name = U"E S T A T I U M";
  for (std::size_t i = 0; i < name.size(); ++i) s.at(9, 32 + static_cast<int>(i)) = Cell{name[i], 15, 0, true};
  return s;
}

const char* kindName(ScaleKind kind) {
  return kind == ScaleKind::Whole ? "whole" : kind == ScaleKind::Sharp ? "sharp" : "too small";
}

// The sharp scale alone, into memory: no window, no display.
int scaleAlone(int n, int width, int height) {
  const ScreenFit fit = fitScreen(width, height, false);
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
  // Cells of two colours, as text is: every edge a mix.
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = ((i / 3 + i / kFrameWidth) % 5) < 2 ? 0xFFFF55u : 0x0000AAu;
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kFrameWidth, kFrameHeight, 32, kFrameWidth * 4,
                                                         SDL_PIXELFORMAT_RGB888);
  SDL_Surface* to =
      SDL_CreateRGBSurfaceWithFormatFrom(shown.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGB888);
  SharpCopy sharp;
  const SDL_Rect all{0, 0, kFrameWidth, kFrameHeight};
  copyFitted(from, all, to, fit, sharp);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) copyFitted(from, all, to, fit, sharp);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n;
  std::printf("the whole frame at the %s scale alone (x %d): %.3f ms a frame, %d frames, screen %d x %d in %d x %d\n",
              kindName(fit.kind), fit.factor, ms, n, fit.w, fit.h, width, height);
  SDL_FreeSurface(to);
  SDL_FreeSurface(from);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "scale" && argc == 5) return scaleAlone(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  WindowOptions options;
  options.holdLastScreen = false;
  options.wholeScale = argc > 5 && std::string(argv[5]) == "whole";
  WindowBackend window(options);
  if (what == "startup") {
    window.present(title());
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    std::printf("%.6f\n", static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9);
    return 0;
  }
  if (what == "redraw") {
    const int n = argc > 2 ? std::atoi(argv[2]) : 500;
    const Screen a = filled(U'█', 14, 1);
    const Screen b = filled(U'▒', 2, 4);
    if (argc > 4) {
      SDL_SetWindowMinimumSize(window.window(), 1, 1);
      SDL_SetWindowSize(window.window(), std::atoi(argv[3]), std::atoi(argv[4]));
    }
    window.present(a);
    // A window manager may take its time over the new size.
    for (int i = 0; i < 50 && argc > 4; ++i) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window.window(), &w, &h);
      if (w == std::atoi(argv[3]) && h == std::atoi(argv[4])) break;
      SDL_Delay(20);
      window.present(a);
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) window.present(i % 2 ? a : b);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n;
    const ScreenFit fit = window.screenFit();
    int w = 0, h = 0;
    SDL_GetWindowSize(window.window(), &w, &h);
    std::printf(
        "full-screen redraw (2000 cells changed): %.3f ms a frame, %d frames, %s scale (x %d), screen %d x %d in %d x "
        "%d\n",
        ms, n, kindName(fit.kind), fit.factor, fit.w, fit.h, w, h);
    return 0;
  }
  if (what == "panel" && argc >= 5) {
    const int n = std::atoi(argv[2]);
    const bool oneRow = argc > 5 && std::string(argv[5]) == "row";
    SDL_SetWindowMinimumSize(window.window(), 1, 1);
    SDL_SetWindowSize(window.window(), std::atoi(argv[3]), std::atoi(argv[4]));
    window.present(filled(U'█', 14, 1));
    for (int i = 0; i < 50; ++i) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window.window(), &w, &h);
      if (w == std::atoi(argv[3]) && h == std::atoi(argv[4])) break;
      SDL_Delay(20);
      window.handleEvents();
    }
    CellGrid cells;
    int turn = 0;
    const auto painter = [&](const PanelRoom& room) -> const CellGrid& {
      if (cells.rows != room.rows || cells.cols != room.cols) cells = CellGrid(room.rows, room.cols);
      ++turn;
      for (int r = 1; r <= cells.rows; ++r) {
        if (oneRow && r != cells.rows) continue;
        for (int c = 1; c <= cells.cols; ++c) cells.at(r, c) = Cell{turn % 2 ? U'▒' : U'A', 10, 1, false};
      }
      return cells;
    };
    window.attachPanel(painter);
    const PanelLayout layout = window.layout();
    if (layout.room.place == PanelRoom::Place::none) {
      std::fprintf(stderr, "no room for the panel in %s x %s\n", argv[3], argv[4]);
      return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) window.attachPanel(painter);  // painted and copied to the window at once
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n;
    std::printf("panel redraw (%s): %.3f ms, %d redraws, %s %d x %d cells at x %d\n", oneRow ? "one row" : "every cell",
                ms, n, layout.room.place == PanelRoom::Place::side ? "side" : "below", layout.room.cols,
                layout.room.rows, layout.panelScale);
    return 0;
  }
  std::fprintf(
      stderr,
      "usage: %s startup | redraw N [WIDTH HEIGHT [whole]] | panel N WIDTH HEIGHT [row] | scale N WIDTH HEIGHT\n",
      argv[0]);
  return 2;
}
