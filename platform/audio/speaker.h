// SPDX-License-Identifier: MIT
// The speaker of the terminal back end: square waves through the sound device (SDL2
// audio only), or, where there is no sound device, silence with the terminal bell for
// the warning beep.
#pragma once

#include <functional>
#include <memory>

#include "platform/shared/backend.h"

namespace estatium {

class SoundSpeaker : public Speaker {
 public:
  // Waits, at most maxSeconds, until everything queued has sounded.
  virtual void drain(double maxSeconds) = 0;
  // False when there is no sound device and tones are silent.
  virtual bool hasDevice() const = 0;
  // A device left open keeps a thread waking for every buffer, silence or not, so a
  // speaker closes it once it has been silent a while and opens it again for the next
  // tone. restIn() is how many seconds from now rest() should be called (negative: no
  // need); rest() closes the device if it has been silent long enough.
  virtual double restIn() const { return -1; }
  virtual void rest() {}
  // True while tones handed over earlier are still sounding (never without a device).
  virtual bool sounding() const { return false; }
};

// Opens the default sound device. Where none can be opened the speaker is silent and a
// beep calls bell instead. Never fails.
std::unique_ptr<SoundSpeaker> openSpeaker(std::function<void()> bell);
// A speaker that sounds nothing and rings no bell, for a player who asked for silence;
// the console keeps the tones' timing all the same. No sound device is opened.
std::unique_ptr<SoundSpeaker> mutedSpeaker();
// The same, opened only when first asked for a tone, whether there is a device, or when
// to rest (which a back end asks as it starts to wait, its screen shown): until then
// nothing of the sound libraries is loaded, so the first screen is drawn sooner.
std::unique_ptr<SoundSpeaker> openSpeakerLater(std::function<void()> bell);

}  // namespace estatium
