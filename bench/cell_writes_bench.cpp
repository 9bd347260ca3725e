// What the prints of whole computer games ask of the screen: prints and cell writes per
// pass of the main loop, and the share of the writes that leave the cell as it was (the
// same character in the same colours), which is work the drawing could have skipped.
//
//   bench_cells [GAMES [FIRST_SEED]]     (default 500 games from seed 1)
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/wholegame/runs.h"

int main(int argc, char** argv) {
  const unsigned long games = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 500;
  const unsigned long first = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
  std::uint64_t passes = 0, prints = 0, cells = 0, unchanged = 0;
  for (unsigned long i = 0; i < games; ++i) {
    const auto r = estatium::wholegame::playSoakGame(static_cast<std::uint32_t>(first + i), false);
    passes += r.game.steps;
    prints += r.game.print.prints;
    cells += r.game.print.cells;
    unchanged += r.game.print.unchanged;
  }
  const double perPass = passes == 0 ? 1 : static_cast<double>(passes);
  std::printf("%lu computer games (seeds %lu to %lu), %llu passes of the main loop\n", games, first, first + games - 1,
              static_cast<unsigned long long>(passes));
  std::printf("  per pass: %.1f prints, %.1f cell writes, %.1f of them leaving the cell as it was (%.1f %%)\n",
              static_cast<double>(prints) / perPass, static_cast<double>(cells) / perPass,
              static_cast<double>(unchanged) / perPass, cells == 0 ? 0.0 : 100.0 * static_cast<double>(unchanged) / static_cast<double>(cells));
  return 0;
}
