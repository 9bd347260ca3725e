// SPDX-License-Identifier: MIT
// The panel beside the screen: what one redraw costs. A computer game is played part of the
// way with the panel kept, then its panel is drawn again and again for rooms at the side and
// below: the board summary alone, the whole panel (summary, ring, players and log) when the
// log has changed, and the panel when nothing changed (what a back end pays at a frame
// without news).
//
//   bench_panel [REDRAWS [SEED]]     (default 20000 redraws of a game of seed 5)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/panel.h"
#include "tests/support/whole_game.h"

namespace {

using Clock = std::chrono::steady_clock;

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
    std::printf("  %s %d x %d: %.2f us a redraw with news, %.2f us without\n",
                room.place == PanelRoom::Place::side ? "side " : "below", room.cols, room.rows, changed, unchanged);
  }
  return sink == 0 ? 1 : 0;
}
