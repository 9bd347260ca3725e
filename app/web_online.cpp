// SPDX-License-Identifier: MIT
#include "app/web_online.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "platform/web/web_imports.h"

namespace estatium {

namespace {

// How long the host wrapper's wait for a key lasts between its looks at the room: any
// event of the page (a key, a message that arrived) ends it at once.
constexpr double kHostWaitStep = 0.25;

std::string onlineRoom() {
  char* room = estatium_web_online_room();
  if (room == nullptr) return {};
  std::string code(room);
  std::free(room);
  return code;
}

}  // namespace

// --- The transport ----------------------------------------------------------------------

void WebTransport::publish(const std::string& subject, online::Bytes bytes) {
  estatium_web_net_publish(subject.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void WebTransport::subscribe(const std::string& subject) { estatium_web_net_subscribe(subject.c_str()); }

bool WebTransport::connected() const { return estatium_web_net_connected() != 0; }

bool WebTransport::pump() {
  bool any = false;
  while (std::uint8_t* raw = estatium_web_net_take()) {
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> block(raw, &std::free);
    std::int32_t kind = 0;
    std::int32_t length = 0;
    std::memcpy(&kind, raw, 4);
    std::memcpy(&length, raw + 4, 4);
    const std::uint8_t* data = raw + 8;
    const auto size = static_cast<std::size_t>(length);
    any = true;
    switch (kind) {
      case kEstatiumNetMessage: {
        const void* nul = std::memchr(data, 0, size);
        if (nul == nullptr || listener_ == nullptr) break;
        const auto subjectLength = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data);
        listener_->onMessage(std::string_view(reinterpret_cast<const char*>(data), subjectLength),
                             online::Bytes(data + subjectLength + 1, size - subjectLength - 1));
        break;
      }
      case kEstatiumNetUp:
        if (listener_ != nullptr) listener_->onConnected();
        break;
      case kEstatiumNetDown:
        if (listener_ != nullptr) listener_->onDisconnected();
        break;
      case kEstatiumNetRoomOpened: roomOpened_ = true; break;
      default: break;
    }
  }
  return any;
}

// --- The page as a host -----------------------------------------------------------------

PageHost::PageHost(WebBackend& web, WebTransport& transport)
    : web_(web), transport_(transport), inner_(*this), speaker_(*this) {}

Backend& PageHost::active() {
  startWhenOpened();
  if (host_) return *host_;
  return web_;
}

// The room begins with what the game shows now and whose turn it is.
void PageHost::startWhenOpened() {
  if (host_ || !transport_.roomOpened()) return;
  const std::string room = onlineRoom();
  if (room.empty()) return;
  host_.emplace(inner_, transport_, room);
  host_->setWaitStep(kHostWaitStep);
  host_->setSeating(seating_);
  host_->present(last_);
  if (painter_) host_->attachPanel(painter_);
  host_->start();
}

void PageHost::attachPanel(PanelPainter painter) {
  painter_ = painter;
  web_.attachPanel(std::move(painter));
  if (host_) host_->attachPanel(painter_);
}

void PageHost::panelMayHaveChanged() {
  web_.panelMayHaveChanged();
  if (host_) host_->panelMayHaveChanged();
}

void PageHost::present(const Screen& screen) {
  last_ = screen;
  active().present(screen);
}

Key PageHost::pollKey() { return active().pollKey(); }

Key PageHost::waitKey() {
  struct EndWait {
    PageHost& page;
    ~EndWait() {
      page.inKeyWait_ = false;
      page.web_.endKeyWait();
    }
  } end{*this};
  web_.beginKeyWait();
  for (;;) {
    startWhenOpened();
    if (host_) {
      inKeyWait_ = true;
      return host_->waitKey();
    }
    const Key k = web_.pollKey();
    if (!k.empty()) return k;
    web_.waitAwhile(1e9);
  }
}

// The room is served while the game pauses, at every event of the page (a message that
// arrived) and at the pause's end, in one wait of the page rather than the host wrapper's
// slices: a page out of sight has its waits held to a second each.
void PageHost::sleep(double seconds) {
  startWhenOpened();
  if (!host_) {
    web_.sleep(seconds);
    return;
  }
  const double until = web_.now() + std::max(0.0, seconds);
  host_->service();
  while (web_.now() < until) {
    web_.waitOnce(until - web_.now());
    host_->service();
  }
}

void PageHost::setSeating(const Seating& seating) {
  seating_ = seating;
  active().setSeating(seating);
}

void PageHost::close() {
  if (host_) host_->close();
}

void PageHost::service() {
  if (host_) host_->service();
}

void PageHost::Inner::sleep(double seconds) {
  if (page_.inKeyWait_) {
    page_.web_.waitAwhile(seconds);
  } else {
    page_.web_.sleep(seconds);
  }
}

void PageHost::PageSpeaker::play(double hz, double seconds, bool beep) {
  page_.active().speaker().play(hz, seconds, beep);
}

// --- The page as a guest ----------------------------------------------------------------

namespace {

constexpr double kHeartbeatEvery = 5;  // seconds between a seat's heartbeats
constexpr double kSyncEvery = 0.5;     // a guest out of step asks again this often
constexpr double kGuestWaitStep = 1;   // the longest wait between looks at the clock
constexpr std::size_t kGuestQueueCap = 4096;

class PageGuest final : public online::TransportListener {
 public:
  PageGuest(WebBackend& web, WebTransport& transport, std::string room, int seat)
      : web_(web), transport_(transport), subjects_{std::move(room)}, seat_(seat) {}

  void run() {
    transport_.setListener(this);
    transport_.subscribe(subjects_.screen());
    transport_.subscribe(subjects_.control());
    web_.onEvents([this] { return transport_.pump(); });
    web_.gameStarts();
    // The host's panel, drawn by the page where it has room (F8 shows or hides it here).
    web_.attachPanel(view_.panelPainter());
    web_.present(Screen{});
    for (;;) {
      takeArrived();
      const double t = web_.now();
      if (up_ && (!view_.inStep() || syncWanted_) && t - lastSync_ >= kSyncEvery) {
        lastSync_ = t;
        syncWanted_ = false;
        const std::vector<std::uint8_t> sync = online::encodeSync(seat_);
        transport_.publish(subjects_.sync(), sync);
      }
      if (up_ && seat_ > 0 && t - lastHeartbeat_ >= kHeartbeatEvery) {
        lastHeartbeat_ = t;
        transport_.publish(subjects_.keys(seat_), online::encodeHeartbeat());
      }
      // Keys typed at this page go to the host, against the screen shown; an onlooker's,
      // or any typed before the host's screen came, go nowhere.
      for (Key k = web_.pollKey(); !k.empty(); k = web_.pollKey()) {
        if (seat_ > 0 && view_.inStep() && online::keyValid(k)) {
          transport_.publish(subjects_.keys(seat_), online::encodeKey({view_.seq(), k}));
        }
      }
      if (!arrived_.empty()) continue;
      const double untilHeartbeat = seat_ > 0 ? lastHeartbeat_ + kHeartbeatEvery - t : kGuestWaitStep;
      web_.waitAwhile(std::clamp(untilHeartbeat, 0.0, kGuestWaitStep), view_.frame().cursorShown);
    }
  }

  void onMessage(std::string_view subject, online::Bytes bytes) override {
    if (subject != subjects_.screen() || arrived_.size() >= kGuestQueueCap) return;
    arrived_.emplace_back(bytes.begin(), bytes.end());
  }
  void onConnected() override {
    up_ = true;
    // Whatever was sent while the connection was down is lost: the page's script has asked
    // for the screen whole as it connected (this asks again should no frame come), and the
    // host hears from this seat at once.
    lastSync_ = web_.now();
    lastHeartbeat_ = -1e9;
  }
  void onDisconnected() override { up_ = false; }

 private:
  void takeArrived() {
    bool drawn = false;
    while (!arrived_.empty()) {
      const std::vector<std::uint8_t> bytes = std::move(arrived_.front());
      arrived_.pop_front();
      const online::GuestView::Result r = view_.take(bytes);
      switch (r.outcome) {
        case online::GuestView::Outcome::Drawn: drawn = true; break;
        case online::GuestView::Outcome::Tone:
          if (drawn) show();
          drawn = false;
          web_.speaker().play(r.tone.hz, r.tone.seconds, r.tone.beep);
          break;
        case online::GuestView::Outcome::NeedSync: syncWanted_ = true; break;
        case online::GuestView::Outcome::Panel: panelUntil_ = web_.now() + kPanelCatchUp; break;
        case online::GuestView::Outcome::Ignored: break;
      }
    }
    if (drawn) show();
    // The page paints its panel at most so often: told again for a moment after a new one
    // came, so that the last of a burst is painted too.
    if (web_.now() <= panelUntil_) web_.panelMayHaveChanged();
  }
  void show() {
    web_.present(view_.frame().screen());
    web_.tellAskedIfChanged();
  }

  WebBackend& web_;
  WebTransport& transport_;
  online::RoomSubjects subjects_;
  int seat_;
  online::GuestView view_;
  std::deque<std::vector<std::uint8_t>> arrived_;
  bool up_ = false;
  double panelUntil_ = -1;
  static constexpr double kPanelCatchUp = 0.2;
  bool syncWanted_ = false;  // a gap or a refused message: a full frame is asked for
  double lastSync_ = -1e9;
  double lastHeartbeat_ = -1e9;
};

}  // namespace

int runPageGuest(WebBackend& web, WebTransport& transport) {
  const int seat = estatium_web_online_seat();
  const std::string room = onlineRoom();
  if (room.empty() || seat < 0 || seat > online::kSeatCount) return 1;
  PageGuest guest(web, transport, room, seat);
  try {
    guest.run();
  } catch (const PlatformExit&) {
    // The page went away.
  }
  return 0;
}

}  // namespace estatium
