// Whole games on the headless back end, where pauses and tones take no real time: how many
// complete games (to the end of the game or the turn cap of the soak runs) the game plays
// a second with every seat the computer's, on one thread and on two; the same with every
// check of the soak on; and keystroke-fuzzed games with people at the keyboard.
//
//   build/ci/bench/bench_game --benchmark_min_time=20
//
// The figure to reach: 10,000 computer games in 60 s on two cores, that is a "games" rate
// of at least 167/s on the two-thread line.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "tests/wholegame/runs.h"

namespace estatium::wholegame {
namespace {

// Each thread plays its own seeds, so that two threads never play the same game.
template <class Play>
void playGames(benchmark::State& state, Play play) {
  std::uint32_t seed = 1 + 1000000u * static_cast<std::uint32_t>(state.thread_index());
  double games = 0, turns = 0, failed = 0;
  for (auto _ : state) {
    const CheckedReport r = play(seed++);
    games += 1;
    turns += static_cast<double>(r.game.steps);
    failed += r.failed() ? 1 : 0;
  }
  state.counters["games"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
  state.counters["turns"] = benchmark::Counter(turns, benchmark::Counter::kIsRate);
  state.counters["turns/game"] = benchmark::Counter(turns, benchmark::Counter::kAvgIterations);
  state.counters["failed"] = benchmark::Counter(failed);
}

void ComputerGames(benchmark::State& state) {
  playGames(state, [](std::uint32_t seed) { return playSoakGame(seed, false); });
}

void CheckedComputerGames(benchmark::State& state) {
  playGames(state, [](std::uint32_t seed) { return playSoakGame(seed, true); });
}

void FuzzedGames(benchmark::State& state) {
  playGames(state, [](std::uint32_t seed) { return playFuzzGame(seed); });
}

BENCHMARK(ComputerGames)->Threads(1)->Threads(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CheckedComputerGames)->Threads(1)->Threads(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FuzzedGames)->Threads(1)->Threads(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace estatium::wholegame

BENCHMARK_MAIN();
