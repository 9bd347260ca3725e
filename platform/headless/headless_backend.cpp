// SPDX-License-Identifier: MIT
#include "platform/headless/headless_backend.h"

#include <cstdio>

#include "platform/shared/keys.h"
#include "platform/shared/utf8.h"

namespace estatium {

// Scripted input leaves from the front of its queues, and what the game puts out is kept in memory
// for reading back. Through present() the game chooses the screen that the text and colour readers
// go through, while the panel is painted separately, when it is marked stale and then read. Time
// moves on in sleep() alone, so a tone's start is the total slept so far. Tone lengths convert at
// 18.2 ticks a second: 0.5 s gives 9.1.
double ToneRecord::ticks() const { return seconds * 18.2; }

// A fixed seed makes unscripted draws repeat from run to run until seedRandom() is called.
HeadlessBackend::HeadlessBackend() { generator_.seed(0); }

void HeadlessBackend::pressChars(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    // The loop has no step of its own: decodeUtf8 has to move i on, even when it yields no
    // character, or the loop would not end.
    if (const std::optional<char32_t> ch = decodeUtf8(text, i)) {
      // A character that keyFromCharacter turns into no key is passed over without a press.
      if (const auto key = keyFromCharacter(*ch)) pressKey(*key);
    } else {
      pressChar(Key::kNotInCharacterSet);  // bytes cut from a character: refused as one outside the set
    }
  }
}

void HeadlessBackend::typeLine(const std::string& text) {
  pressChars(text);
  pressChar('\r');
}

void HeadlessBackend::scriptRandom(std::initializer_list<float> draws) {
  for (float d : draws) draws_.push_back(d);
}

void HeadlessBackend::present(const Screen& screen) {
  if (copyShown_) {
    shownCopy_ = screen;
  } else {
    // Just the address is kept here, so the caller's screen must outlive every later read.
    shown_ = &screen;
  }
  ++presentCount_;
  // Called last, so the hook can already read this screen through text() and find it counted.
  if (onPresent) onPresent(screen);
}

void HeadlessBackend::panelMayHaveChanged() {
  panelStale_ = true;
  if (paintPanelAtEveryPresent) paintPanel();
}

void HeadlessBackend::paintPanel() const {
  // Cleared even when there is nothing to paint with; panel_ then keeps its earlier cells and the
  // draw is not counted.
  panelStale_ = false;
  if (!painter_ || panelRoom.place == PanelRoom::Place::none) return;
  panel_ = painter_(panelRoom);
  ++panelDraws_;
}

const CellGrid& HeadlessBackend::panel() const {
  if (panelStale_) paintPanel();
  return panel_;
}

std::string HeadlessBackend::panelText(int row) const {
  std::string out;
  // Calling panel() in the condition repaints a stale panel before the body reads panel_ directly.
  for (int col = 1; col <= panel().cols; ++col) out += utf8(panel_.at(row, col).ch);
  return out;
}

Key HeadlessBackend::pollKey() {
  if (keys_.empty()) return Key::none();
  Key k = keys_.front();
  keys_.pop_front();
  return k;
}

Key HeadlessBackend::waitKey() {
  if (keys_.empty()) {
    // The hook's key goes straight to the caller and never enters the queue.
    if (onKeyStarved) return onKeyStarved();
    throw ScriptExhausted("waiting for a key, but the script holds no more keys");
  }
  return pollKey();
}

void HeadlessBackend::sleep(double seconds) {
  // Zero and negative pauses are ignored, so the clock cannot run backwards.
  if (seconds > 0) clock_ += seconds;
}

void HeadlessBackend::seedRandom(unsigned seed) {
  lastSeed_ = seed;
  generator_.seed(seed);
}

float HeadlessBackend::random() {
  // Counted first, so a draw that ends in ScriptExhausted is included.
  ++drawsTaken_;
  if (!draws_.empty()) {
    const float d = draws_.front();
    draws_.pop_front();
    return d;
  }
  if (!generatorFallback_) throw ScriptExhausted("a random draw was taken, but the script holds no more draws");
  return generator_.next();
}

void HeadlessBackend::play(double hz, double seconds, bool beep) {
  if (recordTones) tones.push_back({clock_, hz, seconds, beep});
}

std::optional<std::string> HeadlessBackend::read(const std::string& name) {
  const auto it = fileContents.find(name);
  if (it == fileContents.end()) return std::nullopt;
  return it->second;
}

void HeadlessBackend::replace(const std::string& name, const std::string& bytes) {
  // All three refusals come before the assignment, so a failed write leaves the old contents in
  // place.
  if (claimedElsewhere) throw FileError("cannot write " + name + ": a game is already being played in this directory");
  if (failWritesWith) throw FileError(*failWritesWith);
  if (const auto it = failWritesOf.find(name); it != failWritesOf.end()) throw FileError(it->second);
  fileContents[name] = bytes;
}

FileStore::CopyOutcome HeadlessBackend::copyAside(const std::string& from, const std::string& to,
                                                  const std::function<bool(const std::string&)>& accept) {
  const auto it = fileContents.find(from);
  if (it == fileContents.end()) return {CopyOutcome::Kind::NoFile, ""};
  if (!accept(it->second)) return {CopyOutcome::Kind::NotCopied, "it is no saved game"};
  const std::string bytes = it->second;
  // Going through replace() makes the scripted write failures apply to copies too, as a FileError.
  replace(to, bytes);
  return {CopyOutcome::Kind::Copied, ""};
}

std::string HeadlessBackend::text(int row) const { return text(row, 1, kScreenCols); }

std::string HeadlessBackend::text(int row, int col, int len) const {
  std::string out;
  // Columns count from 1 and stop at the right edge: col 78 with len 10 gives columns 78 to 80.
  for (int c = col; c < col + len && c <= kScreenCols; ++c) out += utf8(shown_->at(row, c).ch);
  return out;
}

std::string HeadlessBackend::textGrid() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) out += text(r) + "\n";
  return out;
}

namespace {
char hexDigit(int v) { return "0123456789ABCDEF"[v & 15]; }
}  // namespace

std::string HeadlessBackend::fgRow(int row) const {
  std::string out;
  for (int c = 1; c <= kScreenCols; ++c) {
    const Cell& cell = shown_->at(row, c);
    // Case tells the two apart: foreground 10 is 'A' when steady and 'k' when blinking.
    out.push_back(cell.blink ? static_cast<char>('a' + cell.fg % 16) : hexDigit(cell.fg));
  }
  return out;
}

std::string HeadlessBackend::bgRow(int row) const {
  std::string out;
  for (int c = 1; c <= kScreenCols; ++c) out.push_back(hexDigit(shown_->at(row, c).bg));
  return out;
}

std::string HeadlessBackend::colorGrid() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) out += fgRow(r) + "|" + bgRow(r) + "\n";
  return out;
}

std::string HeadlessBackend::panelFgRow(int row) const {
  std::string out;
  for (int col = 1; col <= panel().cols; ++col) out += hexDigit(panel_.at(row, col).fg);
  return out;
}

std::string HeadlessBackend::panelBgRow(int row) const {
  std::string out;
  for (int col = 1; col <= panel().cols; ++col) out += hexDigit(panel_.at(row, col).bg);
  return out;
}

}  // namespace estatium
