// SPDX-License-Identifier: MIT
#include "platform/online/host_backend.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/online/guest_view.h"
#include "tests/online/fake_transport.h"

namespace estatium::online {
namespace {

using test::FakeTransport;
using test::Published;

constexpr const char* kRoom = "ROOM";

// The headless back end, noting at each look at its keys whether a key was awaited, and
// ending the program at a look when told to.
struct Inner : HeadlessBackend {
  void keyAwaited(bool a) override { awaited = a; }
  Key pollKey() override {
    awaitedAtPoll.push_back(awaited);
    if (endAtPoll) throw PlatformExit{129, "", true};
    return HeadlessBackend::pollKey();
  }
  bool awaited = false;
  bool endAtPoll = false;
  std::vector<bool> awaitedAtPoll;
};

// A host on the headless back end with a clock the test moves, and a guest's view of what
// it published.
struct Host {
  Host() : host(inner, transport, kRoom, HostRules{}, [this] { return t; }) {
    inner.useGeneratorWhenScriptEnds(true);
    host.setWaitStep(0);
  }

  void show(char32_t ch, int col = 1) {
    screen.at(1, col).ch = ch;
    host.present(screen);
  }
  void key(int seat, std::uint32_t seq, Key k) { transport.deliver(subjects.keys(seat), encodeKey({seq, k})); }
  void key(int seat, Key k) { key(seat, host.seq(), k); }
  std::vector<Key> drain() {
    std::vector<Key> out;
    for (Key k = host.pollKey(); !k.empty(); k = host.pollKey()) out.push_back(k);
    return out;
  }
  void play(int seat) { host.setSeating({Seating::Phase::Play, seat, {"ANN", "BOB"}}); }
  std::vector<Published> controls() const { return transport.on(subjects.control()); }
  int fullFrames() const {
    int n = 0;
    for (const Published& p : transport.on(subjects.screen())) n += p.bytes[0] == 'F' ? 1 : 0;
    return n;
  }

  double t = 100;
  Inner inner;
  FakeTransport transport;
  HostBackend host;
  RoomSubjects subjects{kRoom};
  Screen screen;
};

TEST(HostBackend, PublishesTheScreenAGuestRebuildsCellForCell) {
  Host h;
  h.show(U'A');
  h.host.start();
  EXPECT_EQ(h.transport.subscribed, (std::vector<std::string>{"est.ROOM.keys.*", "est.ROOM.sync"}));
  h.show(U'B', 5);
  h.show(U'B', 5);  // nothing changed: nothing sent
  h.screen.cursorRow = 9;
  h.show(U'\u2588', 80);
  GuestView guest;
  for (const Published& p : h.transport.on(h.subjects.screen())) guest.take(p.bytes);
  EXPECT_TRUE(guest.inStep());
  EXPECT_EQ(guest.frame().screen().cells, h.inner.shown().cells);
  EXPECT_EQ(guest.frame().cursorRow, 9);
  EXPECT_EQ(h.transport.on(h.subjects.screen()).size(), 3u);  // full, diff, diff
  EXPECT_EQ(h.inner.shown().at(1, 80).ch, U'\u2588');         // the host's own screen as before
}

TEST(HostBackend, TonesArePlayedAndPublished) {
  Host h;
  h.host.start();
  h.host.speaker().play(523.25, 0.1, false);
  ASSERT_EQ(h.inner.tones.size(), 1u);
  const Published last = h.transport.on(h.subjects.screen()).back();
  Decoded<ScreenMessage> d = decodeScreen(last.bytes);
  ASSERT_TRUE(d);
  EXPECT_FLOAT_EQ(std::get<ToneMessage>(*d.message).hz, 523.25f);
}

TEST(HostBackend, KeysCountFromTheHostAlwaysAndFromTheSeatWhoseTurnItIs) {
  Host h;
  h.host.start();
  h.show(U'A');
  // During setup, the host alone.
  h.key(1, Key::character('x'));
  h.inner.pressChar('h');
  EXPECT_EQ(h.drain().size(), 1u);
  EXPECT_EQ(h.host.counts().outOfTurn, 1u);
  // Seat 2's turn: seat 1's keys are dropped, seat 2's taken after the host's.
  h.play(2);
  h.key(1, Key::function(3));
  h.key(2, Key::function(3));
  h.inner.pressFunction(1);
  std::vector<Key> keys = h.drain();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].keyCode(), kF1);
  EXPECT_EQ(keys[1].keyCode(), kF3);
  EXPECT_EQ(h.host.counts().outOfTurn, 2u);
  // The computer's turn (no seat) and the end: the host alone.
  h.play(0);
  h.key(2, Key::function(3));
  h.host.setSeating({Seating::Phase::End, 0, {"ANN", "BOB"}});
  h.key(2, Key::function(3));
  EXPECT_TRUE(h.drain().empty());
  EXPECT_EQ(h.host.counts().outOfTurn, 4u);
}

TEST(HostBackend, AGuestsF10NeverEndsTheHostsGame) {
  Host h;
  h.host.start();
  h.play(1);
  h.key(1, Key::function(10));
  EXPECT_TRUE(h.drain().empty());
  EXPECT_EQ(h.host.counts().outOfTurn, 1u);
}

TEST(HostBackend, KeysTypedBeforeTheTurnBeganAreStale) {
  Host h;
  h.host.start();
  h.show(U'A');
  const std::uint32_t before = h.host.seq();
  h.play(1);
  EXPECT_GT(h.host.seq(), before);  // the turn starts with a frame of its own
  h.key(1, before, Key::character('y'));
  h.key(1, h.host.seq() + 1, Key::character('y'));  // a screen never sent
  h.key(1, h.host.seq(), Key::character('n'));
  std::vector<Key> keys = h.drain();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].ch, 'n');
  EXPECT_EQ(h.host.counts().stale, 1u);
  EXPECT_EQ(h.host.counts().malformed, 1u);
}

TEST(HostBackend, KeysWaitingForTheTurnThatEndedAreDropped) {
  Host h;
  h.host.start();
  h.play(1);
  h.key(1, Key::character('a'));
  h.host.service();
  h.play(2);
  h.play(1);
  EXPECT_TRUE(h.drain().empty());
}

TEST(HostBackend, ASeatsKeysAreCappedAndRateLimitedWithAWarningToThatSeat) {
  Host h;
  h.host.start();
  h.play(1);
  for (int i = 0; i < 40; ++i) h.key(1, Key::character('a'));
  h.host.service();
  EXPECT_EQ(h.host.counts().overCap, 25u);
  std::vector<Published> warns;
  for (const Published& p : h.controls())
    if (p.text() == "{\"v\":1,\"warn\":1}") warns.push_back(p);
  EXPECT_EQ(warns.size(), 1u);  // warned once however many were dropped
  EXPECT_EQ(h.drain().size(), 15u);
  // The bucket refills at 20 keys a second: half a second later, 10 more.
  h.t += 0.5;
  for (int i = 0; i < 12; ++i) h.key(1, Key::character('b'));
  EXPECT_EQ(h.drain().size(), 10u);
  EXPECT_EQ(h.host.counts().overCap, 27u);
}

TEST(HostBackend, AFloodingSeatNeverCrowdsOutTheKeysOfTheSeatWhoseTurnItIs) {
  Host h;
  h.host.start();
  h.play(1);
  for (int i = 0; i < 10000; ++i) h.key(2, Key::character('x'));
  h.transport.deliver(h.subjects.sync(), encodeSync(3));
  h.key(1, Key::character('y'));
  std::vector<Key> keys = h.drain();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].ch, 'y');
  EXPECT_GT(h.host.counts().overCap, 9000u);  // dropped on arrival, before the game's thread saw them
}

TEST(HostBackend, MalformedMessagesAreDroppedAndCounted) {
  Host h;
  h.host.start();
  h.play(1);
  h.transport.deliver(h.subjects.keys(1), {'K', 1, 2});
  h.transport.deliver(h.subjects.keys(1), {});
  h.transport.deliver("est.ROOM.keys.7", encodeKey({h.host.seq(), Key::character('a')}));
  h.transport.deliver("est.OTHER.keys.1", encodeKey({h.host.seq(), Key::character('a')}));
  h.transport.deliver(h.subjects.sync(), {'S', 9});
  h.transport.deliver(h.subjects.keys(1), std::vector<std::uint8_t>(70000, 'K'));
  EXPECT_TRUE(h.drain().empty());
  EXPECT_EQ(h.host.counts().malformed, 6u);
}

TEST(HostBackend, SyncIsAnsweredAtMostFiveTimesASecond) {
  Host h;
  h.show(U'A');
  h.host.start();
  const int first = h.fullFrames();
  // Ten guests ask at once: one frame answers them all.
  for (int i = 0; i < 10; ++i) h.transport.deliver(h.subjects.sync(), encodeSync(0));
  h.host.service();
  EXPECT_EQ(h.fullFrames(), first + 1);
  // A second of requests 100 times a second: at most five frames.
  for (int i = 0; i < 100; ++i) {
    h.t += 0.01;
    h.transport.deliver(h.subjects.sync(), encodeSync(1));
    h.host.service();
  }
  EXPECT_LE(h.fullFrames(), first + 1 + 5);
  EXPECT_GE(h.fullFrames(), first + 1 + 4);
  // A request in the quiet after is still answered, once the rate allows.
  h.t += 1;
  h.host.service();
  h.transport.deliver(h.subjects.sync(), encodeSync(2));
  h.host.service();
  GuestView late;
  late.take(h.transport.on(h.subjects.screen()).back().bytes);
  EXPECT_EQ(late.frame().screen().cells, h.inner.shown().cells);
}

// One row of a grid as text, its trailing blanks cut.
std::string rowText(const CellGrid& grid, int row) {
  std::string out;
  for (int col = 1; col <= grid.cols; ++col) out += static_cast<char>(grid.at(row, col).ch);
  return out.substr(0, out.find_last_not_of(' ') + 1);
}

// The host's own panel and the panels sent to the guests end with the room's line: who is
// connected, as the seats come and go and the players are named; the game's panel is
// drawn in the rows above it, or alone where there is no row to spare.
TEST(HostBackend, ThePanelsLastRowSaysWhoIsConnected) {
  Host h;
  h.inner.panelRoom = {PanelRoom::Place::side, 30, 50, 0};
  std::vector<int> roomsAsked;
  CellGrid grid;
  h.host.attachPanel([&](const PanelRoom& room) -> const CellGrid& {
    roomsAsked.push_back(room.rows);
    grid = CellGrid(room.rows, room.cols, Cell{U'#'});
    return grid;
  });
  h.host.start();
  const auto sentSide = [&] {
    CellGrid last;
    for (const Published& p : h.transport.on(h.subjects.screen()))
      if (p.bytes[0] == 'P') {
        Decoded<ScreenMessage> d = decodeScreen(p.bytes);
        if (d && std::get<PanelMessage>(*d.message).layout == PanelLayoutKind::side)
          last = std::get<PanelMessage>(*d.message).grid;
      }
    return last;
  };
  EXPECT_EQ(rowText(h.inner.panel(), 30), "Online: no one has joined yet");
  EXPECT_EQ(rowText(h.inner.panel(), 29), std::string(50, '#'));
  EXPECT_EQ(h.inner.panel().at(30, 1).fg, 15);
  EXPECT_EQ(h.inner.panel().at(30, 9).fg, 7);
  EXPECT_EQ(rowText(sentSide(), 25), "Online: no one has joined yet");
  EXPECT_EQ(rowText(sentSide(), 24), std::string(40, '#'));

  // Seat 2 is heard from during the setup: connected, not named yet.
  h.transport.deliver(h.subjects.keys(2), encodeHeartbeat());
  h.t += 1;
  h.host.service();
  EXPECT_EQ(rowText(h.inner.panel(), 30), "Online: seat 2");
  // The game names its players: the seats away are said to be so.
  h.host.setSeating({Seating::Phase::Play, 1, {"ANN", "BOB", "CY\x01"}});
  h.t += 1;
  h.host.service();
  EXPECT_EQ(rowText(h.inner.panel(), 30), "Online: ANN (away), BOB, CY  (away)");
  EXPECT_EQ(rowText(sentSide(), 25), "Online: ANN (away), BOB, CY  (away)");
  // Seat 2 goes silent: away too.
  h.t += 20;
  h.host.service();
  EXPECT_EQ(rowText(h.inner.panel(), 30), "Online: ANN (away), BOB (away), CY  (away)");

  // A room of one row has none to spare: the game's panel alone.
  roomsAsked.clear();
  h.inner.panelRoom = {PanelRoom::Place::below, 1, 80, 0};
  h.host.panelMayHaveChanged();
  EXPECT_EQ(rowText(h.inner.panel(), 1), std::string(80, '#'));
}

TEST(HostBackend, PanelIsPublishedWhenItChangesAtMostFourTimesASecondAndWholeOnSync) {
  Host h;
  h.inner.panelRoom = {PanelRoom::Place::side, 30, 50, 0};
  std::string cash = "ANN $1500";
  CellGrid grid;
  h.host.attachPanel([&](const PanelRoom& room) -> const CellGrid& {
    grid = CellGrid(room.rows, room.cols);
    for (std::size_t i = 0; i < cash.size(); ++i)
      grid.at(1, static_cast<int>(i) + 1).ch = static_cast<char32_t>(cash[i]);
    return grid;
  });
  const auto panels = [&] {
    std::vector<PanelMessage> out;
    for (const Published& p : h.transport.on(h.subjects.screen()))
      if (p.bytes[0] == 'P') {
        Decoded<ScreenMessage> d = decodeScreen(p.bytes);
        EXPECT_TRUE(d) << d.refusal;
        if (d) out.push_back(std::get<PanelMessage>(*d.message));
      }
    return out;
  };
  EXPECT_TRUE(panels().empty());  // nothing before the room opens
  h.host.start();
  std::vector<PanelMessage> sent = panels();
  ASSERT_EQ(sent.size(), 2u);  // the side room and the room below
  EXPECT_EQ(sent[0].layout, PanelLayoutKind::side);
  EXPECT_EQ(sent[0].grid.rows, 25);
  EXPECT_EQ(sent[0].grid.cols, 40);
  EXPECT_EQ(sent[1].layout, PanelLayoutKind::below);
  EXPECT_EQ(sent[1].grid.rows, 15);
  EXPECT_EQ(sent[1].grid.cols, 80);
  EXPECT_EQ(sent[0].grid.at(1, 5).ch, U'$');
  // The host's own back end still has the painter (the headless one paints at once).
  EXPECT_EQ(h.inner.panel().cols, 50);
  EXPECT_EQ(h.inner.panel().at(1, 1).ch, U'A');
  // A change within a quarter of a second waits; then one message a layout.
  cash = "ANN $1300";
  h.t += 0.1;
  h.host.panelMayHaveChanged();
  EXPECT_EQ(panels().size(), 2u);
  h.t += 0.1;
  h.host.service();
  EXPECT_EQ(panels().size(), 2u);
  h.t += 0.06;
  h.host.service();
  sent = panels();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_GT(sent[2].seq, sent[0].seq);
  EXPECT_EQ(sent[2].grid.at(1, 7).ch, U'3');
  EXPECT_EQ(sent[3].grid.at(1, 7).ch, U'3');
  // Changes a hundred times a second for a second: at most four more rounds.
  for (int i = 0; i < 100; ++i) {
    cash = "ANN $" + std::to_string(1000 + i);
    h.t += 0.01;
    h.host.panelMayHaveChanged();
  }
  EXPECT_LE(panels().size(), 4u + 2 * 4);
  EXPECT_GE(panels().size(), 4u + 2 * 3);
  // Unchanged cells are not sent again.
  h.t += 1;
  h.host.service();
  const std::size_t settled = panels().size();
  h.t += 1;
  h.host.panelMayHaveChanged();
  h.t += 1;
  h.host.service();
  EXPECT_EQ(panels().size(), settled);
  // A sync is answered with the frame and the panel whole, at once.
  h.host.panelMayHaveChanged();
  h.transport.deliver(h.subjects.sync(), encodeSync(1));
  h.host.service();
  ASSERT_EQ(panels().size(), settled + 2);
  const std::vector<Published> screen = h.transport.on(h.subjects.screen());
  EXPECT_EQ(screen[screen.size() - 3].bytes[0], 'F');
  // And so is a reconnect; a guest rebuilds the host's panel from what came.
  h.host.onConnected();
  h.host.service();
  ASSERT_EQ(panels().size(), settled + 4);
  GuestView guest;
  for (const Published& p : h.transport.on(h.subjects.screen())) guest.take(p.bytes);
  const std::vector<PanelMessage> last = panels();
  EXPECT_EQ(guest.panel(PanelLayoutKind::side), last[last.size() - 2].grid);
  EXPECT_EQ(guest.panel(PanelLayoutKind::below), last.back().grid);
  EXPECT_EQ(guest.panel(PanelLayoutKind::side).at(1, 8).ch, static_cast<char32_t>(cash[7]));
}

TEST(HostBackend, ControlTellsStateTurnNamesAndPresenceAndHostLeft) {
  Host h;
  h.host.start();
  EXPECT_EQ(h.controls().back().text(),
            "{\"v\":1,\"state\":\"setup\",\"turnSeat\":0,\"seats\":[{\"seat\":1,\"name\":\"\",\"connected\":false},"
            "{\"seat\":2,\"name\":\"\",\"connected\":false},{\"seat\":3,\"name\":\"\",\"connected\":false},"
            "{\"seat\":4,\"name\":\"\",\"connected\":false}]}");
  h.transport.deliver(h.subjects.keys(2), encodeHeartbeat());
  h.play(2);
  h.host.service();
  ControlRead r = decodeControl(h.controls().back().text());
  ASSERT_TRUE(r.control) << r.refusal;
  EXPECT_EQ(r.control->state, ControlMessage::State::Play);
  EXPECT_EQ(r.control->turnSeat, 2);
  EXPECT_EQ(r.control->seats[1], (SeatPresence{2, "BOB", true}));
  EXPECT_FALSE(r.control->seats[0].connected);
  // Repeated every 5 s; a seat silent for 12 s is no longer connected.
  const std::size_t sent = h.controls().size();
  h.t += 5;
  h.host.service();
  EXPECT_EQ(h.controls().size(), sent + 1);
  h.t += 8;
  h.host.service();
  r = decodeControl(h.controls().back().text());
  EXPECT_FALSE(r.control->seats[1].connected);
  h.host.close();
  r = decodeControl(h.controls().back().text());
  EXPECT_EQ(r.control->state, ControlMessage::State::HostLeft);
  const std::size_t all = h.transport.published.size();
  h.show(U'Z');
  EXPECT_EQ(h.transport.published.size(), all);  // nothing after host-left
}

TEST(HostBackend, AReconnectSendsAFullFrame) {
  Host h;
  h.show(U'A');
  h.host.start();
  const int first = h.fullFrames();
  h.host.onConnected();
  h.host.service();
  EXPECT_EQ(h.fullFrames(), first + 1);
}

TEST(HostBackend, WaitKeyTakesTheSeatsKeyAndShowsTheCursor) {
  Host h;
  h.host.start();
  h.play(1);
  h.key(1, Key::character('q'));
  EXPECT_EQ(h.host.waitKey().ch, 'q');
  Decoded<ScreenMessage> d = decodeScreen(h.transport.on(h.subjects.screen()).back().bytes);
  EXPECT_TRUE(std::get<DiffMessage>(*d.message).cursorShown);
  // The host's own screen shows its cursor too while it waits, and not after.
  ASSERT_FALSE(h.inner.awaitedAtPoll.empty());
  EXPECT_TRUE(h.inner.awaitedAtPoll.back());
  EXPECT_FALSE(h.inner.awaited);
}

TEST(HostBackend, AWaitForAKeyEndedByTheProgramsEndLeavesNoCursorAwaited) {
  Host h;
  h.host.start();
  h.inner.endAtPoll = true;
  EXPECT_THROW(h.host.waitKey(), PlatformExit);
  EXPECT_EQ(h.inner.awaitedAtPoll, std::vector<bool>{true});
  EXPECT_FALSE(h.inner.awaited);
}

}  // namespace
}  // namespace estatium::online
