// SPDX-License-Identifier: MIT
// What the page adds to the shared keyboard (platform/shared/keys.h, dom_keys.h): a tap
// on the key menu, and Escape then a digit for the function keys a browser keeps.
#pragma once

#include <optional>
#include <vector>

#include "platform/shared/backend.h"

namespace estatium {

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
