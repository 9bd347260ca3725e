// SPDX-License-Identifier: MIT
// The window back end on a real display (Xvfb will do): how soon the first frame is shown,
// and how long a full-screen redraw takes.
// Usage: bench_window startup   prints the steady clock (CLOCK_MONOTONIC, seconds) once
//                               the first frame of the title is shown, then ends
//        bench_window redraw N  presents N screens in turn, each changing all 2000 cells
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  WindowOptions options;
  options.holdLastScreen = false;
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
    window.present(a);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) window.present(i % 2 ? a : b);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n;
    std::printf("full-screen redraw (2000 cells changed): %.3f ms a frame, %d frames, window %d x %d\n", ms, n,
                window.screenArea().w, window.screenArea().h);
    return 0;
  }
  std::fprintf(stderr, "usage: %s startup | redraw N\n", argv[0]);
  return 2;
}
