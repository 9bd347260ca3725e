// SPDX-License-Identifier: MIT
// A browser's keydown names as the game's keys.
#include "platform/web/dom_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace estatium {
namespace {

// Checks two translations of a browser's keydown, each through a table of cases: first the key
// name and code to a NamedKey, then the same pair with the Ctrl and Alt states to the Key a game
// receives. An empty optional means the keydown yields no key. The first test compares the
// optionals directly; the second passes both sides through describe, so that a mismatch is
// reported in words. The tests share no state and can run in any order.
TEST(DomKeys, TheBrowsersKeyNamesAreTheSharedNamedKeys) {
  struct Case {
    const char* key;
    // Tells apart keys that report one name: "Enter" is KeypadEnter at NumpadEnter but Enter at
    // Enter. A code does not rescue an unknown name: "enter" at Enter still gives nothing.
    const char* code;
    // Empty for typed characters too: "a" has no named key here, though the second test expects it
    // to arrive as a character.
    std::optional<NamedKey> named;
  };
  const Case cases[] = {
      {"F1", "F1", NamedKey::F1},
      {"F2", "F2", NamedKey::F2},
      {"F3", "F3", NamedKey::F3},
      {"F4", "F4", NamedKey::F4},
      {"F5", "F5", NamedKey::F5},
      {"F6", "F6", NamedKey::F6},
      {"F7", "F7", NamedKey::F7},
      {"F8", "F8", NamedKey::F8},
      {"F9", "F9", NamedKey::F9},
      {"F10", "F10", NamedKey::F10},
      {"F11", "F11", NamedKey::F11},
      {"F12", "F12", NamedKey::F12},
      {"Enter", "Enter", NamedKey::Enter},
      {"Enter", "NumpadEnter", NamedKey::KeypadEnter},
      {"Backspace", "Backspace", NamedKey::Backspace},
      {"Escape", "Escape", NamedKey::Escape},
      {"Tab", "Tab", NamedKey::Tab},
      {"ArrowUp", "ArrowUp", NamedKey::Up},
      {"ArrowDown", "ArrowDown", NamedKey::Down},
      {"ArrowLeft", "ArrowLeft", NamedKey::Left},
      {"ArrowRight", "ArrowRight", NamedKey::Right},
      {"Home", "Home", NamedKey::Home},
      {"End", "End", NamedKey::End},
      {"PageUp", "PageUp", NamedKey::PageUp},
      {"PageDown", "PageDown", NamedKey::PageDown},
      {"Insert", "Insert", NamedKey::Insert},
      {"Delete", "Delete", NamedKey::Delete},
      // The keypad without Num Lock: its keys by meaning, its middle key as Clear.
      {"Home", "Numpad7", NamedKey::Home},
      {"ArrowUp", "Numpad8", NamedKey::Up},
      {"Clear", "Numpad5", NamedKey::Center},
      {"Delete", "NumpadDecimal", NamedKey::Delete},
      // The names older browsers give.
      {"Esc", "", NamedKey::Escape},
      {"Up", "", NamedKey::Up},
      {"Down", "", NamedKey::Down},
      {"Left", "", NamedKey::Left},
      {"Right", "", NamedKey::Right},
      {"Del", "", NamedKey::Delete},
      // Keys that type a character, and keys of no use to the game.
      {"a", "KeyA", std::nullopt},
      {"5", "Numpad5", std::nullopt},
      {"Shift", "ShiftLeft", std::nullopt},
      {"Control", "ControlLeft", std::nullopt},
      {"CapsLock", "CapsLock", std::nullopt},
      {"F13", "F13", std::nullopt},
      {"Dead", "BracketLeft", std::nullopt},
      {"Unidentified", "", std::nullopt},
      {"enter", "Enter", std::nullopt},
      {"F", "KeyF", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(namedKeyFromDomKey(c.key, c.code), c.named) << c.key << " at " << c.code;
  }
  // With nothing to tell the two Enter keys apart, the main one is the result.
  EXPECT_EQ(namedKeyFromDomKey("Enter"), NamedKey::Enter);  // without a code
}

// The empty case must come first, since the other branches dereference k. Only the field that
// matters for the kind is shown, so the scan code of a character is not compared.
std::string describe(const std::optional<Key>& k) {
  if (!k) return "nothing";
  if (k->isExtended()) return "extended " + std::to_string(k->scanCode);
  // Where char is signed, '\x82' would print as -126 without the cast; with it the text is
  // "character 130".
  return "character " + std::to_string(static_cast<unsigned char>(k->ch));
}

TEST(DomKeys, AKeydownIsTheKeyTheWindowWouldDeliver) {
  // Still a key, unlike std::nullopt: the euro sign is expected to deliver this mark, while a dead
  // key delivers nothing.
  const std::optional<Key> notInSet = Key::character(Key::kNotInCharacterSet);
  struct Case {
    const char* key;
    const char* code;
    // Ctrl without Alt turns a letter of either case into its place in the alphabet: "c" gives 3
    // and "A" gives 1.
    bool ctrl;
    // Alt alone changes nothing: "a" stays 'a'.
    bool alt;
    // Empty also for "a\xcc\x81", which looks like one letter but is two code points, and for
    // "\xc3", a UTF-8 sequence cut short.
    std::optional<Key> expected;
  };
  const Case cases[] = {
      {"F3", "F3", false, false, Key::function(3)},
      {"F10", "F10", false, false, Key::function(10)},
      {"F11", "F11", false, false, Key::extended(133)},
      {"ArrowDown", "ArrowDown", false, false, Key::extended(80)},
      {"Clear", "Numpad5", false, false, Key::extended(76)},
      {"Enter", "NumpadEnter", false, false, Key::character('\r')},
      {"Backspace", "Backspace", false, false, Key::character('\b')},
      {"Escape", "Escape", false, false, Key::character(27)},
      {"Tab", "Tab", false, false, Key::character('\t')},
      // Typed characters: the PC's byte, or the mark of one the set lacks.
      {"y", "KeyY", false, false, Key::character('y')},
      {"Y", "KeyY", false, false, Key::character('Y')},
      {" ", "Space", false, false, Key::character(' ')},
      {"\xc3\xa9", "Digit2", false, false, Key::character('\x82')},
      {"\xe2\x82\xac", "KeyE", true, true, notInSet},  // AltGr reports Ctrl and Alt
      {"\xf0\x9f\x98\x80", "", false, false, notInSet},
      {"@", "KeyQ", true, true, Key::character('@')},
      // Ctrl with a letter is its control character; with anything else, what it types.
      {"c", "KeyC", true, false, Key::character(3)},
      {"A", "KeyA", true, false, Key::character(1)},
      {"1", "Digit1", true, false, Key::character('1')},
      {"a", "KeyA", false, true, Key::character('a')},
      // Nothing for keys of no use, several characters and malformed names.
      {"Shift", "ShiftLeft", false, false, std::nullopt},
      {"Dead", "Quote", false, false, std::nullopt},
      {"a\xcc\x81", "KeyA", false, false, std::nullopt},
      {"ab", "", false, false, std::nullopt},
      {"\xff", "", false, false, std::nullopt},
      {"a\xff", "", false, false, std::nullopt},
      {"\xc3", "", false, false, std::nullopt},
      {"\x7f", "", false, false, std::nullopt},
      {"\x1b", "", false, false, std::nullopt},
      {"", "", false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    // The key is wrapped in a std::string so that PrintToString shows its text with unprintable
    // bytes escaped, not a pointer's address.
    EXPECT_EQ(describe(keyFromDomKeydown(c.key, c.code, c.ctrl, c.alt)), describe(c.expected))
        << ::testing::PrintToString(std::string(c.key)) << " ctrl " << c.ctrl << " alt " << c.alt;
  }
}

}  // namespace
}  // namespace estatium
