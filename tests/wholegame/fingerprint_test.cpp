// SPDX-License-Identifier: MIT
// The fingerprints of whole games, one line a seed, for scripts/fingerprint.sh to compare
// between two builds: ESTATIUM_FINGERPRINT_SOAK soak games and ESTATIUM_FINGERPRINT_FUZZ
// fuzzed games from seed ESTATIUM_FIRST_SEED.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/fingerprint.h"
#include "tests/wholegame/runs.h"

namespace estatium::wholegame {
namespace {

template <class Play>
void printFingerprints(const char* kind, std::uint64_t games, std::uint32_t first, Play play) {
  for (std::uint64_t i = 0; i < games; ++i) {
    const auto seed = first + static_cast<std::uint32_t>(i);
    Fingerprint f;
    GameReport report;
    {
      FingerprintScope scope(f);
      report = play(seed).game;
    }
    std::printf("FINGERPRINT %s %u %016llx screens=%llu tones=%llu files=%llu steps=%llu ending=%s\n", kind,
                static_cast<unsigned>(seed), static_cast<unsigned long long>(f.value()),
                static_cast<unsigned long long>(f.screens()), static_cast<unsigned long long>(f.tones()),
                static_cast<unsigned long long>(f.files()), static_cast<unsigned long long>(report.steps),
                endingName(report.ending));
  }
  std::fflush(stdout);
}

TEST(FingerprintRun, OneLineAGame) {
  const std::uint64_t soak = fromEnvironment("ESTATIUM_FINGERPRINT_SOAK", 0);
  const std::uint64_t fuzz = fromEnvironment("ESTATIUM_FINGERPRINT_FUZZ", 0);
  if (soak == 0 && fuzz == 0) GTEST_SKIP() << "set ESTATIUM_FINGERPRINT_SOAK or ESTATIUM_FINGERPRINT_FUZZ to run";
  const auto first = static_cast<std::uint32_t>(fromEnvironment("ESTATIUM_FIRST_SEED", 1));
  printFingerprints("soak", soak, first, [](std::uint32_t seed) { return playSoakGame(seed, false); });
  printFingerprints("fuzz", fuzz, first, [](std::uint32_t seed) { return playFuzzGame(seed); });
}

// The same game twice gives the same fingerprint, and a different game another one: the
// comparison between builds means something only then.
TEST(Fingerprint, SameSeedSameFingerprintOtherSeedAnother) {
  const auto take = [](std::uint32_t seed) {
    Fingerprint f;
    FingerprintScope scope(f);
    playFuzzGame(seed);
    return f;
  };
  const Fingerprint a = take(7);
  const Fingerprint again = take(7);
  const Fingerprint other = take(8);
  EXPECT_EQ(a.value(), again.value());
  EXPECT_NE(a.value(), other.value());
  EXPECT_GT(a.screens(), 10u);
  EXPECT_GT(a.tones(), 0u);
}

// Everything a player is given counts: one cell, one tone, one byte of a file.
TEST(Fingerprint, EveryScreenToneAndFileCounts) {
  Screen s;
  const auto with = [&](auto change) {
    Fingerprint f;
    f.screen(s);
    f.tone(1.0, 440, 0.1, false);
    f.file("ESTAT.DAT", "1\r\n");
    change(f);
    return f.value();
  };
  const std::uint64_t plain = with([](Fingerprint&) {});
  Screen changed = s;
  changed.at(25, 80).fg = 2;
  EXPECT_NE(plain, with([&](Fingerprint& f) { f.screen(changed); }));
  EXPECT_NE(plain, with([](Fingerprint& f) { f.tone(1.0, 440, 0.1, false); }));
  EXPECT_NE(plain, with([](Fingerprint& f) { f.file("ESTAT.DAT", "2\r\n"); }));
  // The same screen shown again is nothing new to see.
  EXPECT_EQ(plain, with([&](Fingerprint& f) { f.screen(s); }));
}

}  // namespace
}  // namespace estatium::wholegame
