// SPDX-License-Identifier: MIT
#include "platform/terminal/curses_keys.h"

#include <curses.h>

namespace estatium {

// Translates between curses key codes and NamedKey, by arithmetic for F1 to F12 and by a switch
// for the rest. The two directions are not exact inverses: keypad corners share a name with the
// editing keys, so KEY_A1 becomes Home, and Home goes back as KEY_HOME.
NamedKey namedKeyOf(int code) {
  // Needs F1 to F12 to be the NamedKey values 0 to 11 in order: KEY_F(3) gives 2, which is F3.
  // Higher function keys fall through to Other.
  if (code >= KEY_F(1) && code <= KEY_F(12)) return static_cast<NamedKey>(code - KEY_F(1));
  switch (code) {
    case KEY_UP: return NamedKey::Up;
    case KEY_DOWN: return NamedKey::Down;
    case KEY_LEFT: return NamedKey::Left;
    case KEY_RIGHT: return NamedKey::Right;
    case KEY_HOME:
    case KEY_A1: return NamedKey::Home;
    case KEY_END:
    case KEY_C1: return NamedKey::End;
    case KEY_PPAGE:
    case KEY_A3: return NamedKey::PageUp;
    case KEY_NPAGE:
    case KEY_C3: return NamedKey::PageDown;
    case KEY_IC: return NamedKey::Insert;
    case KEY_DC: return NamedKey::Delete;
    case KEY_B2: return NamedKey::Center;
    case KEY_ENTER: return NamedKey::Enter;
    case KEY_BACKSPACE: return NamedKey::Backspace;
    default: return NamedKey::Other;
  }
}

int cursesCodeOf(NamedKey key) {
  const int k = static_cast<int>(key);
  // The same numbering backwards: F3 is 2 and gives KEY_F(3).
  if (k <= static_cast<int>(NamedKey::F12)) return KEY_F(k + 1);
  switch (key) {
    case NamedKey::Up: return KEY_UP;
    case NamedKey::Down: return KEY_DOWN;
    case NamedKey::Left: return KEY_LEFT;
    case NamedKey::Right: return KEY_RIGHT;
    case NamedKey::Home: return KEY_HOME;
    case NamedKey::End: return KEY_END;
    case NamedKey::PageUp: return KEY_PPAGE;
    case NamedKey::PageDown: return KEY_NPAGE;
    case NamedKey::Insert: return KEY_IC;
    case NamedKey::Delete: return KEY_DC;
    case NamedKey::Center: return KEY_B2;
    case NamedKey::Enter: return KEY_ENTER;
    case NamedKey::Backspace: return KEY_BACKSPACE;
    // Other ends here; 0 is no curses key code, so it can't be mistaken for one.
    default: return 0;
  }
}

}  // namespace estatium
