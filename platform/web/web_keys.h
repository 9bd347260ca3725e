// SPDX-License-Identifier: MIT
// The page's key presses, taps and typed text turned into the game's keys, at the edge:
// the same keys the window produces.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace estatium {

// The game's key for a press, by the DOM's name of the key (KeyboardEvent.key): F1 to
// F12 and the cursor keys with the terminal's codes, Enter, Backspace, Escape, Tab, and
// a single character as its byte of the PC's set (Key::kNotInCharacterSet where the set
// lacks it). Nothing for a key the game has no use for (Shift, Dead, Unidentified, ...).
std::optional<Key> keyOfDomKey(std::string_view key);
// The game's keys for text typed through a device's own keyboard (UTF-8): one a
// character; line ends as Enter, control characters left out.
std::vector<Key> keysOfTypedText(std::string_view text);
// The key of the key menu's entry at a cell of the screen (rows and columns from 1): a
// tap on "<F3>ROLL" is F3. Nothing off the menu's entries.
std::optional<Key> keyMenuKeyAt(const Screen& screen, int row, int col);

// Escape then a digit is a function key (1 to 9 are F1 to F9, 0 is F10), for a keyboard
// or a browser that keeps the function keys to itself. An Escape is held back a second
// for its digit, as in the terminal.
class EscapeDigits {
 public:
  static constexpr double kSeconds = 1.0;
  // A key pressed at time now: the keys it hands to the game now, in order.
  std::vector<Key> press(const Key& key, double now);
  // The Escape held, once its second has run out by now.
  std::optional<Key> expire(double now);
  // When the Escape held runs out; nothing when none is held.
  std::optional<double> deadline() const;

 private:
  std::optional<double> since_;
};

}  // namespace estatium
