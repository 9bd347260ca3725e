// SPDX-License-Identifier: MIT
// The keys typed ahead, held as the PC's keyboard held them: fifteen keystrokes, the rest
// dropped. A back end moves every key the terminal or window has ready into it at once,
// so that a paste or a held key never backs up into the system (where it would stand
// between the player and Ctrl-C), and the game takes its keys from here.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "platform/shared/backend.h"

namespace estatium {

class SoundSpeaker;

class KeyBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;
  // The warning tone for a dropped key; no second one starts while one sounds.
  static constexpr double kWarningHz = 800;
  static constexpr double kWarningSeconds = 0.1;

  // Keeps the key, or drops it when the buffer is full. True when a warning tone should
  // start now: a key was dropped and no warning is still sounding at time now.
  bool push(const Key& key, double now);
  // A key typed, as a back end hands it over: kept, or dropped with the warning tone on
  // the speaker, which never sounds over the game's own tones.
  void type(const Key& key, double now, SoundSpeaker& speaker);
  // The oldest key kept, taken out.
  std::optional<Key> pop();
  void clear() { count_ = 0; }
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

 private:
  std::array<Key, kCapacity> keys_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  double warningEnds_ = -1;
};

}  // namespace estatium
