// SPDX-License-Identifier: MIT
// The fingerprint of whole games, which scripts/fingerprint.sh compares between two builds
// (through tests/portable/wholegame_fingerprints): what it takes in, and that it tells
// games apart.
#include <gtest/gtest.h>

#include "tests/support/fingerprint.h"
#include "tests/wholegame/fingerprint_lines.h"
#include "tests/wholegame/runs.h"

namespace estatium::wholegame {
namespace {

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
