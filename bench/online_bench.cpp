// SPDX-License-Identifier: MIT
// Online play on a real relay: a host (the host wrapper on a back end that only keeps time)
// and four seat guests, each on its own NATS connection, in one process.
//   bench_online SERVICE_URL [KEYS]
// Measures, on the relay of the room service at SERVICE_URL:
//   - a key: from seat 1 publishing it to every guest's screen showing the host's answer;
//   - the bytes on the wire a key costs each guest (the screen subject's messages with
//     their protocol lines);
//   - a late joiner: from dialling to its first screen drawn;
//   - the same keys while seat 2 floods 100,000 keys.
// The host's answer to a key is what a typed answer costs the game: the character echoed on
// the question row, a line of the message area written again, the cursor moved.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/online/guest_view.h"
#include "platform/online/host_backend.h"
#include "platform/online/nats_transport.h"
#include "platform/online/room_link.h"

namespace {

using namespace estatium;
using namespace estatium::online;
using Clock = std::chrono::steady_clock;

double seconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// A back end that keeps real time and nothing else: the host's own keyboard types nothing.
class TimeOnly : public Backend, Speaker, FileStore {
 public:
  void present(const Screen&) override {}
  Key pollKey() override { return Key::none(); }
  Key waitKey() override { return Key::none(); }
  double now() override { return seconds(); }
  void sleep(double s) override { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }
  TimeOfDay timeOfDay() override { return {}; }
  void seedRandom(unsigned) override {}
  float random() override { return 0; }
  Speaker& speaker() override { return *this; }
  FileStore& files() override { return *this; }
  void play(double, double, bool) override {}
  std::optional<std::string> read(const std::string&) override { return std::nullopt; }
  void replace(const std::string&, const std::string&) override {}
  CopyOutcome copyAside(const std::string&, const std::string&,
                        const std::function<bool(const std::string&)>&) override {
    return {};
  }
  bool claim() override { return true; }
};

// A guest: its view of the screen and the bytes that reached it.
class Guest : public TransportListener {
 public:
  Guest(const OpenRoom& room, int seat)
      : link_(room.link(seat)),
        transport_(link_.nats, link_.token, "bench seat " + std::to_string(seat)),
        subjects_{room.room} {
    transport_.setListener(this);
    transport_.subscribe(subjects_.screen());
    transport_.publish(subjects_.sync(), encodeSync(seat));
  }
  ~Guest() override { transport_.setListener(nullptr); }

  void onMessage(std::string_view subject, Bytes bytes) override {
    std::lock_guard lock(mutex_);
    // What NATS sends for it: "MSG <subject> <sid> <size>\r\n", the payload, "\r\n".
    wire_ += 4 + subject.size() + 3 + std::to_string(bytes.size()).size() + 2 + bytes.size() + 2;
    const GuestView::Result r = view_.take(bytes);
    if (r.outcome == GuestView::Outcome::NeedSync) transport_.publish(subjects_.sync(), encodeSync(link_.seat));
    changed_.notify_all();
  }
  void onConnected() override {}

  // Waits until the guest shows frame seq or later; false on a timeout.
  bool waitFor(std::uint32_t seq, double timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(timeout),
                             [&] { return view_.inStep() && view_.seq() >= seq; });
  }
  std::uint32_t seq() {
    std::lock_guard lock(mutex_);
    return view_.seq();
  }
  Frame frame() {
    std::lock_guard lock(mutex_);
    return view_.frame();
  }
  std::uint64_t wire() {
    std::lock_guard lock(mutex_);
    return wire_;
  }
  void key(std::uint32_t seq, Key k) { transport_.publish(subjects_.keys(link_.seat), encodeKey({seq, k})); }
  NatsTransport& transport() { return transport_; }

 private:
  RoomLink link_;
  NatsTransport transport_;
  RoomSubjects subjects_;
  std::mutex mutex_;
  std::condition_variable changed_;
  GuestView view_;
  std::uint64_t wire_ = 0;
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  return v[i];
}

void report(const char* what, const std::vector<double>& ms, int tried) {
  std::printf("%s: median %.2f ms, p99 %.2f ms, max %.2f ms (%zu of %d)\n", what, percentile(ms, 0.5),
              percentile(ms, 0.99), percentile(ms, 1.0), ms.size(), tried);
}

// The host's game: answers each key taken as a typed answer would.
class Game {
 public:
  explicit Game(HostBackend& host) : host_(host) {
    for (int col = 1; col <= kScreenCols; ++col) screen_.at(1, col).ch = U'\u2550';
    host_.present(screen_);
  }
  // Until stop is set and a key comes.
  void run(std::atomic<bool>& stop) {
    int typed = 0;
    while (!stop) {
      const Key k = host_.waitKey();
      ++typed;
      const int col = 40 + typed % 30;
      screen_.at(23, col).ch = static_cast<char32_t>(k.ch);
      screen_.at(23, col).fg = 15;
      const std::string line = "KEYS TYPED " + std::to_string(typed);
      for (std::size_t i = 0; i < line.size(); ++i)
        screen_.at(18, static_cast<int>(i) + 1).ch = static_cast<char32_t>(line[i]);
      screen_.cursorRow = 23;
      screen_.cursorCol = col + 1;
      host_.present(screen_);
    }
  }

 private:
  HostBackend& host_;
  Screen screen_;
};

std::vector<double> keyLatencies(Guest& typist, std::vector<std::unique_ptr<Guest>>& guests, HostBackend& host,
                                 int keys) {
  std::vector<double> ms;
  for (int i = 0; i < keys; ++i) {
    const std::uint32_t seq = typist.seq();
    const Clock::time_point t0 = Clock::now();
    typist.key(seq, Key::character(static_cast<char>('a' + i % 26)));
    bool all = true;
    for (auto& g : guests) all = g->waitFor(seq + 1, 2.0) && all;
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (all) ms.push_back(took);
    // Keys a person types: well inside the seat's rate.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  (void)host;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_online SERVICE_URL [KEYS]\n");
    return 2;
  }
  const int keys = argc > 2 ? std::atoi(argv[2]) : 500;
  const OpenRoom room = openRoom(argv[1]);

  TimeOnly inner;
  NatsTransport hostLine(room.nats, room.hostToken, "bench host");
  HostBackend host(inner, hostLine, room.room, HostRules{}, seconds);
  host.setWaitStep(0.005);  // as the native host looks at its own keyboard
  Game game(host);
  host.start();
  host.setSeating({Seating::Phase::Play, 1, {"ANN", "BOB", "CY", "DI"}});
  std::atomic<bool> stop = false;
  std::thread gameThread([&] { game.run(stop); });

  std::vector<std::unique_ptr<Guest>> guests;
  for (int seat = 1; seat <= 4; ++seat) guests.push_back(std::make_unique<Guest>(room, seat));
  for (auto& g : guests)
    if (!g->waitFor(1, 5)) std::fprintf(stderr, "bench_online: a guest never saw a frame\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // Keys to every guest's screen, and what they cost on the wire.
  std::vector<std::uint64_t> wireBefore;
  for (auto& g : guests) wireBefore.push_back(g->wire());
  const std::vector<double> ms = keyLatencies(*guests[0], guests, host, keys);
  report("key to all four guests' screens", ms, keys);
  double wire = 0;
  for (std::size_t i = 0; i < guests.size(); ++i) wire += static_cast<double>(guests[i]->wire() - wireBefore[i]);
  std::printf(
      "bytes on the wire a key, each guest: %.1f (screen subject, with NATS's lines; the key itself: %zu + its line)\n",
      wire / static_cast<double>(guests.size()) / std::max(1, keys), encodeKey({}).size());
  const Frame hostFrame = guests[1]->frame();
  bool same = true;
  for (auto& g : guests) same = same && g->frame() == hostFrame;
  std::printf("every guest's screen the same at the end: %s\n", same ? "yes" : "no");

  // A late joiner: dialling, subscribing, asking, drawing.
  std::vector<double> late;
  for (int i = 0; i < 20; ++i) {
    const Clock::time_point t0 = Clock::now();
    Guest onlooker(room, 0);
    if (onlooker.waitFor(1, 2.0)) late.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // the sync rate: 5 a second
  }
  report("a late joiner's first screen, from dialling", late, 20);

  // Seat 2 floods while seat 1 types.
  std::atomic<bool> flooding = true;
  std::thread flood([&] {
    const RoomLink two = room.link(2);
    NatsTransport line(two.nats, two.token, "bench flood");
    const RoomSubjects subjects{room.room};
    const std::vector<std::uint8_t> k = encodeKey({guests[1]->seq(), Key::character('7')});
    for (int i = 0; i < 100000 && flooding; ++i) line.publish(subjects.keys(2), k);
    line.flush(10);
  });
  const std::vector<double> flooded = keyLatencies(*guests[0], guests, host, std::min(keys, 200));
  flooding = false;
  flood.join();
  report("key to all four guests' screens while seat 2 floods 100,000 keys", flooded, std::min(keys, 200));
  const HostCounts& c = host.counts();
  std::printf("host: %llu keys taken, %llu out of turn, %llu over the cap, %llu malformed, %llu syncs answered\n",
              static_cast<unsigned long long>(c.keysTaken), static_cast<unsigned long long>(c.outOfTurn),
              static_cast<unsigned long long>(c.overCap), static_cast<unsigned long long>(c.malformed),
              static_cast<unsigned long long>(c.syncsAnswered));

  stop = true;
  guests[0]->key(guests[0]->seq(), Key::character('.'));
  gameThread.join();
  host.close();
  return 0;
}
