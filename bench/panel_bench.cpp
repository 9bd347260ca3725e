// SPDX-License-Identifier: MIT
// The panel beside the screen: what one redraw costs. A computer game is played part of the
// way with the panel kept, then its panel is drawn again and again for rooms at the side and
// below: the board summary alone, the whole panel (summary, ring, players and log) when the
// log has changed, and the panel when nothing changed (what a back end pays at a frame
// without news); then the cells painted into pixels as the window and the page paint them
// (every cell, and after one line of news), and the pixels made the page's RGBA.
//
//   bench_panel [REDRAWS [SEED]]     (default 20000 redraws of a game of seed 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/panel.h"
#include "platform/shared/text_painter.h"
#include "tests/support/whole_game.h"

namespace {

using Clock = std::chrono::steady_clock;

// Shapes with ink in every row, so that each pixel is painted as a character's would be.
class StripedGlyphs : public estatium::GlyphSource {
 public:
  const estatium::Glyph& glyph(char32_t) override { return glyph_; }

 private:
  estatium::Glyph glyph_{
      {0x155, 0xAA, 0x155, 0xAA, 0x155, 0xAA, 0x155, 0xAA, 0x155, 0xAA, 0x155, 0xAA, 0x155, 0xAA, 0x155, 0xAA}};
};

template <class F>
double microsecondsEach(long n, F&& f) {
  const auto start = Clock::now();
  for (long i = 0; i < n; ++i) f(i);
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / static_cast<double>(n);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace estatium;
  const long redraws = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
  const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 5);

  wholegame::GameSetup setup;
  setup.seed = seed;
  setup.names = {"PC1", "PC2", "PC3"};
  setup.panel = {{PanelRoom::Place::side, 40, 40, 0}, false};
  wholegame::Limits limits;
  limits.maxSteps = 300;
  wholegame::WholeGame game(setup, limits);
  game.play();
  MessageLog& log = game.con.log();
  std::printf("a game of seed %u after %zu lines of its log\n", seed, log.lines().size());

  volatile std::size_t sink = 0;
  std::printf("  board summary: %.2f us\n",
              microsecondsEach(redraws, [&](long) { sink = sink + summarizeBoard(game.g).players.size(); }));
  const PanelRoom rooms[] = {{PanelRoom::Place::side, 40, 40, 0},
                             {PanelRoom::Place::below, 15, 80, 0},
                             {PanelRoom::Place::below, 40, 80, 0},
                             {PanelRoom::Place::side, 100, 120, 0}};
  for (const PanelRoom& room : rooms) {
    GamePanel panel;
    const double changed = microsecondsEach(redraws, [&](long i) {
      log.note(i % 2 == 0 ? "THROWS 3 AND 4" : "LANDS ON GO");  // news every time
      sink = sink + panel.draw(game.g, log, room).cells.size();
    });
    const double unchanged =
        microsecondsEach(redraws, [&](long) { sink = sink + panel.draw(game.g, log, room).cells.size(); });
    StripedGlyphs glyphs;
    GridPainter pixels(glyphs);
    const long paints = std::max(1L, redraws / 10);
    const double whole = microsecondsEach(paints, [&](long i) {
      CellGrid cells = drawPanel(summarizeBoard(game.g), log, room);
      if (i % 2 == 1) cells.at(1, 1).ch = U'#';  // every cell new: a grid of its own
      pixels.paint(CellGrid(room.rows, room.cols, Cell{U'.', 7, 1, false}));
      sink = sink + pixels.paint(cells);
    });
    const double news = microsecondsEach(paints, [&](long i) {
      log.note(i % 2 == 0 ? "THROWS 3 AND 4" : "LANDS ON GO");
      sink = sink + pixels.paint(panel.draw(game.g, log, room));
    });
    std::vector<std::uint32_t> rgba(pixels.pixels().size());
    const double toRgba = microsecondsEach(paints, [&](long) {
      const std::vector<std::uint32_t>& from = pixels.pixels();
      for (std::size_t k = 0; k < from.size(); ++k) {
        const std::uint32_t p = from[k];
        rgba[k] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
      }
      sink = sink + rgba[rgba.size() / 2];
    });
    std::printf(
        "  %s %d x %d: %.2f us a redraw with news, %.2f us without; pixels: %.1f us all, %.1f us with news, "
        "%.1f us to RGBA\n",
        room.place == PanelRoom::Place::side ? "side " : "below", room.cols, room.rows, changed, unchanged, whole, news,
        toRgba);
  }
  return sink == 0 ? 1 : 0;
}
