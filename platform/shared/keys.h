// SPDX-License-Identifier: MIT
// The PC keyboard as every back end reads it: the keys a back end knows by name and the
// characters typed, turned into the game's keys. A back end maps its own key names (the
// terminal library's codes, SDL's key symbols, a browser's key names) to NamedKey and
// hands typed text over as it comes; the codes themselves are kept here alone.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/shared/backend.h"

namespace estatium {

// The keys that type no character of their own. F1 to F12 come first and in order.
enum class NamedKey {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  Center,  // the keypad's middle key without Num Lock
  Enter,
  KeypadEnter,
  Backspace,
  Escape,
  Tab,
  Other,  // a key the game has no use for, or a resize
};

// The game's key for a named key: F1 to F10 as the extended keys 59 to 68, F11, F12 and
// the cursor and editing keys as extended keys with the PC's scan codes, Enter (either
// one) as '\r', Backspace as '\b', Escape as 27, Tab as '\t'. Nothing for Other.
std::optional<Key> keyFromNamed(NamedKey key);

// The game's key for a typed character: printable ASCII as itself, Enter as '\r',
// Backspace (8 or 127) as '\b', other control characters as themselves, a character of
// the PC's set beyond ASCII as its byte, and Key::kNotInCharacterSet for any other
// character, which the game refuses with a beep. Nothing for NUL and the C1 controls.
std::optional<Key> keyFromCharacter(char32_t ch);

// The control character a letter typed with Ctrl makes (Ctrl+A is 1, ..., Ctrl+Z is 26),
// as a terminal sends it; nothing for anything but the letters A to Z of either case.
std::optional<Key> keyFromControlLetter(char32_t letter);

// The game's keys for typed text (UTF-8, read as decodeUtf8 reads it): one key a
// character. Control characters are left out: those keys arrive as named keys.
std::vector<Key> keysFromText(std::string_view text);

}  // namespace estatium
