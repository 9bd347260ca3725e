// SPDX-License-Identifier: MIT
// What online play needs of a messaging connection, whatever carries it (the native
// program's NATS client, the page's script): publish a message on a subject, subscribe to
// subjects, and hand what arrives and the connection's comings and goings to a listener.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace estatium::online {

using Bytes = std::span<const std::uint8_t>;

// Receives what a transport delivers. A transport may call it from a thread of its own:
// every implementation here only queues what it is given and does the work on the thread
// that runs the game.
class TransportListener {
 public:
  virtual ~TransportListener() = default;
  // A message that arrived on a subject this side subscribed to. The bytes are untrusted
  // and only valid during the call.
  virtual void onMessage(std::string_view subject, Bytes bytes) = 0;
  // The connection is up: the first time, and again after every reconnect (then a host
  // publishes a full frame and a guest asks for one).
  virtual void onConnected() = 0;
  // The connection is lost; the transport goes on dialling by itself.
  virtual void onDisconnected() {}
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Sends bytes on a subject. Never blocks for long and never throws: a message that cannot
  // be sent now (no connection) is dropped, as the receivers resynchronise from a full frame.
  virtual void publish(const std::string& subject, Bytes bytes) = 0;
  // Receives what arrives on a subject (a NATS subject, '*' as a wildcard token) from now
  // on, delivered to the listener; kept across reconnects.
  virtual void subscribe(const std::string& subject) = 0;
  // Where incoming messages and the connection's events go; set before subscribing.
  virtual void setListener(TransportListener* listener) = 0;
  // Whether the connection is up now.
  virtual bool connected() const = 0;
  // Why the relay refused what this side asked (a subject its token does not allow), once
  // it did; empty until then.
  virtual std::string refusal() const { return {}; }
};

// The subjects of a room (R is the room's code, S a seat).
struct RoomSubjects {
  std::string room;
  std::string screen() const { return "est." + room + ".screen"; }  // host -> all
  std::string control() const { return "est." + room + ".ctl"; }    // host -> all
  std::string keys(int seat) const { return "est." + room + ".keys." + std::to_string(seat); }
  std::string allKeys() const { return "est." + room + ".keys.*"; }  // the host subscribes
  std::string sync() const { return "est." + room + ".sync"; }       // any guest -> host
  // The seat a keys subject of this room names (1 to 4), or 0 when it names none.
  int seatOfKeys(std::string_view subject) const;
};

}  // namespace estatium::online
