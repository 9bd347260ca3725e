// SPDX-License-Identifier: MIT
// The native program's Transport: a NATS connection (libnats) to every server of a relay's
// cluster, with the room member's bearer token (a user JWT with nothing to sign), that
// reconnects forever with short waits and watches the connection itself: a ping every
// second, three unanswered and it dials the other servers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/online/transport.h"

namespace estatium::online {

class NatsTransport : public Transport {
 public:
  // Dials the servers (nats://host:port) with the token; returns once connected, or
  // throws std::runtime_error when no server answers within timeoutSeconds (it would
  // otherwise go on dialling in the background).
  // name: how the servers list this connection (their monitoring pages).
  NatsTransport(std::vector<std::string> servers, std::string token, std::string name = "estatium",
                double timeoutSeconds = 5);
  ~NatsTransport() override;
  NatsTransport(const NatsTransport&) = delete;
  NatsTransport& operator=(const NatsTransport&) = delete;

  void publish(const std::string& subject, Bytes bytes) override;
  void subscribe(const std::string& subject) override;
  void setListener(TransportListener* listener) override;
  bool connected() const override;
  std::string refusal() const override;
  // Sends what is buffered, waiting up to timeoutSeconds: before the program ends.
  void flush(double timeoutSeconds);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace estatium::online
