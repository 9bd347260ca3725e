// SPDX-License-Identifier: MIT
// The host of a room: a Backend that wraps the back end the game runs on (terminal,
// window, page or headless) and shares it with the room through a Transport. What the
// game shows is shown as before and published (a full frame, then diffs), its tones are
// played and published, and the keys of the room's seats are merged into the host's own
// under the host's rules:
//   - the host's own keys always count; a seat's keys only during play while it is that
//     seat's turn (the game says whose turn it is through setSeating);
//   - a seat's pending keys are capped at 15 and its rate limited (a token bucket); the
//     excess is dropped and that seat warned with a control message;
//   - a key typed against a screen older than the start of the current seat's turn is
//     stale and dropped, as is a malformed message (each counted);
//   - a sync request is answered with a full frame, at most 5 a second in all;
//   - the panel beside the screen (the board and the log) is painted for two fixed rooms,
//     beside the screen and below it, and published when its cells change, at most 4
//     times a second; whole again with each full frame sent on request or on reconnecting;
//   - the control message (state, whose turn, the seats and who is connected) goes out on
//     every change and every 5 s; "host-left" when the host ends (close()).
// Messages arrive on any thread (onMessage only queues them); the rules run on the game's
// thread, whenever the game calls into the back end.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/online/control_message.h"
#include "platform/online/frame_codec.h"
#include "platform/online/transport.h"
#include "platform/shared/backend.h"

namespace estatium::online {

inline constexpr std::size_t kSeatKeyCap = 15;  // the game's own buffer of keys typed ahead

struct HostRules {
  double keysPerSecond = 20;       // a seat's rate: the token bucket's refill
  double keyBurst = 15;            // and its size
  double syncsPerSecond = 5;       // full frames sent on request, in all
  double controlEverySeconds = 5;  // the control message repeated
  double presenceTimeout = 12;     // a seat is connected while heartbeats come this often
  double warnEverySeconds = 0.5;   // a flooding seat is warned at most this often
  bool compressFrames = true;      // deflate full frames where the build can
  double panelsPerSecond = 4;      // the panel published at most this often
  // Guests' F10 (which ends the game and closes the host's program) is dropped: only the
  // host ends the game.
  bool guestsEndGame = false;
};

// What the host counted, for its line and the tests.
struct HostCounts {
  std::uint64_t framesPublished = 0;  // full frames
  std::uint64_t diffsPublished = 0;
  std::uint64_t tonesPublished = 0;
  std::uint64_t panelsPublished = 0;  // one message a layout
  std::uint64_t bytesPublished = 0;   // on the screen subject
  std::uint64_t keysTaken = 0;        // guests' keys handed to the game
  std::uint64_t outOfTurn = 0;        // keys of a seat whose turn it is not
  std::uint64_t overCap = 0;          // dropped by the cap or the rate, or a flood on arrival
  std::uint64_t stale = 0;            // typed against an older screen than the turn's start
  std::uint64_t malformed = 0;        // messages refused by the decoders or from no seat
  std::uint64_t syncsAnswered = 0;
  std::uint64_t warnsSent = 0;
};

class HostBackend : public Backend, public TransportListener {
 public:
  // clock: seconds of real time for the rules (rates, presence, the control message);
  // by default the wrapped back end's now().
  HostBackend(Backend& inner, Transport& transport, std::string room, HostRules rules = {},
              std::function<double()> clock = {});
  ~HostBackend() override;
  HostBackend(const HostBackend&) = delete;
  HostBackend& operator=(const HostBackend&) = delete;

  // Subscribes to the room's keys and sync subjects and publishes the first control
  // message and frame. Call once the transport's listener may be this.
  void start();
  // Publishes "host-left"; afterwards nothing more is published. Called by the destructor
  // when not before.
  void close();

  // Backend.
  void present(const Screen& screen) override;
  Key pollKey() override;
  Key waitKey() override;
  double now() override { return inner_.now(); }
  void sleep(double seconds) override;
  TimeOfDay timeOfDay() override { return inner_.timeOfDay(); }
  void seedRandom(unsigned seed) override { inner_.seedRandom(seed); }
  float random() override { return inner_.random(); }
  Speaker& speaker() override { return speaker_; }
  FileStore& files() override { return inner_.files(); }
  Surface surface() const override { return inner_.surface(); }
  // The panel beside the screen is the host's own back end's, and published to the room.
  void attachPanel(PanelPainter painter) override;
  void panelMayHaveChanged() override;
  void setSeating(const Seating& seating) override;

  // TransportListener: may be called on any thread.
  void onMessage(std::string_view subject, Bytes bytes) override;
  void onConnected() override;
  void onDisconnected() override;

  // Runs the rules on what arrived: answers syncs, takes keys, repeats the control
  // message. The back-end calls above run it; a host whose game idles elsewhere may too.
  void service();
  // How long waitKey waits between looks at the wrapped back end's keys (natively a wait
  // that a guest's message ends at once; in the page the back end's own sleep).
  void setWaitStep(double seconds) { waitStep_ = seconds; }

  const HostCounts& counts() const { return counts_; }
  std::vector<SeatPresence> presence() const;
  // Called (on the game's thread) when who is connected changes: the host's line.
  void onPresenceChange(std::function<void(const std::vector<SeatPresence>&)> show) { showPresence_ = std::move(show); }
  std::uint32_t seq() const { return seq_; }

 private:
  class ToneTap : public Speaker {
   public:
    explicit ToneTap(HostBackend& host) : host_(host) {}
    void play(double hz, double seconds, bool beep) override;

   private:
    HostBackend& host_;
  };

  struct Incoming {
    std::string subject;
    std::vector<std::uint8_t> bytes;
  };
  struct SeatState {
    std::deque<Key> pending;
    double tokens = 15;
    double tokensAt = 0;
    double lastHeard = -1e9;  // the last message of this seat, for presence
    bool connected = false;
    double lastWarn = -1e9;
  };

  void publishFrame(bool full);
  void publishControl();
  // Paints the panel for the fixed rooms and publishes the layouts whose cells changed
  // (every one when whole).
  void publishPanels(bool whole);
  void publishWarn(int seat);
  // The game's panel with the room's line on its last row, which says who is connected:
  // what the host's own back end shows and the guests are sent. Where the room has no row
  // to spare, the game's panel alone.
  const CellGrid& panelWithRoomLine(const PanelRoom& room);
  std::string roomLine() const;
  // The room's line changed: the panels are painted and sent again.
  void roomLineChanged();
  void takeSeatMessage(int seat, Bytes bytes, double t);
  void updatePresence(double t);
  ControlMessage controlNow() const;
  double clock();
  std::optional<Key> nextSeatKey();

  Backend& inner_;
  Transport& transport_;
  RoomSubjects subjects_;
  HostRules rules_;
  std::function<double()> clock_;
  ToneTap speaker_;

  // Waits up to seconds for a message to arrive, looking at the wrapped back end's keys
  // between: natively woken at once by onMessage; in the page, the page's own wait.
  void waitForMessages(double seconds);

  std::mutex mutex_;  // guards incoming_ and reconnected_
  std::condition_variable arrived_;
  std::vector<Incoming> incoming_;
  std::array<std::size_t, kSeatCount + 1> queued_{};  // of incoming_, by seat (0: any other)
  bool reconnected_ = false;
  std::uint64_t droppedOnArrival_ = 0;

  bool started_ = false;
  bool closed_ = false;
  Frame current_;  // what the game shows now
  Frame shown_;    // the frame last published
  bool anyShown_ = false;
  bool forceDiff_ = false;
  bool cursorShown_ = false;
  std::uint32_t seq_ = 0;
  std::uint32_t turnStartSeq_ = 0;
  Seating seating_;
  std::array<SeatState, kSeatCount + 1> seats_{};
  double syncTokens_ = 1;
  double syncAt_ = 0;
  bool syncPending_ = false;
  double lastControl_ = -1e9;
  double waitStep_ = 0.001;
  HostCounts counts_;
  std::function<void(const std::vector<SeatPresence>&)> showPresence_;
  PanelPainter painter_;
  CellGrid roomPanel_;                                   // panelWithRoomLine's cells
  std::array<CellGrid, kPanelLayoutCount> panelsShown_;  // as last published
  bool panelDirty_ = false;
  double lastPanel_ = -1e9;
  std::uint32_t panelSeq_ = 0;
  bool innerPanelStale_ = false;  // the wrapped back end told of a change it may not have painted
  double innerPanelAt_ = 0;
};

}  // namespace estatium::online
