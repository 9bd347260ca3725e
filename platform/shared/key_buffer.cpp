// SPDX-License-Identifier: MIT
#include "platform/shared/key_buffer.h"

#include "platform/audio/speaker.h"

namespace estatium {

// Queues keys in a ring: push writes at first_ + count_ modulo 15 and pop moves first_ on, so with
// first_ 13 and count_ 4 the next key lands in slot 2.
bool KeyBuffer::push(const Key& key, double now) {
  if (count_ < kCapacity) {
    keys_[(first_ + count_) % kCapacity] = key;
    ++count_;
    return false;
  }
  if (now < warningEnds_) return false;
  warningEnds_ = now + kWarningSeconds;
  return true;
}

void KeyBuffer::type(const Key& key, double now, SoundSpeaker& speaker) {
  // push must stand first, or a key typed during a tone would be lost.
  if (push(key, now) && !speaker.sounding()) speaker.play(kWarningHz, kWarningSeconds, true);
}

std::optional<Key> KeyBuffer::pop() {
  if (count_ == 0) return std::nullopt;
  const Key key = keys_[first_];
  first_ = (first_ + 1) % kCapacity;
  --count_;
  return key;
}

}  // namespace estatium
