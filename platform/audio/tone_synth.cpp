// SPDX-License-Identifier: MIT
#include "platform/audio/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace estatium {

namespace {

// The integral of a square wave of period 1 (+1 on the first half, -1 on the second)
// from 0 to x; every whole period adds nothing.
double squareIntegral(double x) {
  const double f = x - std::floor(x);
  return f < 0.5 ? f : 1.0 - f;
}

}  // namespace

ToneSynth::ToneSynth(int sampleRate, double level)
    : rate_(sampleRate > 0 ? sampleRate : 44100),
      amplitude_(std::clamp(level, 0.0, 1.0) * 32767.0),
      fadeSamples_(std::max<std::int64_t>(1, std::llround(kFadeSeconds * rate_))) {}

void ToneSynth::add(double hz, double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  const double exact = seconds * rate_ + carry_;
  const double whole = std::floor(exact + 0.5);
  carry_ = exact - whole;
  if (whole < 1) return;
  const double step = std::isfinite(hz) && hz > 0 ? hz / rate_ : 0.0;
  queue_.push_back({step, static_cast<std::int64_t>(whole)});
}

std::int64_t ToneSynth::pendingSamples() const {
  std::int64_t n = 0;
  for (const Tone& t : queue_) n += t.samples;
  return n - played_;
}

void ToneSynth::render(std::int16_t* out, std::size_t count) {
  const double fadeStep = 1.0 / static_cast<double>(fadeSamples_);
  for (std::size_t i = 0; i < count; ++i) {
    ++rendered_;
    if (queue_.empty()) {
      out[i] = 0;
      gain_ = 0;
      continue;
    }
    const Tone& t = queue_.front();
    const std::int64_t left = t.samples - played_;
    // Rise from silence; fall only when no tone follows this one.
    gain_ = std::min(1.0, gain_ + fadeStep);
    if (queue_.size() == 1 && left <= fadeSamples_) {
      gain_ = std::min(gain_, static_cast<double>(left - 1) * fadeStep);
    }
    // The mean of the wave over this sample keeps high tones from turning to noise.
    double value = 0;
    if (t.step > 0) {
      value = t.step >= 1.0 ? 0.0 : (squareIntegral(phase_ + t.step) - squareIntegral(phase_)) / t.step;
      phase_ += t.step;
      phase_ -= std::floor(phase_);
    }
    out[i] = static_cast<std::int16_t>(std::lround(value * gain_ * amplitude_));
    if (++played_ >= t.samples) {
      queue_.pop_front();
      played_ = 0;
    }
  }
}

}  // namespace estatium
