// SPDX-License-Identifier: MIT
#include "platform/audio/speaker.h"

#include "platform/audio/sdl_speaker.h"

#include <utility>

namespace estatium {

namespace {

// No sound device (a remote session, a machine without sound): tones pass in silence,
// their timing kept by the console, and the warning beep rings the terminal bell.
// Given no bell, it is wholly silent.
class BellSpeaker : public SoundSpeaker {
 public:
  explicit BellSpeaker(std::function<void()> bell) : bell_(std::move(bell)) {}
  void play(double /*hz*/, double /*seconds*/, bool beep) override {
    if (beep && bell_) bell_();
  }
  void drain(double /*maxSeconds*/) override {}
  bool hasDevice() const override { return false; }

 private:
  std::function<void()> bell_;
};

// Opens the speaker at the first wait of the program (the first screen is then shown), or
// at the first tone or question about the device should one come sooner; before that
// there is nothing queued to drain.
class LaterSpeaker : public SoundSpeaker {
 public:
  explicit LaterSpeaker(std::function<void()> bell) : bell_(std::move(bell)) {}
  void play(double hz, double seconds, bool beep) override { opened().play(hz, seconds, beep); }
  void drain(double maxSeconds) override {
    if (speaker_) speaker_->drain(maxSeconds);
  }
  bool hasDevice() const override { return opened().hasDevice(); }
  double restIn() const override { return opened().restIn(); }
  void rest() override {
    if (speaker_) speaker_->rest();
  }

 private:
  SoundSpeaker& opened() const {
    if (!speaker_) speaker_ = openSpeaker(bell_);
    return *speaker_;
  }

  std::function<void()> bell_;
  mutable std::unique_ptr<SoundSpeaker> speaker_;
};

}  // namespace

std::unique_ptr<SoundSpeaker> openSpeakerLater(std::function<void()> bell) {
  return std::make_unique<LaterSpeaker>(std::move(bell));
}

std::unique_ptr<SoundSpeaker> openSpeaker(std::function<void()> bell) {
  if (auto sdl = SdlSpeaker::open(bell)) return sdl;
  return std::make_unique<BellSpeaker>(std::move(bell));
}

std::unique_ptr<SoundSpeaker> mutedSpeaker() { return std::make_unique<BellSpeaker>(nullptr); }

}  // namespace estatium
