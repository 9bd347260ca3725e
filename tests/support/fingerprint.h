// SPDX-License-Identifier: MIT
// A fingerprint of everything a player is shown or given during whole games: every screen
// presented (a present that shows the same screen again is not counted, since nobody can
// see it), every tone with its virtual start time, and every file written. Two builds that
// play the same seeds to the same fingerprints showed the players the same thing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/shared/backend.h"

namespace estatium::wholegame {

class Fingerprint {
 public:
  void screen(const Screen& s);
  void tone(double start, double hz, double seconds, bool beep);
  void file(const std::string& name, const std::string& bytes);

  std::uint64_t value() const { return hash_; }
  std::uint64_t screens() const { return screens_; }
  std::uint64_t tones() const { return tones_; }
  std::uint64_t files() const { return files_; }

 private:
  void mix(const void* data, std::size_t size);
  // One word into the hash: a multiply and a fold, so that order and every bit count.
  void mix(std::uint64_t v) {
    hash_ = (hash_ ^ v) * 0x9e3779b97f4a7c15ull;
    hash_ ^= hash_ >> 29;
  }

  std::uint64_t hash_ = 0xcbf29ce484222325ull;
  Screen last_;
  bool haveLast_ = false;
  std::uint64_t screens_ = 0;
  std::uint64_t tones_ = 0;
  std::uint64_t files_ = 0;
};

// While a fingerprint is being taken, every whole game's back end created in the meantime
// feeds it (a fuzzed game that resumes its saved board plays a second game).
class FingerprintScope {
 public:
  explicit FingerprintScope(Fingerprint& f);
  ~FingerprintScope();
  FingerprintScope(const FingerprintScope&) = delete;
  FingerprintScope& operator=(const FingerprintScope&) = delete;

 private:
  Fingerprint* previous_;
};

// The fingerprint being taken, or nullptr.
Fingerprint* activeFingerprint();

}  // namespace estatium::wholegame
