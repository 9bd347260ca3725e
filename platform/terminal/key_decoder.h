// Turns what the terminal reads into the game's keys: ordinary characters, F1 to F10 as
// extended keys 59 to 68, and the cursor keys with their PC scan codes. ESC followed by a
// digit 1..9, 0 gives F1..F10, for terminals that keep the function keys: at once (as
// Alt+digit sends it) or typed by hand within a second.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "platform/backend.h"

namespace estatium {

// The keys the terminal library reports by name.
enum class NamedKey {
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete, Center,
  Enter, Backspace,
  Other,  // a key the game has no use for, or a resize
};

// One thing read from the terminal: a byte (or a character) or a named key.
struct TerminalInput {
  bool named = false;
  char32_t ch = 0;
  NamedKey key = NamedKey::Other;

  static TerminalInput character(char32_t c) { return {false, c, NamedKey::Other}; }
  static TerminalInput of(NamedKey k) { return {true, 0, k}; }
};

// The game's key for a typed character: printable ASCII as itself, Enter as '\r',
// Backspace (8 or 127) as '\b', other control characters as themselves; nothing for a
// character beyond ASCII, which no answer can hold.
std::optional<Key> keyFromCharacter(char32_t ch);
// The game's key for a named key; nothing for the keys it has no code for.
std::optional<Key> keyFromNamed(NamedKey key);
// F1..F10 for the digits 1..9, 0 that follow an ESC.
std::optional<Key> functionKeyAfterEscape(char32_t ch);

// Escape sequences that terminals send for keys where their terminfo entries disagree
// (rxvt and PuTTY F1-F5, the Linux console, application and normal cursor modes).
struct ExtraSequence {
  const char* bytes;
  NamedKey key;
};
std::span<const ExtraSequence> extraSequences();

class KeyDecoder {
 public:
  // The next thing the terminal has ready now, without waiting.
  using Source = std::function<std::optional<TerminalInput>()>;

  // How long an ESC typed alone waits for a digit typed by hand.
  static constexpr double kHandEscapeSeconds = 1.0;

  // The next key the game can use from what is ready, or nothing when nothing usable is.
  // now is the time in seconds, for an ESC that waits for its digit.
  std::optional<Key> next(const Source& source, double now);
  // When an ESC typed alone is delivered if no digit comes: the caller's wait ends then.
  std::optional<double> escapeDeadline() const;

 private:
  std::optional<TerminalInput> held_;  // read after an ESC, delivered on the next call
  std::optional<double> escapeSince_;  // an ESC typed alone, waiting for a digit
};

}  // namespace estatium
