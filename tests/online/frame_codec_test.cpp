// SPDX-License-Identifier: MIT
#include "platform/online/frame_codec.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/online/guest_view.h"

namespace estatium::online {
namespace {

// Pins the binary messages between host and guests by encoding them, decoding them and comparing,
// then by damaging valid ones and expecting a refusal. sampleFrame and samplePanel supply cells
// varied enough that a shifted or swapped one shows; with, cut and plus make the damaged copies.
// The GuestView tests feed the same encoded messages to a guest, whose answer depends on what it
// took before: frames and diffs must follow in number, while panels are kept apart from them.
Frame sampleFrame() {
  Frame f;
  const std::u32string text = U"ESTATIUM \u2554\u2550\u2557 \u00e9 \u2588\u2591";
  for (int i = 0; i < kCellCount; ++i) {
    Cell& c = f.cells[static_cast<std::size_t>(i)];
    // The text has 17 characters, which do not divide a row of 80, so rows start at different
    // letters: row 2 starts at 80 % 17 = 12, a blank.
    c.ch = text[static_cast<std::size_t>(i) % text.size()];
    c.fg = static_cast<std::uint8_t>(i % 16);
    c.bg = static_cast<std::uint8_t>((i / 80) % 8);
    c.blink = i % 97 == 0;
  }
  // The last cell is the furthest the cursor may stand; row 26 and column 81 are refused further
  // down.
  f.cursorRow = 25;
  f.cursorCol = 80;
  f.cursorShown = true;
  return f;
}

TEST(FrameCodec, FullFrameRoundTripsDeflatedAndStored) {
  const Frame f = sampleFrame();
  for (const bool compress : {true, false}) {
    const std::vector<std::uint8_t> bytes = encodeFullFrame(77, f, compress);
    EXPECT_EQ(bytes[0], 'F');
    if (compress) {
      EXPECT_LT(bytes.size(), kCellsBytes / 2);
    } else {
      // Stored cells follow a header of 8 bytes: the kind, four bytes of sequence number, cursor
      // row, cursor column and flags.
      EXPECT_EQ(bytes.size(), 8u + kCellsBytes);
    }
    Decoded<ScreenMessage> d = decodeScreen(bytes);
    ASSERT_TRUE(d) << d.refusal;
    const auto& full = std::get<FullFrameMessage>(*d.message);
    EXPECT_EQ(full.seq, 77u);
    EXPECT_EQ(full.frame, f);
  }
}

TEST(FrameCodec, BlankScreenIsSmallCompressed) { EXPECT_LT(encodeFullFrame(1, Frame{}).size(), 100u); }

TEST(FrameCodec, DiffTurnsOneFrameIntoTheOther) {
  const Frame before = sampleFrame();
  Frame after = before;
  after.at(1, 1).ch = U'X';
  after.at(1, 3).fg = 15;  // one unchanged cell between: joined into one run
  after.at(12, 40).ch = U'\u263A';
  after.at(25, 80).bg = 4;
  after.cursorRow = 3;
  after.cursorCol = 7;
  after.cursorShown = false;
  const DiffMessage d = diffFrames(9, before, after);
  // Runs count cells from 0, row by row: row 1 column 1 is 0, row 12 column 40 is 11 * 80 + 39 =
  // 919, and row 25 column 80 is 1999.
  ASSERT_EQ(d.runs.size(), 3u);
  EXPECT_EQ(d.runs[0].start, 0);
  // Carrying the unchanged cell costs four bytes, just what the start and length of another run
  // would take.
  EXPECT_EQ(d.runs[0].cells.size(), 3u);
  EXPECT_EQ(d.runs[2].start, kCellCount - 1);
  Decoded<ScreenMessage> back = decodeScreen(encodeDiff(d));
  ASSERT_TRUE(back) << back.refusal;
  // A diff holds only what changed, so it has to be applied to the very frame it was made from.
  // The comparison covers the cursor as well as the cells.
  Frame rebuilt = before;
  applyDiff(rebuilt, std::get<DiffMessage>(*back.message));
  EXPECT_EQ(rebuilt, after);
}

TEST(FrameCodec, RandomChangesRoundTrip) {
  // The fixed seed gives the same changes on each run, so a failure can be repeated.
  std::mt19937 gen(5);
  Frame before = sampleFrame();
  for (int round = 0; round < 200; ++round) {
    Frame after = before;
    // From 0 to 299 changes: a round of 0 sends a diff without runs, which must decode as well.
    // The same cell may be hit twice.
    const int changes = static_cast<int>(gen() % 300);
    for (int k = 0; k < changes; ++k) {
      Cell& c = after.cells[gen() % kCellCount];
      // Gives 0x20 to 0x7D, printable ASCII throughout, since a control character would make the
      // decoder refuse the diff.
      c.ch = static_cast<char32_t>(0x20 + gen() % 0x5E);
      c.fg = static_cast<std::uint8_t>(gen() % 16);
    }
    Decoded<ScreenMessage> back = decodeScreen(encodeDiff(diffFrames(1, before, after)));
    ASSERT_TRUE(back) << back.refusal;
    // The decoded diff is applied to before itself, so the next round starts from the rebuilt
    // frame, as a guest following the host would.
    applyDiff(before, std::get<DiffMessage>(*back.message));
    ASSERT_EQ(before, after);
  }
}

TEST(FrameCodec, ToneKeyHeartbeatAndSyncRoundTrip) {
  // 880 and 0.25 are exact in a float, so the values can be compared for equality after the trip.
  Decoded<ScreenMessage> tone = decodeScreen(encodeTone({12, 880.0f, 0.25f, true}));
  ASSERT_TRUE(tone) << tone.refusal;
  const auto& t = std::get<ToneMessage>(*tone.message);
  EXPECT_EQ(t.seq, 12u);
  EXPECT_EQ(t.hz, 880.0f);
  EXPECT_EQ(t.seconds, 0.25f);
  EXPECT_TRUE(t.beep);

  // 0x82 is negative where char is signed, so it shows that a byte above 0x7F survives. The
  // extended code 72 is also the letter H, which is why the kind is compared and not the code
  // alone.
  for (const Key k :
       {Key::character('y'), Key::character(static_cast<char>(0x82)), Key::function(10), Key::extended(72)}) {
    const std::vector<std::uint8_t> bytes = encodeKey({40, k});
    EXPECT_EQ(bytes.size(), 7u);
    Decoded<SeatMessage> d = decodeSeat(bytes);
    ASSERT_TRUE(d) << d.refusal;
    const auto& key = std::get<KeyMessage>(*d.message);
    EXPECT_EQ(key.seq, 40u);
    EXPECT_EQ(key.key.kind, k.kind);
    EXPECT_EQ(key.key.ch, k.ch);
    EXPECT_EQ(key.key.scanCode, k.scanCode);
  }
  EXPECT_TRUE(std::holds_alternative<HeartbeatMessage>(*decodeSeat(encodeHeartbeat()).message));
  // Seat 0 is a valid sync, so success has to be read from the message being there, not from its
  // value being nonzero.
  EXPECT_EQ(*decodeSync(encodeSync(3)).message, 3);
  EXPECT_EQ(*decodeSync(encodeSync(0)).message, 0);
}

// Takes a copy, so one valid message can serve many cases and calls can be nested to change two
// bytes. The checked at() throws on an offset past the end, which fails the test instead of
// writing outside the message.
std::vector<std::uint8_t> with(std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

// The size must be below the current one: resize would otherwise pad with zeros and the message
// would not be cut.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

std::vector<std::uint8_t> plus(std::vector<std::uint8_t> bytes, std::vector<std::uint8_t> more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

TEST(FrameCodec, RefusesEveryMalformedScreenMessage) {
  const Frame f = sampleFrame();
  const std::vector<std::uint8_t> full = encodeFullFrame(1, f, true);
  const std::vector<std::uint8_t> stored = encodeFullFrame(1, f, false);
  DiffMessage d;
  d.seq = 2;
  d.runs.push_back({10, {Cell{U'A', 7, 0, false}, Cell{U'B', 7, 0, false}}});
  d.runs.push_back({100, {Cell{U'C', 7, 0, false}}});
  const std::vector<std::uint8_t> diff = encodeDiff(d);
  // The undamaged diff must decode, or the cases made from it could be refused for some other
  // reason than the one they name.
  ASSERT_TRUE(decodeScreen(diff));
  const std::vector<std::uint8_t> tone = encodeTone({1, 440, 0.1f, false});
  // The first run's length sits at 12..13, its first cell's code point at 14..15, its fg at
  // 16, the second run's start at 22..23.
  struct Case {
    // Printed when an expectation fails, as the bytes alone would not tell which case it was.
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Numbers travel low byte first: 0x00, 0xD8 is the surrogate 0xD800. In a diff the run count
  // sits at 8..9 and the first start at 10..11. Start 0x07CF is 1999, the last cell, so a run of 2
  // ends past the screen. A second start of 5 lies before the first run at 10. Cut to 17 bytes,
  // the first cell lacks its bg at 17. A tone has 14 bytes with the beep at 13.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"unknown kind", {'X', 0, 0, 0, 0}},
      {"full frame header cut", cut(full, 6)},
      {"full frame cursor row 0", with(full, 5, 0)},
      {"full frame cursor row 26", with(full, 5, 26)},
      {"full frame cursor col 81", with(full, 6, 81)},
      {"full frame unknown flag", with(full, 7, 0x81)},
      {"full frame deflate cut", cut(full, full.size() - 3)},
      {"full frame deflate garbage", with(with(full, 8, 0xFF), 9, 0xFF)},
      {"full frame deflate with trailing bytes", plus(full, {1, 2, 3})},
      {"full frame stored short", cut(stored, stored.size() - 4)},
      {"full frame stored long", plus(stored, {0, 0, 0, 0})},
      {"full frame control character cell", with(with(stored, 8, 0x07), 9, 0)},
      {"full frame surrogate cell", with(with(stored, 8, 0x00), 9, 0xD8)},
      {"full frame fg 16", with(stored, 10, 16)},
      {"full frame bg 200", with(stored, 11, 200)},
      {"diff header cut", cut(diff, 9)},
      {"diff run header cut", cut(diff, 12)},
      {"diff run cut", cut(diff, 17)},
      {"diff run of length 0", with(with(diff, 12, 0), 13, 0)},
      {"diff run past the screen", with(with(diff, 10, 0xCF), 11, 0x07)},
      {"diff runs out of order", with(with(diff, 22, 5), 23, 0)},
      {"diff more runs than sent", with(diff, 8, 3)},
      {"diff bytes after its runs", plus(diff, {0})},
      {"diff cell control character", with(with(diff, 14, 0x1B), 15, 0)},
      {"diff fg 16", with(diff, 16, 0x10)},
      {"diff unknown flag", with(diff, 7, 0x02)},
      {"tone short", cut(tone, 13)},
      {"tone long", plus(tone, {0})},
      {"tone beep 2", with(tone, 13, 2)},
      {"tone NaN hz", encodeTone({1, std::numeric_limits<float>::quiet_NaN(), 0.1f, false})},
      {"tone negative seconds", encodeTone({1, 440, -1, false})},
      {"tone an hour long", encodeTone({1, 440, 3600, false})},
      {"over 64 KiB", plus({'D', 0, 0, 0, 0, 1, 1, 0, 0, 0}, std::vector<std::uint8_t>(70000, 0))},
  };
  for (const Case& c : cases) {
    Decoded<ScreenMessage> r = decodeScreen(c.bytes);
    EXPECT_FALSE(r) << c.what;
    // A refusal must also say why, since the reason is what a caller has to report.
    EXPECT_FALSE(r.refusal.empty()) << c.what;
  }
}

TEST(FrameCodec, RefusesEveryMalformedSeatAndSyncMessage) {
  // Seven bytes: the kind, four of sequence number, the key's kind at 5 and its code at 6. Key
  // kinds 1 and 2 are taken, so 0 and 3 mark the two edges.
  const std::vector<std::uint8_t> key = encodeKey({3, Key::character('a')});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The last case is a valid sync message: a message good on one subject is still refused on
  // another.
  const std::vector<Case> seat = {
      {"empty", {}},
      {"unknown kind", {'Z'}},
      {"key short", cut(key, 6)},
      {"key long", plus(key, {0})},
      {"key kind 0", with(key, 5, 0)},
      {"key kind 3", with(key, 5, 3)},
      {"extended key no keyboard makes", with(with(key, 5, 2), 6, 200)},
      {"extended key 0", with(with(key, 5, 2), 6, 0)},
      {"heartbeat long", {'H', 0}},
      {"sync on the keys subject", encodeSync(1)},
  };
  for (const Case& c : seat) EXPECT_FALSE(decodeSeat(c.bytes)) << c.what;
  // A sync is exactly two bytes, the kind and a seat; seat 5 is past the last seat.
  const std::vector<Case> sync = {
      {"empty", {}}, {"short", {'S'}}, {"long", {'S', 1, 1}}, {"seat 5", {'S', 5}}, {"wrong kind", {'K', 1}},
  };
  for (const Case& c : sync) EXPECT_FALSE(decodeSync(c.bytes)) << c.what;
}

// Letter and fg repeat every 16 cells and bg every 7, so the pair repeats only after 112 cells; a
// grid rebuilt with the wrong width would not compare equal.
CellGrid samplePanel(int rows, int cols) {
  CellGrid g(rows, cols);
  const std::u32string text = U"ANN $1500 \u2502\u2500 BOB";
  for (std::size_t i = 0; i < g.cells.size(); ++i) {
    Cell& c = g.cells[i];
    c.ch = text[i % text.size()];
    c.fg = static_cast<std::uint8_t>(i % 16);
    c.bg = static_cast<std::uint8_t>(i % 7);
    c.blink = i % 31 == 0;
  }
  return g;
}

TEST(FrameCodec, PanelRoundTripsDeflatedAndStoredUpToItsLargest) {
  for (const auto& [rows, cols] : {std::pair{25, 40}, std::pair{15, 80}, std::pair{1, 1}, std::pair{60, 120}}) {
    const PanelMessage p{42, rows == 15 ? PanelLayoutKind::below : PanelLayoutKind::side, samplePanel(rows, cols)};
    for (const bool compress : {true, false}) {
      const std::vector<std::uint8_t> bytes = encodePanel(p, compress);
      EXPECT_EQ(bytes[0], 'P');
      EXPECT_LE(bytes.size(), kMaxMessageBytes);
      if (!compress) {
        // The header has 11 bytes: kind, sequence number, layout, columns, rows and flags. With
        // four bytes a cell, the largest panel takes 11 + 7200 * 4 = 28811 bytes.
        EXPECT_EQ(bytes.size(), 11u + static_cast<std::size_t>(rows * cols) * kCellBytes);
      }
      Decoded<ScreenMessage> d = decodeScreen(bytes);
      ASSERT_TRUE(d) << d.refusal;
      const auto& back = std::get<PanelMessage>(*d.message);
      EXPECT_EQ(back.seq, 42u);
      EXPECT_EQ(back.layout, p.layout);
      EXPECT_EQ(back.grid, p.grid) << rows << " x " << cols;
    }
  }
  // Larger than a message carries: cut to 60 x 120; a cell that may not travel goes blank.
  CellGrid big = samplePanel(100, 200);
  // The decoder refuses a whole panel for one control character, so the encoder has to blank such
  // a cell before sending.
  big.at(1, 1).ch = U'\x07';
  Decoded<ScreenMessage> d = decodeScreen(encodePanel({1, PanelLayoutKind::side, big}, false));
  ASSERT_TRUE(d) << d.refusal;
  const CellGrid& cut = std::get<PanelMessage>(*d.message).grid;
  EXPECT_EQ(cut.rows, 60);
  EXPECT_EQ(cut.cols, 120);
  EXPECT_EQ(cut.at(1, 1), Cell{});
  // The last cell kept has the same row and column in both grids, though rows went from 200 cells
  // to 120: each row is cut, not the run of cells as a whole.
  EXPECT_EQ(cut.at(60, 120), big.at(60, 120));
}

TEST(FrameCodec, RefusesEveryMalformedPanel) {
  const PanelMessage p{3, PanelLayoutKind::side, samplePanel(2, 3)};
  const std::vector<std::uint8_t> stored = encodePanel(p, false);
  const std::vector<std::uint8_t> deflated = encodePanel(p, true);
  ASSERT_TRUE(decodeScreen(stored));
  ASSERT_TRUE(decodeScreen(deflated));
  // The layout sits at 5, the columns at 6..7, the rows at 8..9, the flags at 10, the first
  // cell's code point at 11..12, its fg at 13, its bg at 14.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The panel has 2 rows of 3, so its cells take 24 bytes. Told 2 columns, the stored one has 8
  // bytes too many; told 3 rows, the deflated one unpacks to 24 bytes where 36 are due. Sizes of
  // 121 and 61 are one past the largest.
  const std::vector<Case> cases = {
      {"header cut", cut(stored, 10)},
      {"layout 2", with(stored, 5, 2)},
      {"0 columns", with(stored, 6, 0)},
      {"0 rows", with(stored, 8, 0)},
      {"121 columns", with(with(deflated, 6, 121), 7, 0)},
      {"61 rows", with(with(deflated, 8, 61), 9, 0)},
      {"65535 columns", with(with(stored, 6, 0xFF), 7, 0xFF)},
      {"unknown flag", with(stored, 10, 0x06)},
      {"stored short", cut(stored, stored.size() - 4)},
      {"stored long", plus(stored, {0, 0, 0, 0})},
      {"stored of another size", with(stored, 6, 2)},
      {"deflate cut", cut(deflated, deflated.size() - 2)},
      {"deflate garbage", with(with(deflated, 11, 0xFF), 12, 0xFF)},
      {"deflate with trailing bytes", plus(deflated, {1, 2, 3})},
      {"deflated of another size", with(deflated, 8, 3)},
      {"control character cell", with(with(stored, 11, 0x1B), 12, 0)},
      {"C1 control cell", with(with(stored, 11, 0x85), 12, 0)},
      {"surrogate cell", with(with(stored, 11, 0x00), 12, 0xDC)},
      {"fg 16", with(stored, 13, 16)},
      {"bg 16", with(stored, 14, 16)},
  };
  for (const Case& c : cases) {
    Decoded<ScreenMessage> r = decodeScreen(c.bytes);
    EXPECT_FALSE(r) << c.what;
    EXPECT_FALSE(r.refusal.empty()) << c.what;
  }
  // A guest counts each and keeps the panel it had.
  GuestView v;
  // A good panel goes in first, so that the check after the loop can tell a kept panel from one
  // never received.
  EXPECT_EQ(v.take(stored).outcome, GuestView::Outcome::Panel);
  for (const Case& c : cases) EXPECT_EQ(v.take(c.bytes).outcome, GuestView::Outcome::NeedSync) << c.what;
  EXPECT_EQ(v.refused(), cases.size());
  EXPECT_EQ(v.panel(PanelLayoutKind::side), p.grid);
}

TEST(GuestView, KeepsTheLatestPanelOfEachLayoutAndFitsItToTheRoom) {
  GuestView v;
  // Taken once, before any panel arrives: the painter looks at the view on each call, so it shows
  // panels taken after it was made.
  const PanelPainter paint = v.panelPainter();
  EXPECT_EQ(paint({PanelRoom::Place::side, 25, 40, 0}), CellGrid(25, 40));  // blank before any
  const CellGrid side = samplePanel(25, 40);
  const CellGrid below = samplePanel(15, 80);
  EXPECT_EQ(v.take(encodePanel({1, PanelLayoutKind::side, side})).outcome, GuestView::Outcome::Panel);
  // Number 1 again, yet it is drawn: each layout is held on its own.
  EXPECT_EQ(v.take(encodePanel({1, PanelLayoutKind::below, below})).outcome, GuestView::Outcome::Panel);
  // The number is newer but the grid is the one already held, so there is nothing to draw.
  EXPECT_EQ(v.take(encodePanel({2, PanelLayoutKind::side, side})).outcome, GuestView::Outcome::Ignored);
  EXPECT_EQ(paint({PanelRoom::Place::side, 25, 40, 0}), side);
  EXPECT_EQ(paint({PanelRoom::Place::below, 15, 80, 0}), below);
  // A larger room: padded with blanks; a smaller: cut from the top-left corner.
  const CellGrid wide = paint({PanelRoom::Place::side, 40, 50, 0});
  ASSERT_EQ(wide.rows, 40);
  ASSERT_EQ(wide.cols, 50);
  EXPECT_EQ(wide.at(25, 40), side.at(25, 40));
  EXPECT_EQ(wide.at(26, 1), Cell{});
  EXPECT_EQ(wide.at(1, 41), Cell{});
  const CellGrid small = paint({PanelRoom::Place::below, 11, 34, 0});
  ASSERT_EQ(small.rows, 11);
  ASSERT_EQ(small.cols, 34);
  EXPECT_EQ(small.at(11, 34), below.at(11, 34));
  // With no place for a panel the painter gives an empty grid, not a blank one with cells.
  EXPECT_EQ(paint({PanelRoom::Place::none, 0, 0, 0}), CellGrid{});
  // Panels do not disturb the frame.
  EXPECT_FALSE(v.inStep());
  EXPECT_EQ(v.refused(), 0u);
}

TEST(GuestView, FollowsFramesInStepAndAsksOnGaps) {
  GuestView v;
  const Frame a = sampleFrame();
  Frame b = a;
  b.at(2, 2).ch = U'Q';
  Frame c = b;
  c.at(3, 3).ch = U'R';
  // A diff before any full frame: out of step.
  EXPECT_EQ(v.take(encodeDiff(diffFrames(5, a, b))).outcome, GuestView::Outcome::NeedSync);
  // A full frame needs nothing before it; it sets the number from which diffs are counted, so diff
  // 5 fits next.
  EXPECT_EQ(v.take(encodeFullFrame(4, a)).outcome, GuestView::Outcome::Drawn);
  EXPECT_EQ(v.take(encodeDiff(diffFrames(5, a, b))).outcome, GuestView::Outcome::Drawn);
  EXPECT_EQ(v.frame(), b);
  EXPECT_EQ(v.take(encodeDiff(diffFrames(5, a, b))).outcome, GuestView::Outcome::Ignored);  // a replay
  // The tone bears the number of the frame shown, 5, and does not use one up: the next diff
  // expected is still 6.
  EXPECT_EQ(v.take(encodeTone({5, 440, 0.1f, false})).outcome, GuestView::Outcome::Tone);
  // Diff 6 lost: 7 is a gap.
  EXPECT_EQ(v.take(encodeDiff(diffFrames(7, b, c))).outcome, GuestView::Outcome::NeedSync);
  EXPECT_FALSE(v.inStep());
  // Only the jump from 5 to 7 counts as a gap; the diff that came before any full frame asked for
  // a sync without being counted.
  EXPECT_EQ(v.gaps(), 1u);
  // Out of step, a guest drops tones too, until a full frame arrives.
  EXPECT_EQ(v.take(encodeTone({7, 440, 0.1f, false})).outcome, GuestView::Outcome::Ignored);
  // Frame 8 puts the guest back in step without diffs 6 and 7, as it carries each cell.
  EXPECT_EQ(v.take(encodeFullFrame(8, c)).outcome, GuestView::Outcome::Drawn);
  EXPECT_EQ(v.frame(), c);
  EXPECT_EQ(v.seq(), 8u);
  // A refused message leaves the frame as it was and asks for a full one.
  const GuestView::Result bad = v.take(std::vector<std::uint8_t>{'D', 1});
  EXPECT_EQ(bad.outcome, GuestView::Outcome::NeedSync);
  EXPECT_FALSE(bad.refusal.empty());
  EXPECT_EQ(v.frame(), c);
  // Only the broken message counts as refused; the diffs that came out of step were well formed.
  EXPECT_EQ(v.refused(), 1u);
}

}  // namespace
}  // namespace estatium::online
