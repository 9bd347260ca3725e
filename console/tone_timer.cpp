// SPDX-License-Identifier: MIT
#include "console/tone_timer.h"

#include <algorithm>
#include <cmath>

namespace estatium {

void ToneTimer::sound(double hz, double seconds, bool isBeep) {
  if (!background_) {
    // Foreground: wait for the tone before to end, start this one, return while it sounds.
    const double wait = toneEndsAt_ - backend_.now();
    if (wait > 0) backend_.sleep(wait);
    backend_.speaker().play(hz, seconds, isBeep);
    toneEndsAt_ = backend_.now() + seconds;
    return;
  }
  // Background: queue it; wait only while the queue is full.
  double now = backend_.now();
  while (!queuedEnds_.empty() && queuedEnds_.front() <= now) queuedEnds_.pop_front();
  if (queuedEnds_.size() >= kToneQueueSize) {
    backend_.sleep(queuedEnds_.front() - now);
    now = backend_.now();
    while (!queuedEnds_.empty() && queuedEnds_.front() <= now) queuedEnds_.pop_front();
  }
  const double startsAt = queuedEnds_.empty() ? std::max(now, toneEndsAt_) : queuedEnds_.back();
  queuedEnds_.push_back(startsAt + seconds);
  backend_.speaker().play(hz, seconds, isBeep);
}

void ToneTimer::tone(int hz, double ticks) {
  hz = std::clamp(hz, 37, 32767);
  // Durations count in steps of 1/32 of a tick.
  const double steps = std::max(1.0, std::round(std::max(ticks, 0.0) * 32.0));
  sound(hz, steps / 32.0 * kTickSeconds, false);
}

void ToneTimer::beep() { sound(800, 4 * kTickSeconds, true); }

}  // namespace estatium
