// SPDX-License-Identifier: MIT
// A browser's key presses turned into the game's keys: the names of a keydown event's
// key (what the key means under the keyboard's layout: "F3", "ArrowUp", "Enter", "é") and
// code (where it sits: "NumpadEnter") mapped onto the shared named keys.
#pragma once

#include <optional>
#include <string_view>

#include "platform/shared/keys.h"

namespace estatium {

// The named key of a keydown's key and code, as the current browsers name them and the
// older ones did ("Esc", "Up", "Del", ...); Enter on the keypad is KeypadEnter. Nothing
// for a key that types a character, and for a name the game has no use for (Shift,
// CapsLock, F13, Dead, Unidentified, ...).
std::optional<NamedKey> namedKeyFromDomKey(std::string_view key, std::string_view code = {});

// The game's key for a keydown: a named key as keyFromNamed gives it; a letter typed with
// Ctrl (and not Alt, which with Ctrl is AltGr on some systems) as its control character;
// any other single character as keyFromCharacter gives it (text arrives in UTF-8).
// Nothing for keys the game has no use for, and for a key that names several characters,
// which arrive as typed text (keysFromText) instead.
std::optional<Key> keyFromDomKeydown(std::string_view key, std::string_view code, bool ctrl, bool alt);

}  // namespace estatium
