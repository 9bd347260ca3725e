// SPDX-License-Identifier: MIT
#include "platform/audio/tone_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace estatium {
namespace {

constexpr int kRate = 44100;

std::vector<std::int16_t> renderAll(ToneSynth& synth, std::size_t extra = 0) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(synth.pendingSamples()) + extra);
  synth.render(out.data(), out.size());
  return out;
}

// Sign changes from negative to positive: one a period.
int risingCrossings(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  }
  return n;
}

TEST(ToneSynth, ToneLengthsAreKeptAcrossARun) {
  ToneSynth synth(kRate);
  // A clock tick is 1/18.2 s; a run of 1/32-tick tones keeps its total length.
  const double step = 1.0 / 18.2 / 32.0;
  for (int i = 0; i < 320; ++i) synth.add(800, step);
  EXPECT_NEAR(static_cast<double>(synth.pendingSamples()), 320 * step * kRate, 1.0);
  synth.add(440, 0.5);
  EXPECT_NEAR(static_cast<double>(synth.pendingSamples()), (320 * step + 0.5) * kRate, 1.0);
  synth.add(440, 0);
  synth.add(440, -1);
  synth.add(440, NAN);
  EXPECT_NEAR(static_cast<double>(synth.pendingSamples()), (320 * step + 0.5) * kRate, 1.0);
}

TEST(ToneSynth, SquareWaveAtTheFrequencyAsked) {
  for (double hz : {37.0, 440.0, 800.0, 2000.0}) {
    ToneSynth synth(kRate);
    synth.add(hz, 1.0);
    const auto s = renderAll(synth);
    EXPECT_NEAR(risingCrossings(s, 0, s.size()), hz, 1.5) << hz;
    // Square: most samples sit at the full level of the chosen loudness.
    int atPeak = 0;
    for (std::int16_t v : s) {
      if (std::abs(std::abs(v) - 6553) <= 2) ++atPeak;
    }
    EXPECT_GT(atPeak, static_cast<int>(s.size() * 8 / 10)) << hz;
  }
}

TEST(ToneSynth, BackToBackTonesJoinWithoutAJump) {
  ToneSynth synth(kRate);
  synth.add(500, 0.0101);  // ends part way through a period
  synth.add(500, 0.02);
  const auto s = renderAll(synth);
  const std::size_t joint = static_cast<std::size_t>(std::lround(0.0101 * kRate));
  // No fade at the joint: the level stays full on both sides of it.
  EXPECT_GT(std::abs(s[joint - 1]), 6000);
  EXPECT_GT(std::abs(s[joint]), 6000);
  // And the wave goes on at its phase: 10 periods of 500 Hz in each 0.02 s.
  EXPECT_NEAR(risingCrossings(s, joint - 441, joint + 441), 10, 1);
}

TEST(ToneSynth, FadesOnlyAtTheEdgesOfSilence) {
  ToneSynth synth(kRate);
  synth.add(440, 0.1);
  const auto s = renderAll(synth, 100);
  const std::size_t tone = static_cast<std::size_t>(0.1 * kRate);
  EXPECT_LT(std::abs(s[0]), 200) << "rises from silence";
  EXPECT_LT(std::abs(s[10]), 2000);
  int peak = 0;
  for (std::size_t i = 50; i < 110; ++i) peak = std::max(peak, std::abs(int{s[i]}));
  EXPECT_GT(peak, 6500) << "full level after a millisecond";
  EXPECT_LT(std::abs(s[tone - 1]), 200) << "falls to silence at its end";
  for (std::size_t i = tone; i < s.size(); ++i) EXPECT_EQ(s[i], 0);
  EXPECT_TRUE(synth.idle());
}

TEST(ToneSynth, SilenceWhenNothingIsQueued) {
  ToneSynth synth(kRate);
  std::vector<std::int16_t> s(1000, 99);
  synth.render(s.data(), s.size());
  for (std::int16_t v : s) EXPECT_EQ(v, 0);
  EXPECT_EQ(synth.samplesRendered(), 1000);
}

}  // namespace
}  // namespace estatium
