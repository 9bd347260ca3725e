// SPDX-License-Identifier: MIT
#include "platform/audio/sdl_speaker.h"

#include "platform/audio/sdl_library.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace estatium {

namespace {

constexpr int kRate = 44100;
// 128 samples are 3 ms: a tone handed over starts within two of them.
constexpr int kBufferSamples = 128;

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Sound libraries print their complaints (no card, no server) on standard error, which
// is the game's screen; they are sent nowhere while the device is opened.
class QuietStderr {
 public:
  QuietStderr() {
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// The audio thread starts with every signal blocked, so that Ctrl-C, resizes and the
// rest always reach the thread that acts on them.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &saved_);
  }
  ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

// Audio off; SDL itself only when nothing else of it is in use (a window back end may
// still hold its video).
void closeAudio(const SdlAudioLibrary& sdl) {
  sdl.quitSubSystem(SDL_INIT_AUDIO);
  if (sdl.wasInit(SDL_INIT_EVERYTHING) == 0) sdl.quit();
}

}  // namespace

std::unique_ptr<SdlSpeaker> SdlSpeaker::open(std::function<void()> bell) {
  const SdlAudioLibrary* sdl = SdlAudioLibrary::get();
  if (sdl == nullptr) return nullptr;
  sdl->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  {
    QuietStderr quiet;
    if (sdl->initSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  }
  std::unique_ptr<SdlSpeaker> s(new SdlSpeaker());
  s->sdl_ = sdl;
  s->bell_ = std::move(bell);
  if (!s->openDevice()) {
    closeAudio(*sdl);
    return nullptr;
  }
  return s;
}

bool SdlSpeaker::openDevice() {
  QuietStderr quiet;
  SignalsBlocked blocked;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &SdlSpeaker::callback;
  want.userdata = this;
  SDL_AudioSpec have;
  // A device opens paused: the callback runs only once the speaker is ready for it.
  const SDL_AudioDeviceID dev = sdl_->openAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev == 0) return false;
  device_ = dev;
  rate_ = have.freq;
  bufferSamples_ = have.samples;
  synth_ = ToneSynth(have.freq);
  sdl_->pauseAudioDevice(dev, 0);
  return true;
}

SdlSpeaker::~SdlSpeaker() {
  if (device_ != 0) sdl_->closeAudioDevice(device_);
  closeAudio(*sdl_);
}

void SdlSpeaker::play(double hz, double seconds, bool beep) {
  const double now = steadySeconds();
  if (device_ == 0 && !openDevice()) {
    // The device has gone since the start: the beep still rings.
    if (beep && bell_) bell_();
    return;
  }
  sdl_->lockAudioDevice(device_);
  if (synth_.idle()) {
    queuedAt_ = now;
    awaitingStart_ = true;
  }
  synth_.add(hz, seconds);
  sdl_->unlockAudioDevice(device_);
  silentFrom_ = std::max(silentFrom_, steadySeconds()) + std::max(seconds, 0.0);
}

double SdlSpeaker::restIn() const {
  if (device_ == 0) return -1;
  return std::max(0.0, silentFrom_ + kRestAfterSeconds - steadySeconds());
}

bool SdlSpeaker::sounding() const { return device_ != 0 && steadySeconds() < silentFrom_; }

void SdlSpeaker::rest() {
  if (device_ == 0 || steadySeconds() < silentFrom_ + kRestAfterSeconds) return;
  sdl_->lockAudioDevice(device_);
  const bool idle = synth_.idle();
  sdl_->unlockAudioDevice(device_);
  if (!idle) return;
  sdl_->closeAudioDevice(device_);
  device_ = 0;
}

void SdlSpeaker::drain(double maxSeconds) {
  if (device_ == 0) return;
  const double until = steadySeconds() + maxSeconds;
  for (;;) {
    sdl_->lockAudioDevice(device_);
    const bool idle = synth_.idle();
    sdl_->unlockAudioDevice(device_);
    if (idle || steadySeconds() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The last buffer handed to the device still has to come out.
  std::this_thread::sleep_for(std::chrono::duration<double>(2.0 * bufferSamples_ / rate_));
}

void SdlSpeaker::callback(void* self, unsigned char* stream, int len) {
  auto* s = static_cast<SdlSpeaker*>(self);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const std::size_t count = static_cast<std::size_t>(len) / sizeof(std::int16_t);
  if (s == nullptr) {
    for (std::size_t i = 0; i < count; ++i) out[i] = 0;
    return;
  }
  if (s->awaitingStart_ && !s->synth_.idle()) {
    s->awaitingStart_ = false;
    s->lastStartDelay_ = steadySeconds() - s->queuedAt_;
  }
  s->synth_.render(out, count);
}

}  // namespace estatium
