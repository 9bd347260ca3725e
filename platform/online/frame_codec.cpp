// SPDX-License-Identifier: MIT
#include "platform/online/frame_codec.h"

#include <algorithm>
#include <cstring>

#include "platform/online/deflate.h"

namespace estatium::online {

namespace {

// Turns the messages of online play into bytes and back, and works out the diff between two
// frames. Encoders append through Writer; decoders read through Reader, which tests no bounds, so
// each of them checks the size before it reads. Full frames and panels pack their cells first,
// then try deflateRaw, and fall back to stored cells with the flag set. Decoded cells pass
// cellValid before they enter a message. diffFrames makes the runs that encodeDiff sends,
// decodeDiff checks and applyDiff copies into the guest's frame.
constexpr std::size_t kFullHeader = 1 + 4 + 3;               // kind, seq, cursor row, col, flags
constexpr std::size_t kDiffHeader = 1 + 4 + 3 + 2;           // and the count of runs
constexpr std::size_t kRunHeader = 4;                        // start, length
constexpr std::size_t kPanelHeader = 1 + 4 + 1 + 2 + 2 + 1;  // kind, seq, layout, cols, rows, flags
constexpr std::size_t kToneBytes = 1 + 4 + 4 + 4 + 1;
constexpr std::size_t kKeyBytes = 1 + 4 + 1 + 1;
// Two runs this close are sent as one: a gap of unchanged cells costs 4 bytes a cell,
// a new run's header 4.
constexpr int kJoinGap = 1;

// Appends to out with the low byte first, whatever the byte order of the machine. u8 keeps only
// the low 8 bits of what it is given.
class Writer {
 public:
  void u8(unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); }
  void u16(unsigned v) {
    u8(v & 0xFFu);
    u8((v >> 8) & 0xFFu);
  }
  void u32(std::uint32_t v) {
    u16(v & 0xFFFFu);
    u16(v >> 16);
  }
  void f32(float v) {
    std::uint32_t bits = 0;
    // memcpy carries the float's bits over unchanged; a pointer cast would break the aliasing
    // rules.
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
  }
  // A blinking 'A' in colour 14 on 1 becomes 41 00 8E 01. The mask on fg keeps bit 7 free for the
  // blink.
  void cell(const Cell& c) {
    u16(static_cast<unsigned>(c.ch) & 0xFFFFu);
    u8(static_cast<unsigned>(c.fg & 0x0F) | (c.blink ? 0x80u : 0u));
    u8(c.bg & 0x0Fu);
  }
  std::vector<std::uint8_t> out;
};

// Walks a view of the bytes from the front; the buffer behind it must outlive the reader. The
// reads do not test for the end, so a caller asks has() or left() first, or has compared the whole
// size.
class Reader {
 public:
  explicit Reader(Bytes b) : bytes_(b) {}
  // Subtracting avoids at_ + n, which could overflow for a huge n. It holds as long as at_ never
  // passes the end.
  bool has(std::size_t n) const { return bytes_.size() - at_ >= n; }
  std::size_t left() const { return bytes_.size() - at_; }
  unsigned u8() { return bytes_[at_++]; }
  unsigned u16() {
    // Read in a statement of its own: within one expression the order of the two u8() calls would
    // be unspecified.
    const unsigned lo = u8();
    return lo | (u8() << 8);
  }
  std::uint32_t u32() {
    const std::uint32_t lo = u16();
    return lo | (static_cast<std::uint32_t>(u16()) << 16);
  }
  float f32() {
    const std::uint32_t bits = u32();
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // A cell, or nothing when it may not travel.
  std::optional<Cell> cell() {
    Cell c;
    c.ch = static_cast<char32_t>(u16());
    const unsigned fg = u8();
    const unsigned bg = u8();
    // Bits 4 to 6 are kept, not masked off, so a byte of 0x10 becomes colour 16 and fails
    // cellValid instead of passing for colour 0.
    c.fg = static_cast<std::uint8_t>(fg & 0x7Fu);
    c.blink = (fg & 0x80u) != 0;
    c.bg = static_cast<std::uint8_t>(bg);
    if (!cellValid(c)) return std::nullopt;
    return c;
  }
  Bytes rest() const { return bytes_.subspan(at_); }

 private:
  Bytes bytes_;
  std::size_t at_ = 0;
};

template <typename T>
Decoded<T> refuse(std::string why) {
  return Decoded<T>{std::nullopt, std::move(why)};
}

// T is the variant and M one of its alternatives; the refusal stays empty, which marks the message
// as taken.
template <typename T, typename M>
Decoded<T> take(M message) {
  return Decoded<T>{T{std::move(message)}, {}};
}

// The position is clamped because readCursor refuses one off the screen, and with it the whole
// message. The caller passes in more the flag bits other than the cursor's.
void writeCursor(Writer& w, int row, int col, bool shown, std::uint8_t more) {
  w.u8(static_cast<unsigned>(std::clamp(row, 1, kScreenRows)));
  w.u8(static_cast<unsigned>(std::clamp(col, 1, kScreenCols)));
  w.u8((shown ? kCursorShown : 0u) | more);
}

// Reads the cursor and flags; false when out of range or an unknown flag is set.
bool readCursor(Reader& r, int& row, int& col, std::uint8_t& flags, std::uint8_t allowed) {
  row = static_cast<int>(r.u8());
  col = static_cast<int>(r.u8());
  flags = static_cast<std::uint8_t>(r.u8());
  // A flag outside allowed is an error, not ignored: kStoredCells in a diff gives 0x02 & ~0x01,
  // which is not 0.
  return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols && (flags & ~allowed) == 0;
}

Decoded<ScreenMessage> decodeFull(Reader& r) {
  // decodeScreen has already read the kind byte, so 7 of the header's 8 bytes remain to be asked
  // for.
  if (!r.has(kFullHeader - 1)) return refuse<ScreenMessage>("a full frame shorter than its header");
  FullFrameMessage m;
  m.seq = r.u32();
  std::uint8_t flags = 0;
  if (!readCursor(r, m.frame.cursorRow, m.frame.cursorCol, flags, kCursorShown | kStoredCells))
    return refuse<ScreenMessage>("a full frame's cursor or flags out of range");
  m.frame.cursorShown = (flags & kCursorShown) != 0;
  // Declared out here because cells becomes a view of it; inside the block below it would be gone
  // before the cells are read.
  std::vector<std::uint8_t> inflated;
  Bytes cells = r.rest();
  if ((flags & kStoredCells) == 0) {
    std::optional<std::vector<std::uint8_t>> out = inflateRaw(cells, kCellsBytes);
    if (!out) return refuse<ScreenMessage>("a full frame whose cells do not inflate to 8000 bytes");
    inflated = std::move(*out);
    cells = inflated;
  }
  // For stored cells this is the one check of the size, and the loop below reads without any;
  // inflated cells already have it from inflateRaw.
  if (cells.size() != kCellsBytes) return refuse<ScreenMessage>("a full frame whose cells are not 8000 bytes");
  Reader cr(cells);
  for (Cell& c : m.frame.cells) {
    std::optional<Cell> cell = cr.cell();
    if (!cell) return refuse<ScreenMessage>("a full frame with a cell out of range");
    c = *cell;
  }
  return take<ScreenMessage>(std::move(m));
}

Decoded<ScreenMessage> decodeDiff(Reader& r) {
  if (!r.has(kDiffHeader - 1)) return refuse<ScreenMessage>("a diff shorter than its header");
  DiffMessage m;
  m.seq = r.u32();
  std::uint8_t flags = 0;
  if (!readCursor(r, m.cursorRow, m.cursorCol, flags, kCursorShown))
    return refuse<ScreenMessage>("a diff's cursor or flags out of range");
  m.cursorShown = (flags & kCursorShown) != 0;
  // The count is only a claim. Nothing is reserved for it, and each run is checked against the
  // bytes left, so a count of 65535 with no data fails at the first run.
  const unsigned runs = r.u16();
  int end = 0;  // runs come in order and never overlap
  for (unsigned i = 0; i < runs; ++i) {
    if (!r.has(kRunHeader)) return refuse<ScreenMessage>("a diff cut short in a run's header");
    CellRun run;
    run.start = static_cast<int>(r.u16());
    const int length = static_cast<int>(r.u16());
    // Both values come from a u16, so their sum fits an int. A start equal to end is allowed:
    // after 3 cells from 5, end is 8 and the next run may begin at 8. An empty run is refused.
    if (length == 0 || run.start < end || run.start + length > kCellCount)
      return refuse<ScreenMessage>("a diff's run out of range or order");
    // Must come before the loop, since r.cell() reads four bytes without asking whether they are
    // there.
    if (!r.has(static_cast<std::size_t>(length) * kCellBytes))
      return refuse<ScreenMessage>("a diff cut short in a run");
    run.cells.reserve(static_cast<std::size_t>(length));
    for (int k = 0; k < length; ++k) {
      std::optional<Cell> cell = r.cell();
      if (!cell) return refuse<ScreenMessage>("a diff with a cell out of range");
      run.cells.push_back(*cell);
    }
    end = run.start + length;
    m.runs.push_back(std::move(run));
  }
  if (r.left() != 0) return refuse<ScreenMessage>("a diff with bytes after its runs");
  return take<ScreenMessage>(std::move(m));
}

Decoded<ScreenMessage> decodeTone(Reader& r) {
  // A tone has no variable part, so exactly 13 bytes must follow the kind; this one test covers
  // all the reads below.
  if (r.left() != kToneBytes - 1) return refuse<ScreenMessage>("a tone of the wrong size");
  ToneMessage m;
  m.seq = r.u32();
  m.hz = r.f32();
  m.seconds = r.f32();
  const unsigned beep = r.u8();
  // Tones the game makes: a few hertz to beyond hearing, up to a few seconds each.
  if (!(m.hz >= 0 && m.hz <= 40000) || !(m.seconds >= 0 && m.seconds <= 60) || beep > 1)
    return refuse<ScreenMessage>("a tone out of range");
  m.beep = beep == 1;
  return take<ScreenMessage>(m);
}

Decoded<ScreenMessage> decodePanel(Reader& r) {
  if (!r.has(kPanelHeader - 1)) return refuse<ScreenMessage>("a panel shorter than its header");
  PanelMessage m;
  m.seq = r.u32();
  const unsigned layout = r.u8();
  const int cols = static_cast<int>(r.u16());
  const int rows = static_cast<int>(r.u16());
  const unsigned flags = r.u8();
  // Judged while still a plain number, so the cast to PanelLayoutKind further down only meets
  // values the enum names.
  if (layout >= kPanelLayoutCount) return refuse<ScreenMessage>("a panel of an unknown layout");
  // This bounds what inflateRaw is asked to allocate: at most 120 * 60 * 4 = 28800 bytes.
  if (cols < 1 || rows < 1 || cols > kPanelWireMostCols || rows > kPanelWireMostRows)
    return refuse<ScreenMessage>("a panel's size out of range");
  if ((flags & ~static_cast<unsigned>(kStoredCells)) != 0) return refuse<ScreenMessage>("a panel's flags out of range");
  const std::size_t bytes = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows) * kCellBytes;
  std::vector<std::uint8_t> inflated;
  Bytes cells = r.rest();
  if ((flags & kStoredCells) == 0) {
    std::optional<std::vector<std::uint8_t>> out = inflateRaw(cells, bytes);
    if (!out) return refuse<ScreenMessage>("a panel whose cells do not inflate to its size");
    inflated = std::move(*out);
    cells = inflated;
  }
  if (cells.size() != bytes) return refuse<ScreenMessage>("a panel whose cells are not of its size");
  m.layout = static_cast<PanelLayoutKind>(layout);
  // CellGrid takes the rows first, whereas the message carries the columns first.
  m.grid = CellGrid(rows, cols);
  Reader cr(cells);
  for (Cell& c : m.grid.cells) {
    std::optional<Cell> cell = cr.cell();
    if (!cell) return refuse<ScreenMessage>("a panel with a cell out of range");
    c = *cell;
  }
  return take<ScreenMessage>(std::move(m));
}

}  // namespace

// Takes a copy of the screen in the form that is compared and sent. A cursor outside the screen is
// moved to the nearest edge, so the frame keeps to the range readCursor accepts.
Frame Frame::of(const Screen& screen, bool cursorShown) {
  Frame f;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) f.at(row, col) = screen.at(row, col);
  f.cursorRow = std::clamp(screen.cursorRow, 1, kScreenRows);
  f.cursorCol = std::clamp(screen.cursorCol, 1, kScreenCols);
  f.cursorShown = cursorShown;
  return f;
}

// cursorShown does not go into the Screen; a caller who needs it has to read it from the frame.
Screen Frame::screen() const {
  Screen s;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) s.at(row, col) = at(row, col);
  s.cursorRow = cursorRow;
  s.cursorCol = cursorCol;
  return s;
}

bool cellValid(const Cell& cell) {
  const char32_t ch = cell.ch;
  // A code point of 0 falls under the controls too, so a cell left at zero may not travel.
  const bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
  const bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
  return ch <= 0xFFFF && !control && !surrogate && cell.fg <= 15 && cell.bg <= 15;
}

bool keyValid(const Key& key) {
  switch (key.kind) {
    case Key::Kind::Char: return true;
    case Key::Kind::Extended: {
      const int c = key.scanCode;
      // F1..F10, the cursor and editing keys, F11 and F12.
      return (c >= kF1 && c <= kF10) || (c >= 71 && c <= 83 && c != 74 && c != 78) || c == 133 || c == 134;
    }
    case Key::Kind::None: return false;
  }
  return false;
}

bool deflateAvailable() { return deflateBuilt(); }

// The cells are packed before the header, as the flag depends on whether deflating gave a result,
// not on compress. Without zlib, deflateRaw gives nothing and the message is stored, 8 + 8000 =
// 8008 bytes long.
std::vector<std::uint8_t> encodeFullFrame(std::uint32_t seq, const Frame& frame, bool compress) {
  Writer cells;
  cells.out.reserve(kCellsBytes);
  for (const Cell& c : frame.cells) cells.cell(c);
  std::optional<std::vector<std::uint8_t>> deflated;
  if (compress) deflated = deflateRaw(cells.out);
  Writer w;
  w.u8('F');
  w.u32(seq);
  writeCursor(w, frame.cursorRow, frame.cursorCol, frame.cursorShown, deflated ? 0 : kStoredCells);
  const std::vector<std::uint8_t>& body = deflated ? *deflated : cells.out;
  w.out.insert(w.out.end(), body.begin(), body.end());
  return w.out;
}

// Runs must be in order, apart from each other or touching, not empty and within the 2000 cells,
// or decodeDiff refuses the message; those of diffFrames are. The count, starts and lengths each
// go as a u16.
std::vector<std::uint8_t> encodeDiff(const DiffMessage& diff) {
  Writer w;
  w.u8('D');
  w.u32(diff.seq);
  writeCursor(w, diff.cursorRow, diff.cursorCol, diff.cursorShown, 0);
  w.u16(static_cast<unsigned>(diff.runs.size()));
  for (const CellRun& run : diff.runs) {
    w.u16(static_cast<unsigned>(run.start));
    w.u16(static_cast<unsigned>(run.cells.size()));
    for (const Cell& c : run.cells) w.cell(c);
  }
  return w.out;
}

// The clamp lets 0 through, but decodePanel asks for at least one row and one column, so a caller
// should send no empty grid.
std::vector<std::uint8_t> encodePanel(const PanelMessage& panel, bool compress) {
  const int cols = std::clamp(panel.grid.cols, 0, kPanelWireMostCols);
  const int rows = std::clamp(panel.grid.rows, 0, kPanelWireMostRows);
  Writer cells;
  cells.out.reserve(static_cast<std::size_t>(cols * rows) * kCellBytes);
  for (int row = 1; row <= rows; ++row)
    for (int col = 1; col <= cols; ++col) {
      const Cell& c = panel.grid.at(row, col);
      // One bad cell would make the reader refuse the whole panel, so a default cell goes in its
      // place.
      cells.cell(cellValid(c) ? c : Cell{});
    }
  std::optional<std::vector<std::uint8_t>> deflated;
  if (compress) deflated = deflateRaw(cells.out);
  Writer w;
  w.u8('P');
  w.u32(panel.seq);
  w.u8(static_cast<unsigned>(panel.layout));
  w.u16(static_cast<unsigned>(cols));
  w.u16(static_cast<unsigned>(rows));
  w.u8(deflated ? 0u : kStoredCells);
  const std::vector<std::uint8_t>& body = deflated ? *deflated : cells.out;
  w.out.insert(w.out.end(), body.begin(), body.end());
  return w.out;
}

std::vector<std::uint8_t> encodeTone(const ToneMessage& tone) {
  Writer w;
  w.u8('T');
  w.u32(tone.seq);
  w.f32(tone.hz);
  w.f32(tone.seconds);
  w.u8(tone.beep ? 1 : 0);
  return w.out;
}

// The byte after seq tells how to read the last one: 2 for a scan code, 1 for a character.
// decodeSeat tests the same numbers and demands the same seven bytes.
std::vector<std::uint8_t> encodeKey(const KeyMessage& key) {
  Writer w;
  w.u8('K');
  w.u32(key.seq);
  if (key.key.isExtended()) {
    w.u8(2);
    w.u8(static_cast<unsigned>(key.key.scanCode) & 0xFFu);
  } else {
    w.u8(1);
    w.u8(static_cast<unsigned char>(key.key.ch));
  }
  return w.out;
}

std::vector<std::uint8_t> encodeHeartbeat() { return {'H'}; }

// The clamp only makes the number fit a byte; a seat above kMaxSyncSeat is still sent and then
// refused by decodeSync.
std::vector<std::uint8_t> encodeSync(int seat) { return {'S', static_cast<std::uint8_t>(std::clamp(seat, 0, 255))}; }

// Walks both frames once from the first cell, opening a run at a changed cell and extending it
// over short gaps. The runs thus come in rising order without overlap, as decodeDiff demands.
// Equal frames give no runs, only the cursor.
DiffMessage diffFrames(std::uint32_t seq, const Frame& before, const Frame& after) {
  DiffMessage d;
  d.seq = seq;
  d.cursorRow = after.cursorRow;
  d.cursorCol = after.cursorCol;
  d.cursorShown = after.cursorShown;
  int i = 0;
  while (i < kCellCount) {
    if (before.cells[static_cast<std::size_t>(i)] == after.cells[static_cast<std::size_t>(i)]) {
      ++i;
      continue;
    }
    int end = i + 1;  // one past the last changed cell of this run
    int look = end;
    // With changes at 10 and 12, look reaches 12 while end is 11, a gap of 1, so one run covers 10
    // to 12 in 4 + 12 = 16 bytes, the same as two runs of 8. With changes at 10 and 13 the gap
    // would be 2, and a second run starts.
    while (look < kCellCount && look - end <= kJoinGap) {
      if (!(before.cells[static_cast<std::size_t>(look)] == after.cells[static_cast<std::size_t>(look)]))
        end = look + 1;
      ++look;
    }
    CellRun run;
    run.start = i;
    run.cells.assign(after.cells.begin() + i, after.cells.begin() + end);
    d.runs.push_back(std::move(run));
    // Resumes at end, not look: the unchanged cells looked at beyond the run are simply compared
    // again and skipped.
    i = end;
  }
  return d;
}

// The copy checks no bounds, so each run has to lie within the frame's cells. Nor is seq compared:
// the diff only gives the right picture on the frame it was made from, which GuestView::take makes
// sure of first.
void applyDiff(Frame& frame, const DiffMessage& diff) {
  for (const CellRun& run : diff.runs) std::copy(run.cells.begin(), run.cells.end(), frame.cells.begin() + run.start);
  frame.cursorRow = diff.cursorRow;
  frame.cursorCol = diff.cursorCol;
  frame.cursorShown = diff.cursorShown;
}

Decoded<ScreenMessage> decodeScreen(Bytes bytes) {
  // Has to come before the switch, whose u8() reads the kind without a check.
  if (bytes.empty()) return refuse<ScreenMessage>("an empty message");
  if (bytes.size() > kMaxMessageBytes) return refuse<ScreenMessage>("a message over 64 KiB");
  Reader r(bytes);
  switch (r.u8()) {
    case 'F': return decodeFull(r);
    case 'D': return decodeDiff(r);
    case 'T': return decodeTone(r);
    case 'P': return decodePanel(r);
    default: return refuse<ScreenMessage>("a screen message of an unknown kind");
  }
}

Decoded<SeatMessage> decodeSeat(Bytes bytes) {
  if (bytes.empty()) return refuse<SeatMessage>("an empty message");
  Reader r(bytes);
  const unsigned kind = r.u8();
  if (kind == 'H') {
    if (bytes.size() != 1) return refuse<SeatMessage>("a heartbeat of the wrong size");
    return take<SeatMessage>(HeartbeatMessage{});
  }
  if (kind != 'K') return refuse<SeatMessage>("a seat message of an unknown kind");
  // The exact size covers the u32 and the two bytes read below, so no has() is needed.
  if (bytes.size() != kKeyBytes) return refuse<SeatMessage>("a key of the wrong size");
  KeyMessage m;
  m.seq = r.u32();
  const unsigned keyKind = r.u8();
  const unsigned value = r.u8();
  if (keyKind == 1) {
    m.key = Key::character(static_cast<char>(static_cast<unsigned char>(value)));
  } else if (keyKind == 2) {
    m.key = Key::extended(static_cast<int>(value));
  } else {
    return refuse<SeatMessage>("a key of an unknown kind");
  }
  // keyValid takes every character, so this only turns away extended keys, such as scan code 74.
  if (!keyValid(m.key)) return refuse<SeatMessage>("a key no keyboard makes");
  return take<SeatMessage>(m);
}

Decoded<int> decodeSync(Bytes bytes) {
  // The size is tested first, so || never reaches bytes[0] or bytes[1] of a shorter message.
  if (bytes.size() != 2 || bytes[0] != 'S') return refuse<int>("a sync request of the wrong size or kind");
  if (bytes[1] > kMaxSyncSeat) return refuse<int>("a sync request from no seat");
  return Decoded<int>{static_cast<int>(bytes[1]), {}};
}

}  // namespace estatium::online
