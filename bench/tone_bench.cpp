// SPDX-License-Identifier: MIT
// Plays tones through SDL's disk audio driver (the real audio path, written to a file)
// and reports how long each came out against the ticks asked, and how soon after being
// handed over each began. Usage: bench_tone [output.raw]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sdl_speaker.h"

namespace {

constexpr double kTick = 1.0 / 18.2;

std::vector<std::int16_t> readSamples(const std::string& path) {
  std::vector<std::int16_t> s;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::int16_t buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, sizeof buf[0], 4096, f)) > 0) s.insert(s.end(), buf, buf + n);
    std::fclose(f);
  }
  return s;
}

// The runs of sound in the file, as (first sample, length), split at gaps of 20 ms.
std::vector<std::pair<std::size_t, std::size_t>> soundRuns(const std::vector<std::int16_t>& s, int rate) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  const std::size_t gap = static_cast<std::size_t>(rate / 50);
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == 0) ++i;
    if (i >= s.size()) break;
    const std::size_t start = i;
    std::size_t lastSound = i;
    while (i < s.size() && i - lastSound < gap) {
      if (s[i] != 0) lastSound = i;
      ++i;
    }
    runs.push_back({start, lastSound + 1 - start});
  }
  return runs;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "/tmp/estatium-bench-tone.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);

  const double ticks[] = {0.5, 1, 2, 4, 8, 18.2};
  std::vector<double> delays;
  int rate = 44100;
  int buffer = 0;
  {
    auto speaker = estatium::SdlSpeaker::open();
    if (!speaker) {
      std::fprintf(stderr, "bench_tone: SDL's disk audio driver cannot be opened\n");
      return 1;
    }
    rate = speaker->sampleRate();
    buffer = speaker->bufferSamples();
    for (double t : ticks) {
      speaker->play(1000, t * kTick, false);
      speaker->drain(5);
      delays.push_back(speaker->lastStartDelay());
      std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a gap of silence between tones
    }
    // After a rest the device is closed; the next tone opens it again.
    std::this_thread::sleep_for(std::chrono::duration<double>(estatium::SdlSpeaker::kRestAfterSeconds + 0.1));
    speaker->rest();
    speaker->play(1000, 4 * kTick, false);
    speaker->drain(5);
    std::printf("a tone after the device rested: started %.2f ms after play() (device reopened)\n",
                1000 * (speaker->lastStartDelay() + static_cast<double>(buffer) / rate));
  }

  const auto samples = readSamples(path);
  const auto runs = soundRuns(samples, rate);
  std::printf("device: %d Hz, %d-sample buffer (%.1f ms)\n", rate, buffer, 1000.0 * buffer / rate);
  std::printf("%8s %10s %10s %8s %14s\n", "ticks", "asked ms", "heard ms", "error", "start delay ms");
  bool ok = runs.size() >= std::size(ticks);
  for (std::size_t i = 0; i < std::size(ticks) && i < runs.size(); ++i) {
    const double asked = ticks[i] * kTick;
    const double heard = static_cast<double>(runs[i].second) / rate;
    const double error = (heard - asked) / asked;
    // The start delay counts from play() to the device taking the tone, plus one buffer
    // that the device plays out before the tone is heard.
    const double delay = delays[i] + static_cast<double>(buffer) / rate;
    std::printf("%8.1f %10.2f %10.2f %7.2f%% %14.2f\n", ticks[i], 1000 * asked, 1000 * heard, 100 * error,
                1000 * delay);
    ok = ok && std::fabs(error) <= 0.02 && delay <= 0.010;
  }
  if (runs.size() < std::size(ticks)) std::printf("expected %zu tones, found %zu\n", std::size(ticks), runs.size());
  std::printf("%s\n", ok ? "within 2 % of the ticks, every tone started within 10 ms" : "OUT OF BOUNDS");
  ::unlink(path.c_str());
  return ok ? 0 : 1;
}
