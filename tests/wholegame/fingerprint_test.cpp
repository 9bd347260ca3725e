// The fingerprints of whole games, one line a seed, for scripts/fingerprint.sh to compare
// between two builds: ESTATIUM_FINGERPRINT_SOAK soak games and ESTATIUM_FINGERPRINT_FUZZ
// fuzzed games from seed ESTATIUM_FIRST_SEED.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/fingerprint.h"
#include "tests/wholegame/fingerprint_lines.h"
#include "tests/wholegame/runs.h"

namespace estatium::wholegame {
namespace {

void printFingerprints(GameKind kind, std::uint64_t games, std::uint32_t first) {
  for (std::uint64_t i = 0; i < games; ++i) {
    std::printf("%s\n", fingerprintLine(kind, first + static_cast<std::uint32_t>(i)).c_str());
  }
  std::fflush(stdout);
}

TEST(FingerprintRun, OneLineAGame) {
  const std::uint64_t soak = fromEnvironment("ESTATIUM_FINGERPRINT_SOAK", 0);
  const std::uint64_t fuzz = fromEnvironment("ESTATIUM_FINGERPRINT_FUZZ", 0);
  if (soak == 0 && fuzz == 0) GTEST_SKIP() << "set ESTATIUM_FINGERPRINT_SOAK or ESTATIUM_FINGERPRINT_FUZZ to run";
  const auto first = static_cast<std::uint32_t>(fromEnvironment("ESTATIUM_FIRST_SEED", 1));
  printFingerprints(GameKind::soak, soak, first);
  printFingerprints(GameKind::fuzz, fuzz, first);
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
