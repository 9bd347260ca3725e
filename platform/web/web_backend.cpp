// SPDX-License-Identifier: MIT
#include "platform/web/web_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/shared/keys.h"
#include "platform/shared/utf8.h"
#include "platform/web/dom_keys.h"
#include "platform/web/web_imports.h"

namespace estatium {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// A block of bytes the page's script allocated, freed when it goes.
struct Block {
  std::unique_ptr<std::uint8_t, decltype(&std::free)> data;
  explicit Block(std::uint8_t* p) : data(p, &std::free) {}
  explicit operator bool() const { return data != nullptr; }
  std::int32_t word(int i) const {
    std::int32_t w = 0;
    std::memcpy(&w, data.get() + 4 * i, 4);
    return w;
  }
  std::string bytes() const {
    return std::string(reinterpret_cast<const char*>(data.get()) + 8, static_cast<std::size_t>(word(1)));
  }
};

// The cursor is on while the game waits for a key, also when the wait ends by a throw.
class CursorOn {
 public:
  explicit CursorOn(bool& on) : on_(on) { on_ = true; }
  ~CursorOn() { on_ = false; }
  CursorOn(const CursorOn&) = delete;
  CursorOn& operator=(const CursorOn&) = delete;

 private:
  bool& on_;
};

std::string fetchedGlyphTable() {
  const Block table{estatium_web_glyph_table()};
  return table ? table.bytes() : std::string();
}

}  // namespace

WebBackend::WebBackend(SavedGameOpener opener)
    : glyphs_(fetchedGlyphTable()),
      painter_(glyphs_),
      opener_(std::move(opener)),
      rgba_(static_cast<std::size_t>(kFrameWidth) * kFrameHeight, 0xFF000000u) {}

// --- Events ---------------------------------------------------------------------------

void WebBackend::handleEvents() {
  while (Block event{estatium_web_take_event()}) handle(static_cast<PageEvent>(event.word(0)), event.bytes());
  if (away_) keepAway();
  if (const auto held = escape_.expire(now())) press(*held);
  if (onEvents_ && onEvents_()) worked_ = true;
  refresh();
}

void WebBackend::press(const Key& key) {
  // A key dropped from a full buffer sounds the warning, never over the game's own tones.
  if (keys_.push(key, now()) && !speaker_.sounding()) {
    speaker_.play(KeyBuffer::kWarningHz, KeyBuffer::kWarningSeconds, true);
  }
}

void WebBackend::handle(PageEvent kind, const std::string& payload) {
  switch (kind) {
    case PageEvent::Key: {
      // The keydown's key, its code and its modifiers ("c" Ctrl, "a" Alt), tab-separated.
      const std::size_t first = payload.find('\t');
      const std::size_t second = first == std::string::npos ? first : payload.find('\t', first + 1);
      const std::string_view whole(payload);
      const std::string_view name = whole.substr(0, first);
      const std::string_view code =
          first == std::string::npos ? std::string_view() : whole.substr(first + 1, second - first - 1);
      const std::string_view mods = second == std::string::npos ? std::string_view() : whole.substr(second + 1);
      const bool ctrl = mods.find('c') != std::string_view::npos;
      const bool alt = mods.find('a') != std::string_view::npos;
      if (const auto key = keyFromDomKeydown(name, code, ctrl, alt)) {
        for (const Key& k : escape_.press(*key, now())) press(k);
      }
      break;
    }
    case PageEvent::Text:
      for (const Key& key : keysFromText(payload)) {
        for (const Key& k : escape_.press(key, now())) press(k);
      }
      break;
    case PageEvent::Tap: {
      int row = 0;
      int col = 0;
      if (std::sscanf(payload.c_str(), "%d %d", &row, &col) == 2) {
        if (const auto key = tapKeyAt(latest_, row, col)) press(*key);
      }
      break;
    }
    case PageEvent::HangUp:
      // The page going away is a terminal gone: the board of the turn's start is kept.
      throw PlatformExit{129, "", true};
    case PageEvent::NewGame: newGameAsked_ = true; break;
    case PageEvent::Open: openSavedGame(payload); break;
    case PageEvent::Wake: away_ = false; break;
    case PageEvent::Net: break;
    case PageEvent::Redraw: painter_.invalidate(); break;
    case PageEvent::PutAway:
      // Kept at once, frozen pages run nothing more; kept again below as the game goes on.
      away_ = true;
      keptAway_.clear();
      break;
  }
}

// A saved game opened on the page is stored in place of the one kept, and the game
// starts again to continue it; a file the reader refuses leaves everything as it was.
void WebBackend::openSavedGame(const std::string& bytes) {
  // The file is written once the saved games are this tab's: after its game ended, or once
  // the tab that held them at this one's start has let them go.
  (void)files_.claim();
  const std::string refused = opener_ ? opener_(files_, bytes) : std::string("no saved game can be opened here");
  if (!refused.empty()) {
    estatium_web_notice(("Not opened: " + refused).c_str());
    return;
  }
  estatium_web_notice("");
  keys_.clear();
  throw PlatformExit{0, "", false};
}

// --- A page put away ------------------------------------------------------------------

void WebBackend::keepWhileAway(AwayKeeper keeper) {
  awayKeeper_ = std::move(keeper);
  keptAway_.clear();
}

void WebBackend::resumeAwayBoardAs(std::string savedGameName, std::function<bool(const std::string&)> accepts) {
  files_.awayName = std::move(savedGameName);
  files_.awayAccepted = std::move(accepts);
}

// The board a hang-up would keep, stored when it changed since it was kept last: a hidden
// page still plays a computer's turn, and may be discarded at any moment.
void WebBackend::keepAway() {
  if (!awayKeeper_) return;
  const std::optional<std::string> board = awayKeeper_();
  if (!board || *board == keptAway_) return;
  files_.keepAway(*board);
  keptAway_ = *board;
}

// When the next wake is due: a blink phase, an Escape's second running out; blinkOnly
// when nothing but the blinking needs it.
double WebBackend::wakeAt(bool& blinkOnly) {
  double at = kNever;
  blinkOnly = false;
  if (painter_.anyBlinking() || cursorOn_) {
    at = nextPhaseChange(now(), cursorOn_);
    blinkOnly = true;
  }
  // An Escape held for its digit must come in time, blinking or not.
  if (const auto deadline = escape_.deadline()) {
    at = std::min(at, *deadline);
    blinkOnly = false;
  }
  return at;
}

void WebBackend::waitEvents(double until, bool blinkOnly) {
  refreshPanel(true);
  const double ms = until == kNever ? -1.0 : std::max(0.0, (until - now()) * 1000);
  estatium_web_wait(ms, blinkOnly ? 1 : 0);
  handleEvents();
}

// --- Keys and time --------------------------------------------------------------------

Key WebBackend::pollKey() {
  handleEvents();
  return keys_.pop().value_or(Key::none());
}

Key WebBackend::waitKey() {
  // While the game waits for a key the cursor blinks where it stands.
  const CursorOn cursor(cursorOn_);
  handleEvents();
  if (keys_.empty()) tellLines();
  while (keys_.empty()) {
    bool blinkOnly = false;
    const double at = wakeAt(blinkOnly);
    waitEvents(at, blinkOnly);
  }
  return *keys_.pop();
}

void WebBackend::beginKeyWait() {
  handleEvents();
  if (keys_.empty()) tellLines();
}

void WebBackend::tellAskedIfChanged() {
  if (told_ && *told_ == latest_) return;
  tellLines();
}

void WebBackend::waitAwhile(double seconds, bool cursor) {
  cursorOn_ = cursor;
  worked_ = false;
  handleEvents();
  if (!keys_.empty() || worked_) return;
  bool blinkOnly = false;
  const double at = std::min(now() + std::max(0.0, seconds), wakeAt(blinkOnly));
  waitEvents(at, false);
}

void WebBackend::waitOnce(double seconds) {
  worked_ = false;
  handleEvents();
  if (worked_) return;
  bool blinkOnly = false;
  const double at = std::min(now() + std::max(0.0, seconds), wakeAt(blinkOnly));
  waitEvents(at, false);
}

double WebBackend::now() { return estatium_web_now() / 1000.0; }

// Keys typed meanwhile are kept; the screen goes on blinking.
void WebBackend::sleep(double seconds) {
  const double until = now() + std::max(0.0, seconds);
  handleEvents();
  while (now() < until) {
    bool blinkOnly = false;
    waitEvents(std::min(until, wakeAt(blinkOnly)), false);
  }
}

TimeOfDay WebBackend::timeOfDay() {
  const int s = estatium_web_time_of_day();
  return {s / 3600 % 24, s / 60 % 60, s % 60};
}

void WebBackend::gameStarts() {
  files_.forget();
  estatium_web_game_starts();
}

void WebBackend::holdLastScreen(int exitCode, const std::string& message, bool playedElsewhere) {
  // The game is over: a tab opened now, or waiting at its question, may have the saved games.
  files_.release();
  const int how = playedElsewhere ? kEstatiumPlayedElsewhere : files_.wrote() ? kEstatiumBoardSaved : kEstatiumGameOver;
  estatium_web_ended(exitCode, message.c_str(), how);
  newGameAsked_ = false;
  handleEvents();
  while (!newGameAsked_) {
    keys_.clear();
    bool blinkOnly = false;
    const double at = wakeAt(blinkOnly);
    waitEvents(at, blinkOnly);
  }
  keys_.clear();
}

// --- Drawing --------------------------------------------------------------------------

void WebBackend::present(const Screen& screen) {
  latest_ = screen;
  handleEvents();
}

// The page shows what the screen asks in large type beside it: told as the game waits for
// a key.
void WebBackend::tellLines() {
  const AskedLine asked = askedLine(latest_);
  std::string text;
  for (const char32_t ch : asked.text) text += utf8(ch);
  std::string menu;
  for (const KeyMenuEntry& entry : keyMenuEntries(latest_)) {
    menu += "F" + std::to_string(entry.key) + "=";
    for (const char32_t ch : entry.label) menu += utf8(ch);
    menu += "\n";
  }
  estatium_web_lines(text.c_str(), asked.caret, menu.c_str());
  told_ = latest_;
}

void WebBackend::refresh() {
  refreshPanel(false);
  const std::vector<CellSpan> spans = painter_.paint(latest_, phaseAt(now(), cursorOn_));
  if (spans.empty()) return;
  // One rectangle round every cell painted: one copy to the canvas.
  int top = kScreenRows;
  int bottom = 1;
  int left = kScreenCols;
  int right = 1;
  for (const CellSpan& span : spans) {
    top = std::min(top, span.row);
    bottom = std::max(bottom, span.row);
    left = std::min(left, span.firstCol);
    right = std::max(right, span.lastCol);
  }
  const int x = (left - 1) * kGlyphWidth;
  const int y = (top - 1) * kGlyphHeight;
  const int w = (right - left + 1) * kGlyphWidth;
  const int h = (bottom - top + 1) * kGlyphHeight;
  const std::vector<std::uint32_t>& pixels = painter_.pixels();
  // 0x00RRGGBB to the bytes R, G, B, 255.
  for (int r = y; r < y + h; ++r) {
    const std::size_t from = static_cast<std::size_t>(r) * kFrameWidth + static_cast<std::size_t>(x);
    for (std::size_t i = from; i < from + static_cast<std::size_t>(w); ++i) {
      const std::uint32_t p = pixels[i];
      rgba_[i] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
    }
  }
  estatium_web_draw(reinterpret_cast<const std::uint8_t*>(rgba_.data()), x, y, w, h);
}

// --- The panel beside the screen ------------------------------------------------------

void WebBackend::attachPanel(PanelPainter painter) {
  panelPainter_ = std::move(painter);
  panelPace_.mark();
  refreshPanel(true);
}

void WebBackend::refreshPanel(bool now) {
  if (!panelPainter_) return;
  const Block answer{estatium_web_panel_room()};
  PanelRoom room;
  if (answer && answer.word(0) == 1) {
    const std::string bytes = answer.bytes();
    std::int32_t n[7] = {};
    if (bytes.size() == sizeof n) {
      std::memcpy(n, bytes.data(), sizeof n);
      const PanelRoom::Place wanted = n[6] == 1   ? PanelRoom::Place::side
                                      : n[6] == 2 ? PanelRoom::Place::below
                                                  : PanelRoom::Place::none;
      PanelLayout layout = panelLayout(n[0], n[1], 0, 0, n[2], n[3], n[4], wanted);
      room = layout.room;
      room.scrollBack = std::max(0, static_cast<int>(n[5]));
      panelScale_ = layout.panelScale;
    }
  }
  const bool moved = !(room == panelRoom_);
  if (!moved && !panelPace_.due(this->now(), now)) return;
  panelPace_.painted(this->now());
  panelRoom_ = room;
  if (room.place == PanelRoom::Place::none) {
    if (moved) estatium_web_draw_panel(nullptr, 0, 0, 0, 1, 0, 0);
    return;
  }
  const bool painted = panelPixels_.paint(panelPainter_(room));
  if (!painted && !moved) return;
  const std::vector<std::uint32_t>& pixels = panelPixels_.pixels();
  const bool whole = moved || panelRgba_.size() != pixels.size();
  panelRgba_.resize(pixels.size());
  // 0x00RRGGBB to the bytes R, G, B, 255: the rows of cells that changed, or all of them.
  const int first = whole || panelPixels_.firstRow() == 0 ? 1 : panelPixels_.firstRow();
  const int last = whole || panelPixels_.firstRow() == 0 ? room.rows : panelPixels_.lastRow();
  const auto width = static_cast<std::size_t>(panelPixels_.width());
  const std::size_t from = static_cast<std::size_t>(first - 1) * kGlyphHeight * width;
  const std::size_t to = std::min(pixels.size(), static_cast<std::size_t>(last) * kGlyphHeight * width);
  for (std::size_t i = from; i < to; ++i) {
    const std::uint32_t p = pixels[i];
    panelRgba_[i] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
  }
  estatium_web_draw_panel(reinterpret_cast<const std::uint8_t*>(panelRgba_.data()), panelPixels_.width(),
                          panelPixels_.height(), room.place == PanelRoom::Place::side ? 1 : 2, panelScale_,
                          (first - 1) * kGlyphHeight, (last - first + 1) * kGlyphHeight);
}

// --- Speaker and files ----------------------------------------------------------------

void WebBackend::WebSpeaker::play(double hz, double seconds, bool beep) {
  estatium_web_tone(hz, seconds, beep ? 1 : 0);
}

bool WebBackend::WebSpeaker::sounding() const { return estatium_web_sounding() != 0; }

// The saved game a game resumes is the board kept by a page discarded while put away, when
// there is one; copies aside take the file itself.
std::optional<std::string> WebBackend::WebFileStore::read(const std::string& name) {
  if (!awayName.empty() && name == awayName) {
    if (std::optional<std::string> away = awayBoard()) return away;
  }
  return readStored(name);
}

std::optional<std::string> WebBackend::WebFileStore::awayBoard() {
  const Block board{estatium_web_away_read()};
  if (!board || board.word(0) != 0) return std::nullopt;
  std::string bytes = board.bytes();
  if (awayAccepted && awayAccepted(bytes)) return bytes;
  estatium_web_away_refused();
  return std::nullopt;
}

void WebBackend::WebFileStore::keepAway(const std::string& bytes) {
  if (!claimed_ || refused_) return;
  // Nothing more can be done in a page going out of sight: a board not kept is no worse
  // than none, and the page tells nothing of it.
  std::free(
      estatium_web_away_keep(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size())));
}

std::optional<std::string> WebBackend::WebFileStore::readStored(const std::string& name) {
  const Block file{estatium_web_file_read(name.c_str())};
  if (!file) throw FileError("cannot read " + name + ": out of memory");
  switch (file.word(0)) {
    case 0: return file.bytes();
    case 1: return std::nullopt;
    default: throw FileError("cannot read " + name + ": " + file.bytes());
  }
}

std::string WebBackend::WebFileStore::write(const std::string& name, const std::string& bytes) {
  if (refused_) return "a game is already being played in another tab of this page";
  char* refused = estatium_web_file_write(name.c_str(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                          static_cast<int>(bytes.size()));
  if (refused == nullptr) return {};
  std::string reason(refused);
  std::free(refused);
  return reason.empty() ? std::string("the browser did not keep it") : reason;
}

void WebBackend::WebFileStore::replace(const std::string& name, const std::string& bytes) {
  std::string reason;
  if (name == notReplaced_) {
    reason = notReplacedWhy_;
  } else {
    reason = write(name, bytes);
  }
  notReplaced_.clear();
  if (!reason.empty()) throw FileError("cannot write " + name + ": " + reason);
  wrote_ = true;
}

FileStore::CopyOutcome WebBackend::WebFileStore::copyAside(const std::string& from, const std::string& to,
                                                           const std::function<bool(const std::string&)>& accept) {
  notReplaced_.clear();
  // The browser's storage holds no links and no permissions: a file is copied when it is
  // a saved game.
  const std::optional<std::string> bytes = readStored(from);
  if (!bytes) return {CopyOutcome::Kind::NoFile, ""};
  if (!accept(*bytes)) return {CopyOutcome::Kind::NotCopied, "it is no saved game"};
  const std::string reason = write(to, *bytes);
  if (!reason.empty()) {
    // The copy failed for want of room or of storage at all: the file copied from is then
    // not replaced either, for a smaller file would still fit and the one it replaced
    // would be lost.
    notReplaced_ = from;
    notReplacedWhy_ = reason;
    throw FileError("cannot write " + to + ": " + reason);
  }
  return {CopyOutcome::Kind::Copied, ""};
}

// The page's tabs share one storage: the first to claim it keeps it while its game runs.
bool WebBackend::WebFileStore::claim() {
  if (!claimed_) claimed_ = estatium_web_claim() != 0;
  refused_ = !claimed_;
  return claimed_;
}

void WebBackend::WebFileStore::release() {
  if (claimed_) estatium_web_release_claim();
  claimed_ = false;
}

}  // namespace estatium
