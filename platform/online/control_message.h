// SPDX-License-Identifier: MIT
// The room's control message (JSON, host -> all): the state of the game, whose turn it
// is, the seats with their names and who is connected; and the warning to one seat whose
// keys were dropped. Names are text typed at the host's keyboard, and on a guest untrusted
// text from the network: safeText makes them fit to show.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace estatium::online {

inline constexpr std::size_t kMaxControlBytes = 4096;
// The seats of a room: the human players, 1 to 4.
inline constexpr int kSeatCount = 4;

// A seat as the host sees it.
struct SeatPresence {
  int seat = 0;
  std::string name;
  bool connected = false;
  friend bool operator==(const SeatPresence&, const SeatPresence&) = default;
};

struct ControlMessage {
  enum class State { Setup, Play, End, HostLeft };
  State state = State::Setup;
  int turnSeat = 0;
  std::vector<SeatPresence> seats;
  friend bool operator==(const ControlMessage&, const ControlMessage&) = default;
};

std::string encodeControl(const ControlMessage& message);
std::string encodeWarn(int seat);

// What a guest reads of a control message: the state, or a warning to a seat.
struct ControlRead {
  std::optional<ControlMessage> control;
  int warnSeat = 0;     // the seat warned, when this is a warning
  std::string refusal;  // why it was refused; empty when taken
};
// Untrusted bytes: JSON of at most 4 KiB, with "v":1; names cleaned by safeText.
ControlRead decodeControl(std::string_view json);

// Text fit to show on a terminal: valid UTF-8, without control characters (C0, DEL, C1)
// nor the marks that reorder or hide text, at most maxChars characters.
std::string safeText(std::string_view text, std::size_t maxChars = 16);

}  // namespace estatium::online
