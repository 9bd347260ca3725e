// SPDX-License-Identifier: MIT
// A transport in memory for the host's rules: what was published, in order, and messages
// handed to the listener as a relay would.
#pragma once

#include <string>
#include <vector>

#include "platform/online/transport.h"

namespace estatium::online::test {

struct Published {
  std::string subject;
  std::vector<std::uint8_t> bytes;
  std::string text() const { return {bytes.begin(), bytes.end()}; }
};

class FakeTransport : public Transport {
 public:
  void publish(const std::string& subject, Bytes bytes) override {
    published.push_back({subject, {bytes.begin(), bytes.end()}});
  }
  void subscribe(const std::string& subject) override { subscribed.push_back(subject); }
  void setListener(TransportListener* l) override { listener = l; }
  bool connected() const override { return true; }

  void deliver(const std::string& subject, const std::vector<std::uint8_t>& bytes) {
    if (listener != nullptr) listener->onMessage(subject, bytes);
  }
  std::vector<Published> on(const std::string& subject) const {
    std::vector<Published> out;
    for (const Published& p : published)
      if (p.subject == subject) out.push_back(p);
    return out;
  }

  std::vector<Published> published;
  std::vector<std::string> subscribed;
  TransportListener* listener = nullptr;
};

}  // namespace estatium::online::test
