// SPDX-License-Identifier: MIT
// What the prints of whole computer games do to the screen, per pass of the main loop:
// prints, cells printed and how many of them already showed the same (the same character
// in the same colours: work the drawing could have skipped), and the cells the prints
// changed.
//
//   bench_cells [GAMES [FIRST_SEED]]     (default 500 games from seed 1)
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/wholegame/runs.h"

int main(int argc, char** argv) {
  const unsigned long games = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 500;
  const unsigned long first = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
  std::uint64_t passes = 0;
  estatium::PrintStats all;
  for (unsigned long i = 0; i < games; ++i) {
    const auto r = estatium::wholegame::playSoakGame(static_cast<std::uint32_t>(first + i), false);
    passes += r.game.steps;
    all.prints += r.game.print.prints;
    all.cells += r.game.print.cells;
    all.shownAlready += r.game.print.shownAlready;
    all.written += r.game.print.written;
  }
  const double perPass = passes == 0 ? 1 : static_cast<double>(passes);
  std::printf("%lu computer games (seeds %lu to %lu), %llu passes of the main loop\n", games, first, first + games - 1,
              static_cast<unsigned long long>(passes));
  const auto share = [](std::uint64_t part, std::uint64_t whole) { return whole == 0 ? 0.0 : 100.0 * part / whole; };
  std::printf("  per pass: %.1f prints; %.1f cells printed, %.1f of them already shown (%.1f %%)\n",
              all.prints / perPass, all.cells / perPass, all.shownAlready / perPass,
              share(all.shownAlready, all.cells));
  std::printf("  per pass: %.1f cells changed\n", all.written / perPass);
  return 0;
}
