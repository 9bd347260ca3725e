// SPDX-License-Identifier: MIT
// The sound of the PC speaker: square waves played back to back from a queue of tones.
// The phase runs on across tones, so one tone follows another without a click; the level
// is faded in and out over a millisecond only where sound starts from or falls to silence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace estatium {

class ToneSynth {
 public:
  // level is the peak as a share of full scale.
  explicit ToneSynth(int sampleRate, double level = 0.2);

  // Appends a tone of hz lasting seconds. Lengths are counted in whole samples, with the
  // rounding carried over so that a run of tones keeps its total length.
  void add(double hz, double seconds);
  // Fills out with the next samples; silence (0) when no tone is queued.
  void render(std::int16_t* out, std::size_t count);
  // Nothing queued or sounding.
  bool idle() const { return queue_.empty(); }
  // Samples still to be played.
  std::int64_t pendingSamples() const;
  // Samples rendered since the start, tones and silence alike.
  std::int64_t samplesRendered() const { return rendered_; }
  int sampleRate() const { return rate_; }
  static constexpr double kFadeSeconds = 0.001;

 private:
  struct Tone {
    double step;  // phase advance per sample (hz / rate)
    std::int64_t samples;
  };
  std::deque<Tone> queue_;
  int rate_;
  double amplitude_;
  std::int64_t fadeSamples_;
  double carry_ = 0;         // fraction of a sample owed to the next tone
  std::int64_t played_ = 0;  // samples of the front tone already rendered
  double phase_ = 0;         // 0 <= phase < 1 through one period
  double gain_ = 0;          // 0 in silence, 1 at full level
  std::int64_t rendered_ = 0;
};

}  // namespace estatium
