// SPDX-License-Identifier: MIT
#include "platform/online/control_message.h"

#include <cstdio>

namespace estatium::online {

namespace {

// Writes control messages and warnings as JSON by hand, and cleans the text they carry.
// encodeControl takes the state's word from stateName and passes each name through safeText before
// appendJsonString quotes it. decodeControl calls safeText as well, so a name is cleaned at both
// ends. The words here must stay the ones decodeControl compares with, or a state is refused as
// unknown.
const char* stateName(ControlMessage::State s) {
  switch (s) {
    case ControlMessage::State::Setup: return "setup";
    case ControlMessage::State::Play: return "play";
    case ControlMessage::State::End: return "end";
    case ControlMessage::State::HostLeft: return "host-left";
  }
  return "setup";
}

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative; without the cast it would count
    // as below 0x20 and be escaped.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", u);
      out += esc;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

std::string encodeControl(const ControlMessage& m) {
  std::string out = "{\"v\":1,\"state\":\"";
  out += stateName(m.state);
  out += "\",\"turnSeat\":" + std::to_string(m.turnSeat) + ",\"seats\":[";
  for (std::size_t i = 0; i < m.seats.size(); ++i) {
    const SeatPresence& s = m.seats[i];
    if (i > 0) out += ',';
    out += "{\"seat\":" + std::to_string(s.seat) + ",\"name\":";
    appendJsonString(out, safeText(s.name));
    out += ",\"connected\":";
    out += s.connected ? "true" : "false";
    out += '}';
  }
  out += "]}";
  return out;
}

std::string encodeWarn(int seat) { return "{\"v\":1,\"warn\":" + std::to_string(seat) + "}"; }

std::string safeText(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < text.size() && chars < maxChars) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation byte such
    // as 0x80 matches nothing and gets 0.
    std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    char32_t cp = 0;
    bool ok = len > 0 && i + len <= text.size();
    if (ok) {
      cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1Fu) : len == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
      for (std::size_t k = 1; k < len && ok; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        ok = (b & 0xC0u) == 0x80u;
        cp = (cp << 6) | (b & 0x3Fu);
      }
      // The least code point for each length refuses overlong forms: C0 AF decodes to 0x2F, below
      // the 0x80 that two bytes need.
      static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = ok && cp >= kLeast[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    // Only one byte is skipped, so a good character after a cut sequence survives: C3 41 still
    // gives "A".
    if (!ok) {
      ++i;  // a broken byte is left out
      continue;
    }
    const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
    // Marks that reorder or hide text: the bidirectional controls, zero-width ones.
    const bool hidden = (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
                        (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
    // The limit counts characters kept, not bytes: 16 of them may take 64 bytes, and dropped ones
    // use up none of it.
    if (!control && !hidden) {
      out.append(text.substr(i, len));
      ++chars;
    }
    i += len;
  }
  return out;
}

}  // namespace estatium::online
