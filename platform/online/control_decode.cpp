// SPDX-License-Identifier: MIT
// Reading a control message, as a native guest does (nlohmann's JSON).
#include <nlohmann/json.hpp>

#include "platform/online/control_message.h"

namespace estatium::online {

// Reads a control message by a chain of checks, each returning at once with only refusal set when
// it fails. The size is checked before parsing, the version before the content, and a warning
// before a state, so a message with "warn" yields a seat and never a ControlMessage. The state is
// built in a local and moved into the result at the very end, so a bad seat late in the list
// leaves no half-read message behind.
ControlRead decodeControl(std::string_view json) {
  ControlRead r;
  if (json.size() > kMaxControlBytes) {
    r.refusal = "a control message over 4 KiB";
    return r;
  }
  // The false turns exceptions off: broken JSON comes back as a discarded value, tested next.
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    r.refusal = "a control message that is no JSON object";
    return r;
  }
  if (!j.contains("v") || j["v"] != 1) {
    r.refusal = "a control message of an unknown version";
    return r;
  }
  if (j.contains("warn")) {
    // Compared as long long before narrowing: 4294967297 cut to 32 bits would be 1 and pass for
    // seat 1.
    if (!j["warn"].is_number_integer() || j["warn"].get<long long>() < 1 || j["warn"].get<long long>() > kSeatCount) {
      r.refusal = "a warning to no seat";
      return r;
    }
    r.warnSeat = j["warn"].get<int>();
    return r;
  }
  ControlMessage c;
  const auto state = j.find("state");
  if (state == j.end() || !state->is_string()) {
    r.refusal = "a control message without a state";
    return r;
  }
  const std::string s = state->get<std::string>();
  if (s == "setup") {
    c.state = ControlMessage::State::Setup;
  } else if (s == "play") {
    c.state = ControlMessage::State::Play;
  } else if (s == "end") {
    c.state = ControlMessage::State::End;
  } else if (s == "host-left") {
    c.state = ControlMessage::State::HostLeft;
  } else {
    r.refusal = "a control message of an unknown state";
    return r;
  }
  const auto turn = j.find("turnSeat");
  if (turn != j.end()) {
    // Unlike a warning or a listed seat, 0 is taken here; it is also what stays when the field is
    // absent.
    if (!turn->is_number_integer() || turn->get<long long>() < 0 || turn->get<long long>() > kSeatCount) {
      r.refusal = "a turn of no seat";
      return r;
    }
    c.turnSeat = turn->get<int>();
  }
  const auto seats = j.find("seats");
  if (seats != j.end()) {
    if (!seats->is_array() || seats->size() > kSeatCount) {
      r.refusal = "seats that are no list of at most 4";
      return r;
    }
    for (const nlohmann::json& e : *seats) {
      if (!e.is_object() || !e.contains("seat") || !e["seat"].is_number_integer()) {
        r.refusal = "a seat without its number";
        return r;
      }
      SeatPresence p;
      const long long n = e["seat"].get<long long>();
      if (n < 1 || n > kSeatCount) {
        r.refusal = "a seat out of range";
        return r;
      }
      p.seat = static_cast<int>(n);
      if (e.contains("name") && e["name"].is_string()) p.name = safeText(e["name"].get<std::string>());
      // A missing or mistyped field reads as not connected; the type is tested first because
      // get<bool>() throws on any other.
      p.connected = e.contains("connected") && e["connected"].is_boolean() && e["connected"].get<bool>();
      c.seats.push_back(std::move(p));
    }
  }
  r.control = std::move(c);
  return r;
}

}  // namespace estatium::online
