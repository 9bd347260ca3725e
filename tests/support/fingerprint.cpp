// SPDX-License-Identifier: MIT
#include "tests/support/fingerprint.h"

#include <cmath>

namespace estatium::wholegame {

namespace {
// Folds each changed screen, each tone and each file into one running hash, as a letter for the
// kind of record followed by its data in 64-bit words. A FingerprintScope puts its fingerprint
// into the pointer below and restores the earlier one when it ends, so scopes have to nest. A
// watched back end reads the pointer once, when it is constructed.
Fingerprint* active = nullptr;

// Virtual times and lengths in whole microseconds, so that the sum of the same pauses taken
// in another order of additions still gives the same number.
std::uint64_t micros(double seconds) { return static_cast<std::uint64_t>(std::llround(seconds * 1e6)); }
}  // namespace

void Fingerprint::mix(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) mix(p[i]);
}

void Fingerprint::screen(const Screen& s) {
  // Without haveLast_, a first screen equal to a default Screen would go uncounted.
  if (haveLast_ && s.cells == last_.cells && s.cursorRow == last_.cursorRow && s.cursorCol == last_.cursorCol) return;
  last_ = s;
  haveLast_ = true;
  ++screens_;
  mix('S');
  for (const auto& row : s.cells) {
    for (const Cell& c : row) {
      const std::uint64_t packed = static_cast<std::uint64_t>(c.ch) << 16 | static_cast<std::uint64_t>(c.fg) << 8 |
                                   static_cast<std::uint64_t>(c.bg) << 1 | (c.blink ? 1u : 0u);
      mix(packed);
    }
  }
  mix(static_cast<std::uint64_t>(s.cursorRow) << 8 | static_cast<std::uint64_t>(s.cursorCol));
}

void Fingerprint::tone(double start, double hz, double seconds, bool beep) {
  ++tones_;
  mix('T');
  mix(micros(start));
  mix(micros(hz));
  mix(micros(seconds));
  mix(beep ? 1u : 0u);
}

void Fingerprint::file(const std::string& name, const std::string& bytes) {
  ++files_;
  mix('F');
  // The lengths go in ahead of the bytes, so "AB" with "C" and "A" with "BC" give different words.
  mix(name.size());
  mix(name.data(), name.size());
  mix(bytes.size());
  mix(bytes.data(), bytes.size());
}

FingerprintScope::FingerprintScope(Fingerprint& f) : previous_(active) { active = &f; }
FingerprintScope::~FingerprintScope() { active = previous_; }

Fingerprint* activeFingerprint() { return active; }

}  // namespace estatium::wholegame
