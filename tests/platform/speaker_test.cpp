// SPDX-License-Identifier: MIT
// The speaker through the real audio path: SDL's disk driver writes what the device is
// given to a file, and sox measures it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "platform/audio/sdl_speaker.h"
#include "platform/audio/speaker.h"

namespace estatium {
namespace {

// Tones go through SdlSpeaker into a temporary raw file, and the samples found there are checked
// for length, pitch and gaps. The fixture names SDL's disk driver and the output file in the
// environment, so this has to happen before a speaker is opened. Each test on the disk driver
// closes its speaker at the end of an inner block and measures only afterwards, keeping just the
// sample rate. The last test asks for a driver that does not exist and checks that the bell
// callback takes over.
constexpr double kTick = 1.0 / 18.2;

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    ::pclose(p);
  }
  return out;
}

double field(const std::string& stat, const std::string& name) {
  // The name goes into the pattern as it is, so a caller must escape characters such as
  // parentheses.
  const std::regex re(name + R"(:\s+(-?[0-9.]+))");
  std::smatch m;
  // A missing field gives -1, which none of the expected lengths or frequencies comes near.
  if (!std::regex_search(stat, m, re)) return -1;
  return std::stod(m[1]);
}

// The sound written by the disk driver, with the silence around it cut off by sox.
struct Measured {
  double seconds = -1;
  double hz = -1;
};

class DiskSpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves file_ empty, and TearDown still runs, hence its check before unlinking.
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    char tmpl[] = "/tmp/estatium-audio-XXXXXX";
    const int fd = ::mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    ::close(fd);
    file_ = tmpl;
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    if (!file_.empty()) ::unlink(file_.c_str());
  }

  // The length of the sound without the silence around it, and the frequency of the
  // strongest line of its spectrum.
  Measured measure(int rate) const {
    // Raw samples carry no header, so sox must be told the rate and the format.
    const std::string input = "sox -t raw -r " + std::to_string(rate) + " -e signed -b 16 -c 1 -L '" + file_ + "' -n ";
    // The silence effect trims only the front, so the sound is reversed, trimmed again and turned
    // back.
    const std::string trim = "silence 1 0.0002 0.5% reverse silence 1 0.0002 0.5% reverse ";
    Measured m;
    m.seconds = field(run(input + trim + "stat 2>&1"), R"(Length \(seconds\))");
    // awk keeps the frequency with the largest magnitude, leaving out the line at 0 Hz, and labels
    // it so that field() can read it.
    const std::string peak =
        run(input + trim + "stat -freq 2>&1 | awk 'NF==2 && $1+0>0 && $2>m {m=$2; f=$1} END {print \"peak: \" f}'");
    m.hz = field(peak, "peak");
    return m;
  }

  // The longest run of silent samples between the first and the last sound.
  std::size_t longestGap() const {
    std::vector<std::int16_t> s;
    if (FILE* f = std::fopen(file_.c_str(), "rb")) {
      std::int16_t buf[4096];
      std::size_t n;
      while ((n = std::fread(buf, sizeof buf[0], 4096, f)) > 0) s.insert(s.end(), buf, buf + n);
      std::fclose(f);
    }
    std::size_t first = 0;
    while (first < s.size() && s[first] == 0) ++first;
    std::size_t last = s.size();
    while (last > first && s[last - 1] == 0) --last;
    std::size_t gap = 0, run = 0;
    for (std::size_t i = first; i < last; ++i) {
      // Near-silence counts as well as zero: the samples 0 500 0 0 500 0 are cut to 500 0 0 500
      // and give a gap of 2.
      run = std::abs(s[i]) < 100 ? run + 1 : 0;
      gap = std::max(gap, run);
    }
    return gap;
  }

  std::string file_;
};

TEST_F(DiskSpeakerTest, AToneComesOutAtItsFrequencyAndLength) {
  int rate = 0;
  {
    auto speaker = SdlSpeaker::open();
    if (!speaker) GTEST_SKIP() << "SDL's disk audio driver is not available";
    rate = speaker->sampleRate();
    EXPECT_FALSE(speaker->sounding());
    speaker->play(440, 10 * kTick, false);
    EXPECT_TRUE(speaker->sounding()) << "a tone handed over is sounding";
    speaker->drain(5);
    EXPECT_LT(speaker->lastStartDelay(), 0.010) << "the tone started late";
  }
  const Measured m = measure(rate);
  // Ten ticks are about 0.549 s, so 2% allows about 0.011 s either way.
  EXPECT_NEAR(m.seconds, 10 * kTick, 0.02 * 10 * kTick);
  EXPECT_NEAR(m.hz, 440, 0.02 * 440);
}

TEST_F(DiskSpeakerTest, TonesHandedOverBackToBackPlayWithoutAGap) {
  int rate = 0;
  {
    auto speaker = SdlSpeaker::open();
    if (!speaker) GTEST_SKIP() << "SDL's disk audio driver is not available";
    rate = speaker->sampleRate();
    // Two alternating pitches make each joint a real change of tone.
    for (int i = 0; i < 8; ++i) speaker->play(i % 2 ? 1200 : 1000, 1 * kTick, false);
    speaker->drain(5);
  }
  const Measured m = measure(rate);
  EXPECT_NEAR(m.seconds, 8 * kTick, 0.02 * 8 * kTick);
  EXPECT_LE(longestGap(), 2u) << "silence between tones";
}

TEST(Speaker, WithoutADeviceABeepRingsTheBell) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // Declared before the speaker, whose callback refers to it, so it outlives the speaker.
  int rings = 0;
  auto speaker = openSpeaker([&] { ++rings; });
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(speaker);
  EXPECT_FALSE(speaker->hasDevice());
  speaker->play(800, 4 * kTick, true);
  speaker->play(440, 4 * kTick, false);
  speaker->drain(1);
  EXPECT_EQ(rings, 1) << "only the warning beep rings";
  EXPECT_FALSE(speaker->sounding()) << "a bell never waits behind a silent tone";
}

}  // namespace
}  // namespace estatium
