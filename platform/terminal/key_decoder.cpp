// SPDX-License-Identifier: MIT
#include "platform/terminal/key_decoder.h"

namespace estatium {

namespace {

constexpr char32_t kEscape = 27;

constexpr ExtraSequence kExtraSequences[] = {
    // F1-F5 as rxvt, PuTTY and old xterms send them.
    {"\033[11~", NamedKey::F1},
    {"\033[12~", NamedKey::F2},
    {"\033[13~", NamedKey::F3},
    {"\033[14~", NamedKey::F4},
    {"\033[15~", NamedKey::F5},
    // F1-F4 as VT100-style keypads send them, in both cursor modes.
    {"\033OP", NamedKey::F1},
    {"\033OQ", NamedKey::F2},
    {"\033OR", NamedKey::F3},
    {"\033OS", NamedKey::F4},
    {"\033[1P", NamedKey::F1},
    {"\033[1Q", NamedKey::F2},
    {"\033[1R", NamedKey::F3},
    {"\033[1S", NamedKey::F4},
    // F1-F5 on the Linux console.
    {"\033[[A", NamedKey::F1},
    {"\033[[B", NamedKey::F2},
    {"\033[[C", NamedKey::F3},
    {"\033[[D", NamedKey::F4},
    {"\033[[E", NamedKey::F5},
    // F6-F12 as nearly every terminal sends them.
    {"\033[17~", NamedKey::F6},
    {"\033[18~", NamedKey::F7},
    {"\033[19~", NamedKey::F8},
    {"\033[20~", NamedKey::F9},
    {"\033[21~", NamedKey::F10},
    {"\033[23~", NamedKey::F11},
    {"\033[24~", NamedKey::F12},
    // Cursor keys in normal and application mode.
    {"\033[A", NamedKey::Up},
    {"\033[B", NamedKey::Down},
    {"\033[C", NamedKey::Right},
    {"\033[D", NamedKey::Left},
    {"\033OA", NamedKey::Up},
    {"\033OB", NamedKey::Down},
    {"\033OC", NamedKey::Right},
    {"\033OD", NamedKey::Left},
    {"\033[H", NamedKey::Home},
    {"\033[F", NamedKey::End},
    {"\033OH", NamedKey::Home},
    {"\033OF", NamedKey::End},
    {"\033[E", NamedKey::Center},
    {"\033OE", NamedKey::Center},
    // The editing block, including the rxvt and screen variants of Home and End.
    {"\033[1~", NamedKey::Home},
    {"\033[2~", NamedKey::Insert},
    {"\033[3~", NamedKey::Delete},
    {"\033[4~", NamedKey::End},
    {"\033[5~", NamedKey::PageUp},
    {"\033[6~", NamedKey::PageDown},
    {"\033[7~", NamedKey::Home},
    {"\033[8~", NamedKey::End},
    {"\033OM", NamedKey::Enter},
};

}  // namespace

std::optional<Key> functionKeyAfterEscape(char32_t ch) {
  if (ch >= '1' && ch <= '9') return Key::function(static_cast<int>(ch - '0'));
  if (ch == '0') return Key::function(10);
  return std::nullopt;
}

std::span<const ExtraSequence> extraSequences() { return kExtraSequences; }

std::optional<char32_t> KeyDecoder::character(char32_t byte) {
  if (byte > 0xFF) return byte;  // already a whole character
  if (utf8_) return utf8Decoder_.feed(static_cast<unsigned char>(byte));
  if (byte >= 0x80) return U'\uFFFD';  // no letter the game could know
  return byte;
}

std::optional<double> KeyDecoder::escapeDeadline() const {
  if (!escapeSince_) return std::nullopt;
  return *escapeSince_ + kHandEscapeSeconds;
}

std::optional<Key> KeyDecoder::next(const Source& source, double now) {
  if (escapeSince_) {
    // An ESC typed alone: a digit typed after it makes a function key.
    std::optional<TerminalInput> after = held_ ? held_ : source();
    held_.reset();
    if (after && !after->named) {
      if (auto fn = functionKeyAfterEscape(after->ch)) {
        escapeSince_.reset();
        return fn;
      }
    }
    if (!after && now < *escapeDeadline()) return std::nullopt;
    escapeSince_.reset();
    held_ = after;
    return Key::character(27);
  }
  for (;;) {
    std::optional<TerminalInput> in = held_;
    held_.reset();
    if (!in) in = source();
    if (!in) return std::nullopt;
    if (in->named) {
      if (auto key = keyFromNamed(in->key)) return key;
      continue;
    }
    const std::optional<char32_t> typed = character(in->ch);
    if (!typed) continue;
    in->ch = *typed;
    if (in->ch == kEscape) {
      // The terminal library has already waited for the rest of any escape sequence,
      // so whatever follows the ESC is here already, or the ESC was typed alone.
      std::optional<TerminalInput> after = source();
      if (after && !after->named) {
        if (auto fn = functionKeyAfterEscape(after->ch)) return fn;
      }
      if (!after) {
        // Typed alone: wait a while for a digit typed by hand.
        escapeSince_ = now;
        return std::nullopt;
      }
      held_ = after;
      return Key::character(27);
    }
    if (auto key = keyFromCharacter(in->ch)) return key;
  }
}

}  // namespace estatium
