// SPDX-License-Identifier: MIT
// Whole headless games, where pauses and tones take no real time: how fast the game plays
// computer-only soak games, without checks (the game alone) and with every check of the
// soak on (the money ledger at each call into the back end, the board's rules after each
// pass of the main loop). The same seeds are played on every run, so two builds compare on
// the same games; scripts/bench_compare.sh runs an old build and this one side by side.
//
//   bench_game [--games N] [--first-seed S] [--threads T] [--kind unchecked|checked|both]
//
// For each kind it prints games a second and passes of the main loop a second, the turn cap
// (a game still going at the cap is closed there, as in the soak runs) and how many games
// reached it, and one "RESULT" line for scripts.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/wholegame/runs.h"

namespace {

using estatium::wholegame::CheckedReport;
using estatium::wholegame::Ending;

struct Totals {
  std::uint64_t games = 0;
  std::uint64_t passes = 0;
  std::uint64_t capped = 0;
  std::uint64_t failed = 0;
  double seconds = 0;
};

// Plays seeds first .. first + games - 1 on the given number of threads; each thread
// takes the next seed not yet played.
Totals play(bool checked, std::uint32_t first, std::uint32_t games, unsigned threads) {
  std::atomic<std::uint32_t> next{0};
  std::vector<Totals> perThread(threads);
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      Totals& mine = perThread[t];
      for (std::uint32_t i = next++; i < games; i = next++) {
        const CheckedReport r = estatium::wholegame::playSoakGame(first + i, checked);
        mine.games += 1;
        mine.passes += r.game.steps;
        mine.capped += r.game.ending == Ending::stepCap ? 1 : 0;
        mine.failed += r.failed() ? 1 : 0;
      }
    });
  }
  for (std::thread& th : pool) th.join();
  Totals all;
  all.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const Totals& t : perThread) {
    all.games += t.games;
    all.passes += t.passes;
    all.capped += t.capped;
    all.failed += t.failed;
  }
  return all;
}

void report(const char* kind, std::uint32_t first, const Totals& t, unsigned threads) {
  std::printf(
      "%s computer games on %u thread(s): %llu games (seeds %u to %llu), turn cap %llu passes, "
      "%llu reached it, %llu failed\n",
      kind, threads, static_cast<unsigned long long>(t.games), first,
      static_cast<unsigned long long>(first + t.games - 1),
      static_cast<unsigned long long>(estatium::wholegame::soakLimits().maxSteps),
      static_cast<unsigned long long>(t.capped), static_cast<unsigned long long>(t.failed));
  std::printf("  %.3f s: %.1f games a second, %.0f passes of the main loop a second (%.1f passes a game)\n", t.seconds,
              t.games / t.seconds, t.passes / t.seconds, t.games == 0 ? 0.0 : static_cast<double>(t.passes) / t.games);
  std::printf("RESULT kind=%s games=%llu passes=%llu seconds=%.6f\n", kind, static_cast<unsigned long long>(t.games),
              static_cast<unsigned long long>(t.passes), t.seconds);
  std::fflush(stdout);
}

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: bench_game [--games N] [--first-seed S] [--threads T] [--kind unchecked|checked|both]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t games = 1000, first = 1;
  unsigned threads = 1;
  std::string kind = "both";
  for (int i = 1; i < argc; ++i) {
    const auto value = [&]() -> const char* {
      if (i + 1 >= argc) usage();
      return argv[++i];
    };
    const auto number = [&](const char* v) {
      char* end = nullptr;
      const unsigned long n = std::strtoul(v, &end, 10);
      if (end == v || *end != '\0' || n == 0 || n > 100000000ul) usage();
      return static_cast<std::uint32_t>(n);
    };
    if (std::strcmp(argv[i], "--games") == 0) {
      games = number(value());
    } else if (std::strcmp(argv[i], "--first-seed") == 0) {
      first = number(value());
    } else if (std::strcmp(argv[i], "--threads") == 0) {
      threads = number(value());
    } else if (std::strcmp(argv[i], "--kind") == 0) {
      kind = value();
      if (kind != "unchecked" && kind != "checked" && kind != "both") usage();
    } else {
      usage();
    }
  }
  if (kind != "checked") report("unchecked", first, play(false, first, games, threads), threads);
  if (kind != "unchecked") report("checked", first, play(true, first, games, threads), threads);
  return 0;
}
