// SPDX-License-Identifier: MIT
#include "platform/shared/keys.h"

#include "platform/shared/cp437.h"
#include "platform/shared/utf8.h"

namespace estatium {

// Turns named keys, typed characters, Ctrl letters and UTF-8 text into the game's Key values. Text
// is decoded first, stripped of its ASCII controls and passed on a character at a time to the same
// conversion that single characters use. An empty optional means that the input makes no key,
// which callers must check before using the value.
std::optional<Key> keyFromNamed(NamedKey key) {
  switch (key) {
    case NamedKey::F1: return Key::function(1);
    case NamedKey::F2: return Key::function(2);
    case NamedKey::F3: return Key::function(3);
    case NamedKey::F4: return Key::function(4);
    case NamedKey::F5: return Key::function(5);
    case NamedKey::F6: return Key::function(6);
    case NamedKey::F7: return Key::function(7);
    case NamedKey::F8: return Key::function(8);
    case NamedKey::F9: return Key::function(9);
    case NamedKey::F10: return Key::function(10);
    case NamedKey::F11: return Key::extended(133);
    case NamedKey::F12: return Key::extended(134);
    case NamedKey::Up: return Key::extended(72);
    case NamedKey::Down: return Key::extended(80);
    case NamedKey::Left: return Key::extended(75);
    case NamedKey::Right: return Key::extended(77);
    case NamedKey::Home: return Key::extended(71);
    case NamedKey::End: return Key::extended(79);
    case NamedKey::PageUp: return Key::extended(73);
    case NamedKey::PageDown: return Key::extended(81);
    case NamedKey::Insert: return Key::extended(82);
    case NamedKey::Delete: return Key::extended(83);
    case NamedKey::Center: return Key::extended(76);
    case NamedKey::Enter:
    case NamedKey::KeypadEnter: return Key::character('\r');
    case NamedKey::Backspace: return Key::character('\b');
    case NamedKey::Escape: return Key::character(27);
    case NamedKey::Tab: return Key::character('\t');
    case NamedKey::Other: break;
  }
  return std::nullopt;
}

std::optional<Key> keyFromCharacter(char32_t ch) {
  if (ch == '\r' || ch == '\n') return Key::character('\r');
  if (ch == 8 || ch == 127) return Key::character('\b');
  // These are code points, not bytes of the PC's set: é arrives as U+00E9 and leaves as byte 0x82,
  // so refusing 0x80 to 0x9F here loses no letter.
  if (ch == 0 || (ch >= 0x80 && ch < 0xA0)) return std::nullopt;
  if (const auto byte = unicodeToCp437(ch)) return Key::character(static_cast<char>(*byte));
  return Key::character(Key::kNotInCharacterSet);
}

std::optional<Key> keyFromControlLetter(char32_t letter) {
  // 'c' gives 99 - 97 + 1 = 3.
  if (letter >= U'a' && letter <= U'z') return Key::character(static_cast<char>(letter - U'a' + 1));
  if (letter >= U'A' && letter <= U'Z') return Key::character(static_cast<char>(letter - U'A' + 1));
  return std::nullopt;
}

std::vector<Key> keysFromText(std::string_view text) {
  std::vector<Key> keys;
  for (const char32_t ch : decodeUtf8(text)) {
    // Without this test a line feed in the text would become Enter, and a 127 Backspace.
    if (ch < 0x20 || ch == 0x7F) continue;
    // C1 controls pass the test above and are dropped here.
    if (const auto key = keyFromCharacter(ch)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace estatium
