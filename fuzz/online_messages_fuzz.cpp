// SPDX-License-Identifier: MIT
// Online play's readers on any bytes at all: the screen, seat and sync messages, the
// control message, a guest following the screen subject, and the host taking them all on
// its subjects under its rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/headless/headless_backend.h"
#include "platform/online/control_message.h"
#include "platform/online/frame_codec.h"
#include "platform/online/guest_view.h"
#include "platform/online/host_backend.h"

namespace {

using namespace estatium;
using namespace estatium::online;

class NoTransport : public Transport {
 public:
  void publish(const std::string&, Bytes) override {}
  void subscribe(const std::string&) override {}
  void setListener(TransportListener*) override {}
  bool connected() const override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes bytes(data, size);
  (void)decodeScreen(bytes);
  (void)decodeSeat(bytes);
  (void)decodeSync(bytes);
  (void)decodeControl(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)safeText(std::string_view(reinterpret_cast<const char*>(data), size));

  // A guest that has a frame, then these bytes.
  GuestView guest;
  guest.take(encodeFullFrame(1, Frame{}));
  guest.take(bytes);

  // The host in play, seat 1's turn, taking the bytes on every subject.
  static HeadlessBackend inner;
  NoTransport transport;
  double t = 0;
  HostBackend host(inner, transport, "R", HostRules{}, [&t] { return t; });
  host.start();
  host.present(Screen{});
  host.setSeating({Seating::Phase::Play, 1, {"A"}});
  for (const char* subject : {"est.R.keys.1", "est.R.keys.2", "est.R.sync", "est.R.keys.x", "est.S.keys.1"})
    host.onMessage(subject, bytes);
  t += 1;
  host.service();
  for (Key k = host.pollKey(); !k.empty(); k = host.pollKey()) {
    if (!keyValid(k)) __builtin_trap();  // nothing but a key a keyboard makes reaches the game
  }
  return 0;
}
