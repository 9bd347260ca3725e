// SPDX-License-Identifier: MIT
#include "platform/online/host_backend.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/online/control_message.h"
#include "platform/shared/utf8.h"

namespace estatium::online {

namespace {

// Messages of one seat (or of sync requests and strangers, together) waiting for the
// game's thread; beyond this a flood is dropped on arrival, and never crowds out another
// seat's keys. Far more than a seat's keys that may count at once.
constexpr std::size_t kIncomingCap = 256;
// Longer than the least time between two paintings of a back end's panel.
constexpr double kInnerPanelCatchUp = 0.1;

// The rooms the panel is painted for: those a window or a page makes beside the screen and
// below it when the screen would fill it alone. A guest's own room is fitted from these.
constexpr PanelRoom kPanelRooms[kPanelLayoutCount] = {
    {PanelRoom::Place::side, kScreenRows, kPanelSideCols, 0},
    {PanelRoom::Place::below, kPanelBelowRows, kScreenCols, 0},
};

}  // namespace

int RoomSubjects::seatOfKeys(std::string_view subject) const {
  const std::string prefix = "est." + room + ".keys.";
  if (subject.size() != prefix.size() + 1 || subject.substr(0, prefix.size()) != prefix) return 0;
  const char s = subject.back();
  return s >= '1' && s <= '0' + kSeatCount ? s - '0' : 0;
}

HostBackend::HostBackend(Backend& inner, Transport& transport, std::string room, HostRules rules,
                         std::function<double()> clock)
    : inner_(inner),
      transport_(transport),
      subjects_{std::move(room)},
      rules_(rules),
      clock_(std::move(clock)),
      speaker_(*this) {
  for (SeatState& s : seats_) s.tokens = rules_.keyBurst;
}

HostBackend::~HostBackend() {
  try {
    close();
  } catch (...) {
    // The end of the program: nothing more to tell anyone.
  }
}

double HostBackend::clock() { return clock_ ? clock_() : inner_.now(); }

void HostBackend::start() {
  if (started_) return;
  transport_.setListener(this);
  transport_.subscribe(subjects_.allKeys());
  transport_.subscribe(subjects_.sync());
  started_ = true;
  const double t = clock();
  syncAt_ = t;
  for (SeatState& s : seats_) s.tokensAt = t;
  publishControl();
  publishFrame(true);
  publishPanels(true);
}

void HostBackend::attachPanel(PanelPainter painter) {
  painter_ = std::move(painter);
  inner_.attachPanel([this](const PanelRoom& room) -> const CellGrid& { return panelWithRoomLine(room); });
  panelDirty_ = true;
  service();
}

// As the page host's line says it: the seats' players, "(away)" while not connected; a
// seat not named yet (before the game starts) only while someone is connected at it.
std::string HostBackend::roomLine() const {
  std::string who;
  for (const SeatPresence& s : presence()) {
    if (s.name.empty() && !s.connected) continue;
    if (!who.empty()) who += ", ";
    who += s.name.empty() ? "seat " + std::to_string(s.seat) : s.name + (s.connected ? "" : " (away)");
  }
  return "Online: " + (who.empty() ? std::string("no one has joined yet") : who);
}

const CellGrid& HostBackend::panelWithRoomLine(const PanelRoom& room) {
  PanelRoom above = room;
  above.rows -= 1;
  if (room.place == PanelRoom::Place::none || above.rows <= 0 || room.cols <= 0) return painter_(room);
  const CellGrid& game = painter_(above);
  if (game.rows != above.rows || game.cols != room.cols) return painter_(room);
  roomPanel_ = CellGrid(room.rows, room.cols);
  std::copy(game.cells.begin(), game.cells.end(), roomPanel_.cells.begin());
  constexpr int kLabel = 7;  // "Online:", bright
  const std::u32string text = decodeUtf8(roomLine());
  for (int col = 1; col <= room.cols && col <= static_cast<int>(text.size()); ++col) {
    const char32_t ch = text[static_cast<std::size_t>(col - 1)];
    Cell& cell = roomPanel_.at(room.rows, col);
    cell.ch = ch < 0x20 || (ch >= 0x7F && ch < 0xA0) ? U' ' : ch;
    cell.fg = col <= kLabel ? 15 : 7;
  }
  return roomPanel_;
}

void HostBackend::roomLineChanged() {
  if (!painter_) return;
  panelDirty_ = true;
  inner_.panelMayHaveChanged();
  innerPanelAt_ = inner_.now();
  innerPanelStale_ = true;
}

void HostBackend::panelMayHaveChanged() {
  inner_.panelMayHaveChanged();
  innerPanelAt_ = inner_.now();
  innerPanelStale_ = true;
  panelDirty_ = true;
  service();
}

void HostBackend::publishPanels(bool whole) {
  if (!started_ || closed_ || !painter_) return;
  lastPanel_ = clock();
  panelDirty_ = false;
  bool seqTaken = false;
  for (int i = 0; i < kPanelLayoutCount; ++i) {
    CellGrid grid = panelWithRoomLine(kPanelRooms[i]);  // a copy: its cells change at the next call
    CellGrid& shown = panelsShown_[static_cast<std::size_t>(i)];
    if (!whole && grid == shown) continue;
    if (!seqTaken) {
      ++panelSeq_;
      seqTaken = true;
    }
    const std::vector<std::uint8_t> bytes =
        encodePanel({panelSeq_, static_cast<PanelLayoutKind>(i), grid}, rules_.compressFrames);
    shown = std::move(grid);
    ++counts_.panelsPublished;
    counts_.bytesPublished += bytes.size();
    transport_.publish(subjects_.screen(), bytes);
  }
}

void HostBackend::close() {
  if (closed_) return;
  if (started_) {
    ControlMessage c = controlNow();
    c.state = ControlMessage::State::HostLeft;
    const std::string json = encodeControl(c);
    transport_.publish(subjects_.control(), Bytes(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
  }
  closed_ = true;
  transport_.setListener(nullptr);
}

void HostBackend::present(const Screen& screen) {
  inner_.present(screen);
  current_ = Frame::of(screen, false);
  cursorShown_ = false;
  anyShown_ = true;
  publishFrame(false);
  service();
}

void HostBackend::publishFrame(bool full) {
  current_.cursorShown = cursorShown_;
  if (!started_ || closed_) return;
  std::vector<std::uint8_t> bytes;
  if (full) {
    bytes = encodeFullFrame(++seq_, current_, rules_.compressFrames);
    ++counts_.framesPublished;
  } else {
    DiffMessage d = diffFrames(seq_ + 1, shown_, current_);
    const bool cursorSame = shown_.cursorRow == current_.cursorRow && shown_.cursorCol == current_.cursorCol &&
                            shown_.cursorShown == current_.cursorShown;
    if (d.runs.empty() && cursorSame && !forceDiff_) return;
    ++seq_;
    bytes = encodeDiff(d);
    ++counts_.diffsPublished;
  }
  forceDiff_ = false;
  shown_ = current_;
  counts_.bytesPublished += bytes.size();
  transport_.publish(subjects_.screen(), bytes);
}

void HostBackend::ToneTap::play(double hz, double seconds, bool beep) {
  host_.inner_.speaker().play(hz, seconds, beep);
  if (!host_.started_ || host_.closed_) return;
  const std::vector<std::uint8_t> bytes =
      encodeTone({host_.seq_, static_cast<float>(hz), static_cast<float>(seconds), beep});
  ++host_.counts_.tonesPublished;
  host_.counts_.bytesPublished += bytes.size();
  host_.transport_.publish(host_.subjects_.screen(), bytes);
}

void HostBackend::setSeating(const Seating& seating) {
  inner_.setSeating(seating);
  if (seating == seating_) return;
  const bool turnChanged = seating.phase != seating_.phase || seating.turnSeat != seating_.turnSeat;
  const bool namesChanged = seating.names != seating_.names;
  seating_ = seating;
  if (namesChanged) roomLineChanged();
  if (turnChanged) {
    // Keys typed before this turn began were meant for another: the turn starts with a
    // frame of its own, and keys typed against an older one are stale.
    for (SeatState& s : seats_) s.pending.clear();
    if (started_ && !closed_) {
      forceDiff_ = true;
      publishFrame(false);
      turnStartSeq_ = seq_;
    } else {
      turnStartSeq_ = seq_ + 1;
    }
  }
  publishControl();
}

Key HostBackend::pollKey() {
  service();
  const Key k = inner_.pollKey();
  if (!k.empty()) return k;
  if (std::optional<Key> seat = nextSeatKey()) return *seat;
  return Key::none();
}

Key HostBackend::waitKey() {
  if (!cursorShown_) {
    cursorShown_ = true;
    publishFrame(false);
  }
  // The wrapped back end shows its cursor as in a wait for a key of its own, until a key
  // comes or the wait ends otherwise (the program told to end).
  struct Awaited {
    explicit Awaited(Backend& b) : backend(b) { backend.keyAwaited(true); }
    ~Awaited() { backend.keyAwaited(false); }
    Awaited(const Awaited&) = delete;
    Awaited& operator=(const Awaited&) = delete;
    Backend& backend;
  } awaited(inner_);
  for (;;) {
    const Key k = pollKey();
    if (!k.empty()) return k;
    waitForMessages(waitStep_);
    // The wrapped back end paints its panel at most so often and catches up in its own
    // waits, which this wait replaces: it is told again once that time has passed.
    if (innerPanelStale_ && inner_.now() - innerPanelAt_ >= kInnerPanelCatchUp) {
      innerPanelStale_ = false;
      inner_.panelMayHaveChanged();
    }
  }
}

void HostBackend::waitForMessages(double seconds) {
#ifdef __EMSCRIPTEN__
  // One thread: messages come from the page's script while the back end sleeps.
  inner_.sleep(seconds);
#else
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, std::chrono::duration<double>(seconds),
                    [this] { return !incoming_.empty() || reconnected_; });
#endif
}

void HostBackend::sleep(double seconds) {
  // In slices, so that the room is served while the game pauses.
  constexpr double kSlice = 0.005;
  while (seconds > 0) {
    const double step = std::min(seconds, kSlice);
    inner_.sleep(step);
    seconds -= step;
    service();
  }
}

std::optional<Key> HostBackend::nextSeatKey() {
  if (seating_.phase != Seating::Phase::Play) return std::nullopt;
  const int seat = seating_.turnSeat;
  if (seat < 1 || seat > kSeatCount) return std::nullopt;
  std::deque<Key>& pending = seats_[static_cast<std::size_t>(seat)].pending;
  if (pending.empty()) return std::nullopt;
  const Key k = pending.front();
  pending.pop_front();
  ++counts_.keysTaken;
  return k;
}

void HostBackend::onMessage(std::string_view subject, Bytes bytes) {
  const std::size_t from = static_cast<std::size_t>(subjects_.seatOfKeys(subject));
  std::lock_guard lock(mutex_);
  if (queued_[from] >= kIncomingCap) {
    ++droppedOnArrival_;
    return;
  }
  ++queued_[from];
  incoming_.push_back({std::string(subject), std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
  arrived_.notify_one();
}

void HostBackend::onConnected() {
  std::lock_guard lock(mutex_);
  reconnected_ = true;
  arrived_.notify_one();
}

void HostBackend::onDisconnected() {}

void HostBackend::service() {
  if (!started_ || closed_) return;
  std::vector<Incoming> arrived;
  bool reconnected = false;
  {
    std::lock_guard lock(mutex_);
    arrived.swap(incoming_);
    queued_.fill(0);
    reconnected = std::exchange(reconnected_, false);
    counts_.overCap += std::exchange(droppedOnArrival_, 0);
  }
  const double t = clock();
  if (reconnected) {
    // Whatever was published while the connection was down is lost: start again whole.
    publishFrame(true);
    publishPanels(true);
    publishControl();
  }
  for (const Incoming& m : arrived) {
    if (m.subject == subjects_.sync()) {
      if (decodeSync(m.bytes)) {
        syncPending_ = true;
      } else {
        ++counts_.malformed;
      }
      continue;
    }
    const int seat = subjects_.seatOfKeys(m.subject);
    if (seat == 0) {
      ++counts_.malformed;
      continue;
    }
    takeSeatMessage(seat, m.bytes, t);
  }
  // Full frames on request, at most syncsPerSecond in all; one frame answers every
  // request that came meanwhile.
  syncTokens_ = std::min(1.0, syncTokens_ + (t - syncAt_) * rules_.syncsPerSecond);
  syncAt_ = t;
  if (syncPending_ && syncTokens_ >= 1) {
    syncTokens_ -= 1;
    syncPending_ = false;
    ++counts_.syncsAnswered;
    publishFrame(true);
    publishPanels(true);
  }
  if (panelDirty_ && t - lastPanel_ >= 1 / rules_.panelsPerSecond) publishPanels(false);
  updatePresence(t);
  if (t - lastControl_ >= rules_.controlEverySeconds) publishControl();
}

void HostBackend::takeSeatMessage(int seat, Bytes bytes, double t) {
  Decoded<SeatMessage> d = decodeSeat(bytes);
  if (!d) {
    ++counts_.malformed;
    return;
  }
  SeatState& s = seats_[static_cast<std::size_t>(seat)];
  s.lastHeard = t;
  const KeyMessage* key = std::get_if<KeyMessage>(&*d.message);
  if (key == nullptr) return;  // a heartbeat
  const bool turn = seating_.phase == Seating::Phase::Play && seating_.turnSeat == seat;
  if (!turn || (key->key.keyCode() == kF10 && !rules_.guestsEndGame)) {
    ++counts_.outOfTurn;
    return;
  }
  if (key->seq > seq_) {
    ++counts_.malformed;  // typed against a screen never sent
    return;
  }
  if (key->seq < turnStartSeq_) {
    ++counts_.stale;
    return;
  }
  s.tokens = std::min(rules_.keyBurst, s.tokens + (t - s.tokensAt) * rules_.keysPerSecond);
  s.tokensAt = t;
  if (s.tokens < 1 || s.pending.size() >= kSeatKeyCap) {
    ++counts_.overCap;
    if (t - s.lastWarn >= rules_.warnEverySeconds) {
      s.lastWarn = t;
      publishWarn(seat);
    }
    return;
  }
  s.tokens -= 1;
  s.pending.push_back(key->key);
}

void HostBackend::updatePresence(double t) {
  bool changed = false;
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    SeatState& s = seats_[static_cast<std::size_t>(seat)];
    const bool connected = t - s.lastHeard < rules_.presenceTimeout;
    if (connected != s.connected) {
      s.connected = connected;
      changed = true;
    }
  }
  if (!changed) return;
  publishControl();
  roomLineChanged();
  if (showPresence_) showPresence_(presence());
}

std::vector<SeatPresence> HostBackend::presence() const {
  std::vector<SeatPresence> out;
  for (int seat = 1; seat <= kSeatCount; ++seat) {
    const std::size_t i = static_cast<std::size_t>(seat);
    out.push_back({seat, i <= seating_.names.size() ? seating_.names[i - 1] : std::string(), seats_[i].connected});
  }
  return out;
}

ControlMessage HostBackend::controlNow() const {
  ControlMessage c;
  switch (seating_.phase) {
    case Seating::Phase::Setup: c.state = ControlMessage::State::Setup; break;
    case Seating::Phase::Play: c.state = ControlMessage::State::Play; break;
    case Seating::Phase::End: c.state = ControlMessage::State::End; break;
  }
  c.turnSeat = seating_.phase == Seating::Phase::Play ? seating_.turnSeat : 0;
  c.seats = presence();
  return c;
}

void HostBackend::publishControl() {
  if (!started_ || closed_) return;
  lastControl_ = clock();
  const std::string json = encodeControl(controlNow());
  transport_.publish(subjects_.control(), Bytes(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
}

void HostBackend::publishWarn(int seat) {
  ++counts_.warnsSent;
  const std::string json = encodeWarn(seat);
  transport_.publish(subjects_.control(), Bytes(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
}

}  // namespace estatium::online
