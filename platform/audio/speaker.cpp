#include "platform/audio/speaker.h"

#include "platform/audio/sdl_speaker.h"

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

}  // namespace

std::unique_ptr<SoundSpeaker> openSpeaker(std::function<void()> bell) {
  if (auto sdl = SdlSpeaker::open(bell)) return sdl;
  return std::make_unique<BellSpeaker>(std::move(bell));
}

std::unique_ptr<SoundSpeaker> mutedSpeaker() { return std::make_unique<BellSpeaker>(nullptr); }

}  // namespace estatium
