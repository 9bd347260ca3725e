// SPDX-License-Identifier: MIT
// What the page adds to the shared keyboard (platform/shared/keys.h, dom_keys.h): a tap
// on the key menu or on a screen that asks for any key, Escape then a digit for the
// function keys a browser keeps, and what the screen asks now, for the page to show
// beside it in large type.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/shared/backend.h"

namespace estatium {

// An entry of the key menu on the screen's last row: "<F3>ROLL" is function key 3 with
// the label "ROLL", from its "<" to its last character (columns from 1).
struct KeyMenuEntry {
  int key = 0;
  std::u32string label;
  int firstCol = 0;
  int lastCol = 0;
};

// The key menu's entries, left to right: each runs from its "<Fn>" to the last character
// before the next one's; one whose key is not F1 to F10 is none.
std::vector<KeyMenuEntry> keyMenuEntries(const Screen& screen);

// The key of the key menu's entry at a cell of the screen (rows and columns from 1): a
// tap on "<F3>ROLL" is F3. Nothing off the menu's entries.
std::optional<Key> keyMenuKeyAt(const Screen& screen, int row, int col);

// The line the game asks on: the cursor's row, or, when the cursor stands at the start
// of a row with no words (a question printed with its line's end), the row above it. text
// runs to its last character that is not blank, short of the first box line or block, and
// on the playing screen (the one with the key menu) within its message area, the left 38
// columns, beside which the holdings stand; caret is the cursor's place in it (characters
// before it), -1 when the cursor is not on that row.
struct AskedLine {
  std::u32string text;
  int caret = -1;
  friend bool operator==(const AskedLine&, const AskedLine&) = default;
};
AskedLine askedLine(const Screen& screen);

// The key a tap on a cell is: the key menu's entry's there; elsewhere, while the line the
// game asks on says "PRESS ANY KEY", a blank, as any key pressed would answer it.
// Nothing otherwise: a stray tap types nothing into an answer.
std::optional<Key> tapKeyAt(const Screen& screen, int row, int col);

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
