// SPDX-License-Identifier: MIT
// When the speaker's tones sound: in the foreground each tone waits for the one before to
// end and the game goes on while it sounds; once background sound is on, tones queue up
// (kToneQueueSize of them) and the game waits only while the queue is full.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/shared/backend.h"

namespace estatium {

// One clock tick of the speaker.
inline constexpr double kTickSeconds = 1.0 / 18.2;
// The background tone queue holds this many tones.
inline constexpr std::size_t kToneQueueSize = 256;

class ToneTimer {
 public:
  explicit ToneTimer(Backend& backend) : backend_(backend) {}

  // A tone of hz (37 to 32767) for ticks clock ticks, counted in steps of 1/32 of a tick.
  void tone(int hz, double ticks);
  // The warning tone.
  void beep();
  void backgroundSound() { background_ = true; }
  bool inBackgroundMode() const { return background_; }

 private:
  void sound(double hz, double seconds, bool isBeep);

  Backend& backend_;
  bool background_ = false;
  double toneEndsAt_ = 0;          // when the last foreground tone ends
  std::deque<double> queuedEnds_;  // end times of the tones in the background queue
};

}  // namespace estatium
