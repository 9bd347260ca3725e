// SPDX-License-Identifier: MIT
#include "platform/shared/key_buffer.h"

#include <gtest/gtest.h>

#include "platform/audio/speaker.h"

namespace estatium {
namespace {

TEST(KeyBuffer, KeepsFifteenKeysInOrderAndDropsTheRest) {
  KeyBuffer buffer;
  for (int i = 0; i < 40; ++i) buffer.push(Key::character(static_cast<char>('A' + i)), 0);
  EXPECT_EQ(buffer.size(), KeyBuffer::kCapacity);
  for (std::size_t i = 0; i < KeyBuffer::kCapacity; ++i) {
    const auto key = buffer.pop();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ch, static_cast<char>('A' + i));
  }
  EXPECT_FALSE(buffer.pop());
}

TEST(KeyBuffer, TakesKeysAgainOnceRoomIsMade) {
  // Round and round the ring: a key taken makes room for exactly one more, in order.
  KeyBuffer buffer;
  int pushed = 0;
  for (; pushed < 15; ++pushed) buffer.push(Key::extended(pushed), 0);
  buffer.push(Key::extended(999), 0);  // dropped
  for (int expected = 0; expected < 100; ++expected) {
    const auto key = buffer.pop();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->scanCode, expected);
    buffer.push(Key::extended(pushed++), 0);
  }
  EXPECT_EQ(buffer.size(), KeyBuffer::kCapacity);
}

TEST(KeyBuffer, OneWarningAtATimeForDroppedKeys) {
  KeyBuffer buffer;
  for (std::size_t i = 0; i < KeyBuffer::kCapacity; ++i) EXPECT_FALSE(buffer.push(Key::character('x'), 0));
  // A flood of dropped keys: one warning, then none until it has sounded.
  EXPECT_TRUE(buffer.push(Key::character('x'), 1.0));
  int warnings = 0;
  for (int i = 0; i < 10000; ++i) warnings += buffer.push(Key::character('x'), 1.0 + i * 1e-6);
  EXPECT_EQ(warnings, 0);
  EXPECT_TRUE(buffer.push(Key::character('x'), 1.0 + KeyBuffer::kWarningSeconds));
  // Keys that fit never warn.
  buffer.clear();
  EXPECT_TRUE(buffer.empty());
  EXPECT_FALSE(buffer.push(Key::character('x'), 50.0));
}

// A speaker that counts what it is given and says whether the game's tones still sound.
class CountingSpeaker : public SoundSpeaker {
 public:
  void play(double hz, double, bool beep) override {
    if (hz == KeyBuffer::kWarningHz && beep) ++warnings;
  }
  void drain(double) override {}
  bool hasDevice() const override { return true; }
  bool sounding() const override { return busy; }
  int warnings = 0;
  bool busy = false;
};

TEST(KeyBuffer, AKeyTypedBeyondTheBufferWarnsOnTheSpeakerButNeverOverTheGamesTones) {
  KeyBuffer buffer;
  CountingSpeaker speaker;
  for (int i = 0; i < 20; ++i) buffer.type(Key::character('x'), 0, speaker);
  EXPECT_EQ(buffer.size(), KeyBuffer::kCapacity);
  EXPECT_EQ(speaker.warnings, 1);
  speaker.busy = true;  // the game's own tones are sounding: the warning keeps quiet
  buffer.type(Key::character('x'), 1.0, speaker);
  EXPECT_EQ(speaker.warnings, 1);
}

}  // namespace
}  // namespace estatium
