// SPDX-License-Identifier: MIT
#include "app/web_online.h"

#include <cstdlib>
#include <cstring>
#include <memory>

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
  host_->start();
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

void PageHost::sleep(double seconds) { active().sleep(seconds); }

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

}  // namespace estatium
