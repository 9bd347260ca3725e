// SPDX-License-Identifier: MIT
// Turns what the terminal reads into the game's keys (platform/shared/keys.h): typed bytes and
// the keys the terminal library reports by name. ESC followed by a digit 1..9, 0 gives
// F1..F10, for terminals that keep the function keys: at once (as Alt+digit sends it) or
// typed by hand within a second.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "platform/shared/backend.h"
#include "platform/shared/keys.h"
#include "platform/shared/utf8.h"

namespace estatium {

// One thing read from the terminal: a byte (or a whole character) or a named key.
struct TerminalInput {
  bool named = false;
  char32_t ch = 0;
  NamedKey key = NamedKey::Other;

  static TerminalInput character(char32_t c) { return {false, c, NamedKey::Other}; }
  static TerminalInput of(NamedKey k) { return {true, 0, k}; }
};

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
  // Whether the terminal's bytes are UTF-8 (the locale's character set). Outside UTF-8 a
  // byte beyond ASCII is a character the game does not know, refused with a beep.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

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
  // A typed byte as the character it belongs to; nothing while a character is incomplete.
  std::optional<char32_t> character(char32_t byte);

  bool utf8_;
  Utf8Decoder utf8Decoder_;
  std::optional<TerminalInput> held_;  // read after an ESC, delivered on the next call
  std::optional<double> escapeSince_;  // an ESC typed alone, waiting for a digit
};

}  // namespace estatium
