// SPDX-License-Identifier: MIT
// Online play in the web page: the page's connection to the relay (online.js, reached
// through the web back end's imports) as online play's Transport, and the page's game
// shared with a room once the player opens one (the host wrapper around the web back end,
// with the same rules and messages as the native host).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/online/guest_view.h"
#include "platform/online/host_backend.h"
#include "platform/online/transport.h"
#include "platform/web/web_backend.h"

namespace estatium {

// The page's connection: what the program publishes and subscribes goes to online.js,
// what arrives waits there (and wakes the program) until pump() hands it to the listener.
class WebTransport final : public online::Transport {
 public:
  void publish(const std::string& subject, online::Bytes bytes) override;
  void subscribe(const std::string& subject) override;
  void setListener(online::TransportListener* listener) override { listener_ = listener; }
  bool connected() const override;

  // Hands what arrived to the listener, in order: true when anything did.
  bool pump();
  // The player opened a room on the page (seen by pump()).
  bool roomOpened() const { return roomOpened_; }

 private:
  online::TransportListener* listener_ = nullptr;
  bool roomOpened_ = false;
};

// The page's game as the web back end alone, as ever, until the player opens a room; from
// then on through the host wrapper, which shows and sounds everything on the page as
// before and shares it with the room.
class PageHost final : public Backend {
 public:
  PageHost(WebBackend& web, WebTransport& transport);

  void present(const Screen& screen) override;
  Key pollKey() override;
  Key waitKey() override;
  double now() override { return web_.now(); }
  void sleep(double seconds) override;
  TimeOfDay timeOfDay() override { return web_.timeOfDay(); }
  void seedRandom(unsigned seed) override { web_.seedRandom(seed); }
  float random() override { return web_.random(); }
  Speaker& speaker() override { return speaker_; }
  FileStore& files() override { return web_.files(); }
  Surface surface() const override { return web_.surface(); }
  void setSeating(const Seating& seating) override;
  // The panel is the page's own, with a room open or not, and published to the room.
  void attachPanel(PanelPainter painter) override;
  void panelMayHaveChanged() override;

  // The page is going away: the room is told the host has left.
  void close();
  // Runs the room's rules on what arrived (the page calls it at every look at its events).
  void service();
  bool hosting() const { return host_.has_value(); }

 private:
  // The web back end as the host wrapper sees it: its waits between looks at the keys are
  // the page's own waits for a key (the cursor blinking, woken by any event).
  class Inner final : public Backend {
   public:
    explicit Inner(PageHost& page) : page_(page) {}
    void present(const Screen& screen) override { page_.web_.present(screen); }
    Key pollKey() override { return page_.web_.pollKey(); }
    Key waitKey() override { return page_.web_.waitKey(); }
    double now() override { return page_.web_.now(); }
    void sleep(double seconds) override;
    TimeOfDay timeOfDay() override { return page_.web_.timeOfDay(); }
    void seedRandom(unsigned seed) override { page_.web_.seedRandom(seed); }
    float random() override { return page_.web_.random(); }
    Speaker& speaker() override { return page_.web_.speaker(); }
    FileStore& files() override { return page_.web_.files(); }
    Surface surface() const override { return page_.web_.surface(); }

   private:
    PageHost& page_;
  };
  // Tones go where the screen goes: to the room too once there is one.
  class PageSpeaker final : public Speaker {
   public:
    explicit PageSpeaker(PageHost& page) : page_(page) {}
    void play(double hz, double seconds, bool beep) override;

   private:
    PageHost& page_;
  };

  Backend& active();
  void startWhenOpened();

  WebBackend& web_;
  WebTransport& transport_;
  Inner inner_;
  PageSpeaker speaker_;
  std::optional<online::HostBackend> host_;
  Screen last_;
  Seating seating_;
  PanelPainter painter_;
  bool inKeyWait_ = false;
};

// The page opened with a room's link: the host's screen shown and its tones sounded, the
// keys typed sent to the host against the screen shown (an onlooker's go nowhere), a
// heartbeat every 5 s, a full frame asked for after a gap or a reconnect. Returns when the
// page goes away. It never reads nor writes the page's saved games.
int runPageGuest(WebBackend& web, WebTransport& transport);

}  // namespace estatium
