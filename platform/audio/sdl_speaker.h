// SPDX-License-Identifier: MIT
// Square-wave tones through an SDL2 audio device, queued in our own tone queue and
// rendered by the device's callback.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "platform/audio/speaker.h"
#include "platform/audio/tone_synth.h"

namespace estatium {

struct SdlAudioLibrary;

class SdlSpeaker : public SoundSpeaker {
 public:
  // The device, or nullptr when the audio subsystem or no device can be opened. bell
  // rings for a beep should the device vanish later.
  static std::unique_ptr<SdlSpeaker> open(std::function<void()> bell = {});
  ~SdlSpeaker() override;

  void play(double hz, double seconds, bool beep) override;
  void drain(double maxSeconds) override;
  bool hasDevice() const override { return true; }
  double restIn() const override;
  bool sounding() const override;
  void rest() override;
  // Silence after which the device is closed.
  static constexpr double kRestAfterSeconds = 1.0;

  int sampleRate() const { return rate_; }
  int bufferSamples() const { return bufferSamples_; }
  // Seconds from the last play() into silence until the device took its first samples.
  double lastStartDelay() const { return lastStartDelay_.load(); }

 private:
  SdlSpeaker() = default;
  bool openDevice();
  static void callback(void* self, unsigned char* stream, int len);

  const SdlAudioLibrary* sdl_ = nullptr;
  unsigned device_ = 0;
  int rate_ = 44100;
  int bufferSamples_ = 256;
  ToneSynth synth_{44100};  // shared with the audio thread under the device lock
  std::function<void()> bell_;
  double silentFrom_ = 0;  // when what is queued has sounded (steady clock seconds)
  double queuedAt_ = 0;
  bool awaitingStart_ = false;
  std::atomic<double> lastStartDelay_{0};
};

}  // namespace estatium
