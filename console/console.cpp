// SPDX-License-Identifier: MIT
#include "console/console.h"

namespace estatium {

// The callbacks capture this, so a copy would call back into the old object. screen_ must stay
// declared after tally_ and log_ and before lines_.
Console::Console(Backend& backend)
    : backend_(backend),
      screen_(tally_, log_),
      tones_(backend),
      lines_(
          screen_, tally_,
          [this] {
            // Shows the last echoed character before blocking. Function keys pass unfiltered
            // because readLine skips extended keys itself.
            flush();
            return backend_.waitKey();
          },
          [this] { beep(); }) {}

void Console::flush() {
  tally_.asked();
  if (screen_.presentTo(backend_)) backend_.panelMayHaveChanged();
}

// --- Keyboard -------------------------------------------------------------------------

Key Console::readKey() {
  tally_.asked();
  flush();
  Key k = backend_.pollKey();
  // F1 to F10 read as no key until enableFunctionKeys; other extended keys pass.
  if (k.isExtended() && !functionKeysOn_ && k.scanCode >= kF1 && k.scanCode <= kF10) return Key::none();
  return k;
}

Key Console::waitKey() {
  tally_.asked();
  for (;;) {
    flush();
    Key k = backend_.waitKey();
    // Unlike readKey, this waits on, so the caller never gets an empty key.
    if (k.isExtended() && !functionKeysOn_ && k.scanCode >= kF1 && k.scanCode <= kF10) continue;
    if (!k.empty()) return k;
  }
}

// --- Speaker and time -----------------------------------------------------------------

void Console::tone(int hz, double ticks) {
  tally_.asked();
  flush();
  tones_.tone(hz, ticks);
}

void Console::beep() {
  tally_.asked();
  flush();
  tones_.beep();
}

void Console::pause(int steps) {
  tally_.asked();
  flush();
  // Zero or negative steps still show the screen but do not sleep; 1200 steps last 1200 * 0.00025
  // = 0.3 s.
  if (steps > 0) backend_.sleep(steps * kPauseStepSeconds);
}

// --- Random numbers, the clock ----------------------------------------------------------

void Console::seedRandom(unsigned seed) {
  tally_.asked();
  backend_.seedRandom(seed);
}

float Console::random() {
  tally_.asked();
  return backend_.random();
}

TimeOfDay Console::timeOfDay() {
  tally_.asked();
  return backend_.timeOfDay();
}

}  // namespace estatium
