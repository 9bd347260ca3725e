// SPDX-License-Identifier: MIT
// Rooms as a native program meets them: the room service asked for a room (POST /rooms),
// and the links of its seats (a page's URL with #join=<base64url of JSON>, or the bare
// join=... value), made and read back. Everything read is untrusted and checked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace estatium::online {

// What one member of a room needs to join it.
struct RoomLink {
  std::string room;
  int seat = 0;  // 1 to 4; 0 for an onlooker
  std::string token;
  std::vector<std::string> ws;    // the servers for a page
  std::vector<std::string> nats;  // the servers for a native program
  friend bool operator==(const RoomLink&, const RoomLink&) = default;
};

// A room as the service opened it.
struct OpenRoom {
  std::string room;
  long long expires = 0;
  std::string hostToken;
  std::vector<std::string> seatTokens;  // seats 1 to 4
  std::string onlookerToken;
  std::vector<std::string> ws;
  std::vector<std::string> nats;
  std::string page;  // the game page's URL, when the relay knows it

  RoomLink link(int seat) const;  // seat 0: the onlookers' link
};

// The room's code as the service makes it: 22 characters of base64url (128 bits).
bool roomCodeValid(std::string_view room);

// The join=... value of a link.
std::string joinCode(const RoomLink& link);
// The link a person opens: the page's URL with the join code in its fragment, or the bare
// join=... value when there is no page.
std::string joinLink(std::string_view pageUrl, const RoomLink& link);
// A link, a join=... value or the bare code read back; nothing when it is no room's link
// (with why in refusal when given).
std::optional<RoomLink> readJoinLink(std::string_view text, std::string* refusal = nullptr);

// The service's answer to POST /rooms read and checked; nothing (with why) when it is not one.
std::optional<OpenRoom> readOpenRoom(std::string_view json, std::string* refusal = nullptr);
// Asks the room service at serviceUrl (http://host:port) for a room. Throws
// std::runtime_error with a plain reason when it cannot.
OpenRoom openRoom(const std::string& serviceUrl);

}  // namespace estatium::online
