// SPDX-License-Identifier: MIT
// Online play as the native program runs it: a guest's loop on the local back end, and the
// host's room opened with the room service and shared over NATS.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/online/host_backend.h"
#include "platform/online/nats_transport.h"
#include "platform/online/room_link.h"
#include "platform/shared/backend.h"

namespace estatium::online {

// A room that cannot be opened or joined: its reason is one plain line.
struct RoomUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The guest's connection to the room of a link. Throws RoomUnavailable.
std::unique_ptr<NatsTransport> connectGuest(const RoomLink& link);

// Shows the host's screen on the local back end, sounds its tones, sends the keys typed
// (a seat's; an onlooker's go nowhere) and a heartbeat every 5 s, asks for a full frame
// after any gap or reconnect, and says "the host has left" over the bottom row when the
// host goes. Runs until the local back end ends (Ctrl-C, the window closed: PlatformExit),
// or the relay refuses the room's subjects to the link's token (RoomUnavailable).
[[noreturn]] void runGuest(Backend& local, Transport& transport, const RoomLink& link);

// A room opened for this program's game: the room service asked, the links made, the
// host's connection up. wrap() gives the back end the game then runs on.
class HostedRoom {
 public:
  // The links open pageUrl, else the page the relay names, else they are bare join codes.
  // Throws RoomUnavailable when the room cannot be opened.
  HostedRoom(const std::string& serviceUrl, const std::string& pageUrl);
  ~HostedRoom();
  // The lines that tell the seats' and the onlookers' links.
  std::string linksText() const;
  Backend& wrap(Backend& inner);

 private:
  OpenRoom room_;
  std::string page_;
  std::unique_ptr<NatsTransport> transport_;
  std::unique_ptr<HostBackend> host_;
};

}  // namespace estatium::online
