// SPDX-License-Identifier: MIT
#include "platform/web/dom_keys.h"

#include "platform/shared/utf8.h"

namespace estatium {

namespace {

// Turns a browser's keydown into a game key. The table of names is searched first, and only a key
// it lacks is decoded as one typed character. The order matters: "Enter" is five characters long
// and would be dropped as text.
struct DomName {
  std::string_view key;
  NamedKey named;
};

// Matching is exact and case-sensitive, and several names may share one key, as "Escape" and "Esc"
// do.
constexpr DomName kDomNames[] = {
    {"F1", NamedKey::F1},
    {"F2", NamedKey::F2},
    {"F3", NamedKey::F3},
    {"F4", NamedKey::F4},
    {"F5", NamedKey::F5},
    {"F6", NamedKey::F6},
    {"F7", NamedKey::F7},
    {"F8", NamedKey::F8},
    {"F9", NamedKey::F9},
    {"F10", NamedKey::F10},
    {"F11", NamedKey::F11},
    {"F12", NamedKey::F12},
    {"ArrowUp", NamedKey::Up},
    {"ArrowDown", NamedKey::Down},
    {"ArrowLeft", NamedKey::Left},
    {"ArrowRight", NamedKey::Right},
    {"Home", NamedKey::Home},
    {"End", NamedKey::End},
    {"PageUp", NamedKey::PageUp},
    {"PageDown", NamedKey::PageDown},
    {"Insert", NamedKey::Insert},
    {"Delete", NamedKey::Delete},
    {"Clear", NamedKey::Center},
    {"Enter", NamedKey::Enter},
    {"Backspace", NamedKey::Backspace},
    {"Escape", NamedKey::Escape},
    {"Tab", NamedKey::Tab},
    // The names of older browsers.
    {"Up", NamedKey::Up},
    {"Down", NamedKey::Down},
    {"Left", NamedKey::Left},
    {"Right", NamedKey::Right},
    {"Del", NamedKey::Delete},
    {"Esc", NamedKey::Escape},
};

}  // namespace

std::optional<NamedKey> namedKeyFromDomKey(std::string_view key, std::string_view code) {
  for (const DomName& name : kDomNames) {
    if (name.key != key) continue;
    // Both Enter keys arrive with the same key name, so only code tells them apart; an empty code
    // gives the main Enter.
    if (name.named == NamedKey::Enter && code == "NumpadEnter") return NamedKey::KeypadEnter;
    return name.named;
  }
  return std::nullopt;
}

std::optional<Key> keyFromDomKeydown(std::string_view key, std::string_view code, bool ctrl, bool alt) {
  if (const auto named = namedKeyFromDomKey(key, code)) return keyFromNamed(*named);
  // One character, whole, is what the key types; anything longer is a name of no use here.
  if (key.empty()) return std::nullopt;
  std::size_t end = 0;
  const std::optional<char32_t> typed = decodeUtf8(key, end);
  // The one character must use up every byte: "é" ends at 2 of 2 and passes, "F13" stops after its
  // F and gives nothing.
  if (!typed || end != key.size() || *typed < 0x20 || *typed == 0x7F) return std::nullopt;
  if (ctrl && !alt) {
    // A character without a control form falls through and is typed as if Ctrl were not held.
    if (const auto control = keyFromControlLetter(*typed)) return control;
  }
  return keyFromCharacter(*typed);
}

}  // namespace estatium
