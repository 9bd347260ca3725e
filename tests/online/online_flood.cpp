// SPDX-License-Identifier: MIT
// A seat gone wild, for the end-to-end tests: joins a room with a link and publishes COUNT
// keys as fast as it can, with malformed messages among them.
//   online_flood LINK COUNT
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/online/frame_codec.h"
#include "platform/online/guest_view.h"
#include "platform/online/nats_transport.h"
#include "platform/online/room_link.h"

namespace {

// The sequence number of the newest frame.
class Screens : public estatium::online::TransportListener {
 public:
  void onMessage(std::string_view, estatium::online::Bytes bytes) override {
    std::lock_guard lock(mutex_);
    view_.take(bytes);
    if (view_.inStep()) seen_.notify_all();
  }
  void onConnected() override {}
  std::uint32_t latest(int seconds) {
    std::unique_lock lock(mutex_);
    seen_.wait_for(lock, std::chrono::seconds(seconds), [this] { return view_.inStep(); });
    return view_.seq();
  }

 private:
  std::mutex mutex_;
  std::condition_variable seen_;
  estatium::online::GuestView view_;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace estatium;
  using namespace estatium::online;
  if (argc != 3) {
    std::fprintf(stderr, "usage: online_flood LINK COUNT\n");
    return 2;
  }
  std::string why;
  const std::optional<RoomLink> link = readJoinLink(argv[1], &why);
  if (!link || link->seat == 0) {
    std::fprintf(stderr, "online_flood: no seat's link: %s\n", why.c_str());
    return 2;
  }
  NatsTransport t(link->nats, link->token, "estatium flood");
  const RoomSubjects subjects{link->room};
  const long count = std::strtol(argv[2], nullptr, 10);
  // The keys are typed against the screen shown now, so that they are not merely stale.
  Screens screens;
  t.setListener(&screens);
  t.subscribe(subjects.screen());
  t.publish(subjects.sync(), encodeSync(link->seat));
  const std::uint32_t seq = screens.latest(5);
  const std::vector<std::uint8_t> key = encodeKey({seq, Key::character('7')});
  const std::vector<std::uint8_t> bad = {'K', 0xFF};
  for (long i = 0; i < count; ++i) t.publish(subjects.keys(link->seat), i % 100 == 99 ? bad : key);
  t.setListener(nullptr);
  t.flush(10);
  std::printf("sent %ld\n", count);
  return 0;
}
