// SPDX-License-Identifier: MIT
// Whole-game runs of any size, for scripts/soak.sh and for following one game by hand:
//   wholegame_runs soak|fuzz FIRST_SEED GAMES   plays GAMES checked games from FIRST_SEED
//                                              and prints their TALLY line
//   wholegame_runs soak|fuzz SEED               plays that one game again and prints how
//                                              it went (ESTATIUM_TRACE=first-last follows it)
// Exits 1 when a game broke a rule, 2 on a wrong command line.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "tests/wholegame/runs.h"

namespace {

using estatium::wholegame::CheckedReport;
using estatium::wholegame::playFuzzGame;
using estatium::wholegame::playSoakGame;
using estatium::wholegame::Tally;

int usage() {
  std::fprintf(stderr,
               "usage: wholegame_runs soak|fuzz FIRST_SEED GAMES   (a run and its TALLY line)\n"
               "       wholegame_runs soak|fuzz SEED               (one game again)\n");
  return 2;
}

// A whole decimal number that fits the type, or false.
bool readNumber(const char* text, std::uint64_t most, std::uint64_t& out) {
  if (text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (*end != '\0' || errno != 0 || v > most) return false;
  out = v;
  return true;
}

CheckedReport play(bool soak, std::uint32_t seed) { return soak ? playSoakGame(seed) : playFuzzGame(seed); }

int run(bool soak, std::uint32_t first, std::uint64_t games) {
  const std::string kind = soak ? "soak" : "fuzz";
  Tally tally;
  for (std::uint64_t i = 0; i < games; ++i) tally.add(play(soak, first + static_cast<std::uint32_t>(i)));
  std::cout << tally.line(kind) << "\n";
  if (!soak) {
    for (const std::string& q : tally.questions) std::cout << "QUESTION " << q << "\n";
    for (const std::string& q : tally.pastedAt) std::cout << "PASTED " << q << "\n";
  }
  for (const std::string& f : tally.failures) std::cout << f << "\n";
  return tally.failed == 0 ? 0 : 1;
}

int again(bool soak, std::uint32_t seed) {
  const CheckedReport r = play(soak, seed);
  std::cout << r.summary() << "\n";
  return r.failed() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return usage();
  const bool soak = std::strcmp(argv[1], "soak") == 0;
  if (!soak && std::strcmp(argv[1], "fuzz") != 0) return usage();
  std::uint64_t seed = 0, games = 0;
  if (!readNumber(argv[2], UINT32_MAX, seed)) return usage();
  if (argc == 4 && !readNumber(argv[3], UINT32_MAX - seed + 1, games)) return usage();
  try {
    return argc == 4 ? run(soak, static_cast<std::uint32_t>(seed), games)
                     : again(soak, static_cast<std::uint32_t>(seed));
  } catch (const std::exception& e) {
    std::cout.flush();
    std::fprintf(stderr, "wholegame_runs: Failure: %s\n", e.what());
    return 1;
  }
}
