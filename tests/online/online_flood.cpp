// SPDX-License-Identifier: MIT
// A seat gone wild, for the end-to-end tests: joins a room with a link and publishes COUNT
// keys as fast as it can, with malformed messages among them.
//   online_flood LINK COUNT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/online/frame_codec.h"
#include "platform/online/nats_transport.h"
#include "platform/online/room_link.h"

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
  NatsTransport t(link->nats, link->token);
  const RoomSubjects subjects{link->room};
  const long count = std::strtol(argv[2], nullptr, 10);
  const std::vector<std::uint8_t> key = encodeKey({0, Key::character('7')});
  const std::vector<std::uint8_t> bad = {'K', 0xFF};
  for (long i = 0; i < count; ++i) t.publish(subjects.keys(link->seat), i % 100 == 99 ? bad : key);
  t.flush(10);
  std::printf("sent %ld\n", count);
  return 0;
}
