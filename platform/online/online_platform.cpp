// SPDX-License-Identifier: MIT
#include "platform/online/online_platform.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/online/guest_view.h"

namespace estatium::online {

namespace {

// The game's warning tone, sounded when the host dropped this seat's keys.
constexpr double kWarnHz = 800;
constexpr double kWarnSeconds = 4 / 18.2;
constexpr double kHeartbeatSeconds = 5;
constexpr double kSyncEverySeconds = 0.25;    // asks again while out of step
constexpr int kKeyLookMs = 2;                 // how often the local keyboard is looked at
constexpr double kPanelCatchUpSeconds = 0.2;  // the panel told again after a new one came

class GuestInbox : public TransportListener {
 public:
  struct Message {
    std::string subject;
    std::vector<std::uint8_t> bytes;
  };
  void onMessage(std::string_view subject, Bytes bytes) override {
    {
      std::lock_guard lock(mutex_);
      if (messages_.size() >= 4096) messages_.pop_front();  // a flood: the oldest go, a sync mends it
      messages_.push_back({std::string(subject), {bytes.begin(), bytes.end()}});
    }
    wake_.notify_one();
  }
  void onConnected() override {
    {
      std::lock_guard lock(mutex_);
      connected_ = true;
    }
    wake_.notify_one();
  }
  // What arrived, waiting up to ms for something; whether the connection came (back) up.
  std::deque<Message> take(int ms, bool& connected) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !messages_.empty() || connected_; });
    connected = std::exchange(connected_, false);
    return std::exchange(messages_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Message> messages_;
  bool connected_ = false;
};

double seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void sayOnBottomRow(Screen& screen, std::u32string_view text) {
  for (int col = 1; col <= kScreenCols; ++col) {
    Cell& c = screen.at(kScreenRows, col);
    const std::size_t i = static_cast<std::size_t>(col - 1);
    c = Cell{i < text.size() ? text[i] : U' ', 0, 7, false};
  }
}

}  // namespace

void runGuest(Backend& local, Transport& transport, const RoomLink& link) {
  const RoomSubjects subjects{link.room};
  GuestInbox inbox;
  transport.setListener(&inbox);
  transport.subscribe(subjects.screen());
  transport.subscribe(subjects.control());
  GuestView view;
  // The host's panel, shown by this back end where it has room (F8 shows or hides it here).
  local.attachPanel(view.panelPainter());
  bool hostLeft = false;
  // A back end paints its panel at most so often: told again for a moment after a new one
  // came, so that the last of a burst is painted too.
  double panelUntil = -1;
  bool wantSync = true;
  double lastSync = -1e9;
  double lastBeat = -1e9;
  const auto publish = [&](const std::string& subject, const std::vector<std::uint8_t>& bytes) {
    transport.publish(subject, bytes);
  };
  for (;;) {
    bool connected = false;
    std::deque<GuestInbox::Message> arrived = inbox.take(kKeyLookMs, connected);
    if (const std::string why = transport.refusal(); !why.empty())
      throw RoomUnavailable("cannot follow the room: " + why + " (the link is not this room's)");
    const double t = seconds();
    if (connected) {
      wantSync = true;
      lastSync = -1e9;
      lastBeat = -1e9;
    }
    bool redraw = false;
    for (const GuestInbox::Message& m : arrived) {
      if (m.subject == subjects.screen()) {
        const GuestView::Result r = view.take(m.bytes);
        if (r.outcome == GuestView::Outcome::Drawn) redraw = true;
        if (r.outcome == GuestView::Outcome::NeedSync) wantSync = true;
        if (r.outcome == GuestView::Outcome::Panel) panelUntil = t + kPanelCatchUpSeconds;
        if (r.outcome == GuestView::Outcome::Tone) {
          if (redraw) local.present(view.frame().screen());
          redraw = false;
          local.speaker().play(r.tone.hz, r.tone.seconds, r.tone.beep);
        }
      } else if (m.subject == subjects.control()) {
        const std::string_view json(reinterpret_cast<const char*>(m.bytes.data()), m.bytes.size());
        const ControlRead c = decodeControl(json);
        if (link.seat > 0 && c.warnSeat == link.seat) local.speaker().play(kWarnHz, kWarnSeconds, true);
        if (c.control && c.control->state == ControlMessage::State::HostLeft && !hostLeft) {
          hostLeft = true;
          redraw = true;
        }
      }
    }
    if (t <= panelUntil) local.panelMayHaveChanged();
    if (view.inStep()) wantSync = false;
    if (wantSync && !hostLeft && t - lastSync >= kSyncEverySeconds) {
      lastSync = t;
      publish(subjects.sync(), encodeSync(link.seat));
    }
    if (link.seat > 0 && t - lastBeat >= kHeartbeatSeconds) {
      lastBeat = t;
      publish(subjects.keys(link.seat), encodeHeartbeat());
    }
    if (redraw) {
      Screen s = view.frame().screen();
      if (hostLeft) sayOnBottomRow(s, U" the host has left: this board stays as it was (Ctrl-C closes)");
      local.present(s);
    }
    // Keys typed here go to the host; the host's rules say which count.
    for (Key k = local.pollKey(); !k.empty(); k = local.pollKey()) {
      if (link.seat > 0 && !hostLeft && keyValid(k)) publish(subjects.keys(link.seat), encodeKey({view.seq(), k}));
    }
  }
}

std::unique_ptr<NatsTransport> connectGuest(const RoomLink& link) {
  try {
    const std::string name = link.seat == 0 ? "estatium onlooker" : "estatium seat " + std::to_string(link.seat);
    return std::make_unique<NatsTransport>(link.nats, link.token, name);
  } catch (const std::runtime_error& e) {
    throw RoomUnavailable(std::string("cannot join the room: ") + e.what());
  }
}

HostedRoom::HostedRoom(const std::string& serviceUrl, const std::string& pageUrl) : page_(pageUrl) {
  try {
    room_ = openRoom(serviceUrl);
    if (page_.empty()) page_ = room_.page;
    transport_ = std::make_unique<NatsTransport>(room_.nats, room_.hostToken, "estatium host");
  } catch (const std::runtime_error& e) {
    throw RoomUnavailable(std::string("cannot open a room: ") + e.what());
  }
}

HostedRoom::~HostedRoom() {
  if (host_) host_->close();
  if (transport_) transport_->flush(1);
}

std::string HostedRoom::linksText() const {
  std::string out = "estatium: a room is open for this game (" + room_.room + ")\n";
  for (int seat = 1; seat <= kSeatCount; ++seat)
    out += "  seat " + std::to_string(seat) + ": " + joinLink(page_, room_.link(seat)) + "\n";
  out += "  onlookers: " + joinLink(page_, room_.link(0)) + "\n";
  out += "  (seat n is the n-th player whose name is typed; estatium --join LINK joins from a terminal)\n";
  return out;
}

Backend& HostedRoom::wrap(Backend& inner) {
  host_ = std::make_unique<HostBackend>(inner, *transport_, room_.room, HostRules{}, seconds);
  host_->setWaitStep(0.005);  // the host's own keys within 5 ms; a guest's wake the wait at once
  host_->start();
  return *host_;
}

}  // namespace estatium::online
