// SPDX-License-Identifier: MIT
// The messages of online play, as bytes (little-endian) and back:
//   screen subject, host -> all: 'F' full frame, 'D' diff, 'T' tone, 'P' panel;
//   keys subject, seat -> host: 'K' key, 'H' heartbeat;
//   sync subject, any guest -> host: 'S' asking for a full frame.
// A full frame's 2000 cells (4 bytes each: u16 code point, u8 fg | blink << 7, u8 bg) go
// deflated (raw deflate) where the build has zlib, else stored with the flag kStoredCells:
// a reader takes both; a panel's cells the same way. Every decoder takes untrusted bytes and refuses, with a reason,
// anything of the wrong size, kind or range; it never throws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/online/transport.h"
#include "platform/shared/backend.h"

namespace estatium::online {

inline constexpr int kCellCount = kScreenRows * kScreenCols;  // 2000
inline constexpr std::size_t kCellBytes = 4;
inline constexpr std::size_t kCellsBytes = kCellCount * kCellBytes;  // 8000
// The largest message the relay carries (the users' payload limit).
inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;
// The seats a sync request may name: 1 to 4, 0 for an onlooker.
inline constexpr unsigned kMaxSyncSeat = 4;

// The flags byte of a frame.
inline constexpr std::uint8_t kCursorShown = 0x01;  // the cursor is on (the game waits for a key)
inline constexpr std::uint8_t kStoredCells = 0x02;  // a full frame's cells are not deflated

// What a guest shows: the cells row by row, the cursor (rows and columns from 1).
struct Frame {
  std::array<Cell, kCellCount> cells{};
  int cursorRow = 1;
  int cursorCol = 1;
  bool cursorShown = false;
  friend bool operator==(const Frame&, const Frame&) = default;

  static Frame of(const Screen& screen, bool cursorShown);
  Screen screen() const;
  Cell& at(int row, int col) { return cells[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)]; }
  const Cell& at(int row, int col) const { return cells[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)]; }
};

// One run of changed cells of a diff: cells start .. start + cells.size() - 1.
struct CellRun {
  int start = 0;
  std::vector<Cell> cells;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

struct FullFrameMessage {
  std::uint32_t seq = 0;
  Frame frame;
};
struct DiffMessage {
  std::uint32_t seq = 0;
  int cursorRow = 1;
  int cursorCol = 1;
  bool cursorShown = false;
  std::vector<CellRun> runs;
};
struct ToneMessage {
  std::uint32_t seq = 0;  // the frame it follows
  float hz = 0;
  float seconds = 0;
  bool beep = false;
};
// The panel beside the screen, painted by the host for one of its fixed rooms.
enum class PanelLayoutKind : std::uint8_t { side = 0, below = 1 };
inline constexpr int kPanelLayoutCount = 2;
// The largest panel a message carries: its cells stored stay well within 64 KiB.
inline constexpr int kPanelWireMostCols = 120;
inline constexpr int kPanelWireMostRows = 60;
struct PanelMessage {
  std::uint32_t seq = 0;
  PanelLayoutKind layout = PanelLayoutKind::side;
  CellGrid grid;
};
using ScreenMessage = std::variant<FullFrameMessage, DiffMessage, ToneMessage, PanelMessage>;

struct KeyMessage {
  std::uint32_t seq = 0;  // the frame the key was typed against
  Key key;
};
struct HeartbeatMessage {};
using SeatMessage = std::variant<KeyMessage, HeartbeatMessage>;

// A decoder's answer: the message, or why it was refused.
template <typename T>
struct Decoded {
  std::optional<T> message;
  std::string refusal;  // empty when taken
  explicit operator bool() const { return message.has_value(); }
};

// Whether this build deflates full frames (zlib); a build without it stores them.
bool deflateAvailable();

// Encoders. A full frame is deflated when compress and the build can, else stored.
std::vector<std::uint8_t> encodeFullFrame(std::uint32_t seq, const Frame& frame, bool compress = true);
std::vector<std::uint8_t> encodeDiff(const DiffMessage& diff);
// A panel of 1 to 120 columns and 1 to 60 rows (a larger one is cut to that); a cell that
// may not travel goes as a blank.
std::vector<std::uint8_t> encodePanel(const PanelMessage& panel, bool compress = true);
std::vector<std::uint8_t> encodeTone(const ToneMessage& tone);
std::vector<std::uint8_t> encodeKey(const KeyMessage& key);
std::vector<std::uint8_t> encodeHeartbeat();
std::vector<std::uint8_t> encodeSync(int seat);

// The diff that turns before into after: runs of changed cells, with after's cursor. Two
// runs closer than a few cells are joined, as the start and length cost what they save.
DiffMessage diffFrames(std::uint32_t seq, const Frame& before, const Frame& after);
// Applies a decoded diff (its ranges are already checked by decodeScreen).
void applyDiff(Frame& frame, const DiffMessage& diff);

// Decoders of untrusted bytes.
Decoded<ScreenMessage> decodeScreen(Bytes bytes);
Decoded<SeatMessage> decodeSeat(Bytes bytes);
// The seat a sync request names (0 for an onlooker), or a refusal.
Decoded<int> decodeSync(Bytes bytes);

// Whether a cell may travel: a code point of the BMP that is no control character nor
// surrogate, colours 0 to 15.
bool cellValid(const Cell& cell);
// Whether a key may reach the game: an ordinary character (any byte of the PC's set) or
// an extended key a keyboard makes (F1 to F12, the cursor and editing keys).
bool keyValid(const Key& key);

}  // namespace estatium::online
