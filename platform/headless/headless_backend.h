// SPDX-License-Identifier: MIT
// A back end without a terminal, for tests and whole-game runs: keys and typed lines are
// scripted, random draws can be scripted one by one, time is virtual (pauses and tone
// waits advance it and take no real time), tones are recorded, and the screen can be read
// back as text and as colours.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/shared/backend.h"
#include "platform/shared/random_source.h"
#include "platform/shared/utf8.h"

namespace estatium {

// Thrown when a routine waits for a key or a random draw that the script does not hold,
// so that a test ends with a clear failure instead of waiting forever.
struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ToneRecord {
  double start = 0;  // virtual time the tone was handed to the speaker
  double hz = 0;
  double seconds = 0;
  bool beep = false;
  double ticks() const;  // its length in clock ticks
};

class HeadlessBackend : public Backend, private Speaker, private FileStore {
 public:
  HeadlessBackend();
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // --- Scripting input ---
  void pressKey(Key key) { keys_.push_back(key); }
  void pressChar(char c) { pressKey(Key::character(c)); }
  void pressFunction(int n) { pressKey(Key::function(n)); }  // F1..F10
  // Each character of the UTF-8 text as a key press, translated as the terminal and the
  // window translate what is typed (keyFromCharacter): its byte of the PC's character
  // set, or Key::kNotInCharacterSet where the set lacks it. Unlike theirs, each run of
  // bytes the UTF-8 reader drops is a press too, of Key::kNotInCharacterSet: a script may
  // type a line cut from another in the middle of a character, which the game refuses.
  void pressChars(const std::string& text);
  // The text, then Enter.
  void typeLine(const std::string& text);
  std::size_t keysLeft() const { return keys_.size(); }
  void clearKeys() { keys_.clear(); }
  // Called by waitKey when the script is empty; without it, waitKey throws ScriptExhausted.
  std::function<Key()> onKeyStarved;

  // --- Scripting random draws ---
  void scriptRandom(std::initializer_list<float> draws);
  void scriptRandom(float draw) { draws_.push_back(draw); }
  std::size_t drawsLeft() const { return draws_.size(); }
  // Once the scripted draws are used up, draw from a seeded generator instead of failing.
  void useGeneratorWhenScriptEnds(bool on) { generatorFallback_ = on; }
  int drawsTaken() const { return drawsTaken_; }

  // --- Clock ---
  void setTimeOfDay(TimeOfDay t) { timeOfDay_ = t; }
  unsigned lastSeed() const { return lastSeed_; }

  // --- Screen: what the back end was last shown ---
  const Screen& shown() const { return *shown_; }
  // Each screen handed over is copied, so that shown() keeps it while the console draws
  // on. Runs that read the screen only at once in onPresent, or after a flush, switch the
  // copy off: shown() is then the console's own screen, the one last handed over until
  // something is drawn again.
  void copyShownScreens(bool on) {
    copyShown_ = on;
    if (on) shown_ = &shownCopy_;
  }
  int presentCount() const { return presentCount_; }
  // Called with every screen handed over, for tests that look at a screen in passing.
  std::function<void(const Screen&)> onPresent;
  // Row r (1..25) as UTF-8 text, all 80 columns.
  std::string text(int row) const;
  // Columns col .. col+len-1 of row r as UTF-8 text.
  std::string text(int row, int col, int len) const;
  // All 25 rows, each ended by a newline, trailing blanks kept.
  std::string textGrid() const;
  // Row r's colours, one character a cell: the foreground as a hex digit (a lower-case
  // letter a..p for a blinking foreground 0..15), and the background as a hex digit.
  std::string fgRow(int row) const;
  std::string bgRow(int row) const;
  // Every row as "fg|bg" strings of hex digits, one line a row.
  std::string colorGrid() const;

  // --- Tones ---
  std::vector<ToneRecord> tones;
  bool recordTones = true;

  // --- Where the screen is shown: a terminal unless set otherwise ---
  Surface shownIn = Surface::Terminal;

  // --- The panel beside the screen: no room unless given some ---
  // The room the panel has. Its cells are painted when they are read after a screen was
  // presented, or at every screen presented when asked (whole games proving that the panel
  // changes nothing the players get).
  PanelRoom panelRoom;
  bool paintPanelAtEveryPresent = false;
  // What the painter drew for the last screen presented, and how many times it painted.
  const CellGrid& panel() const;
  int panelDraws() const { return panelDraws_; }
  // Row r of the panel as UTF-8 text, and its colours as fgRow and bgRow give them.
  std::string panelText(int row) const;
  std::string panelFgRow(int row) const;
  std::string panelBgRow(int row) const;
  // --- Who may type, as the game said it each time it changed ---
  std::vector<Seating> seatings;

  // --- Files: kept in memory ---
  std::map<std::string, std::string> fileContents;
  // When set, replacing a file fails with this description and leaves the file as it was.
  std::optional<std::string> failWritesWith;
  // A write of one of these names fails with the description given, the others work.
  std::map<std::string, std::string> failWritesOf;
  // Another program holds the saved games: claim() is false and every write is refused.
  bool claimedElsewhere = false;

  // Backend
  void present(const Screen& screen) override;
  Key pollKey() override;
  Key waitKey() override;
  double now() override { return clock_; }
  void sleep(double seconds) override;
  TimeOfDay timeOfDay() override { return timeOfDay_; }
  void seedRandom(unsigned seed) override;
  float random() override;
  Speaker& speaker() override { return *this; }
  FileStore& files() override { return *this; }
  Surface surface() const override { return shownIn; }
  void attachPanel(PanelPainter painter) override {
    painter_ = std::move(painter);
    panelStale_ = true;
  }
  void panelMayHaveChanged() override;
  void setSeating(const Seating& seating) override {
    if (seatings.empty() || !(seatings.back() == seating)) seatings.push_back(seating);
  }

 private:
  void play(double hz, double seconds, bool beep) override;
  std::optional<std::string> read(const std::string& name) override;
  void replace(const std::string& name, const std::string& bytes) override;
  CopyOutcome copyAside(const std::string& from, const std::string& to,
                        const std::function<bool(const std::string&)>& accept) override;
  bool claim() override { return !claimedElsewhere; }

  std::deque<Key> keys_;
  std::deque<float> draws_;
  bool generatorFallback_ = false;
  int drawsTaken_ = 0;
  RandomSource generator_;
  unsigned lastSeed_ = 0;
  TimeOfDay timeOfDay_{12, 0, 0};
  double clock_ = 0;
  Screen shownCopy_;
  const Screen* shown_ = &shownCopy_;
  bool copyShown_ = true;
  int presentCount_ = 0;
  void paintPanel() const;
  PanelPainter painter_;
  mutable CellGrid panel_;
  mutable bool panelStale_ = false;
  mutable int panelDraws_ = 0;
};

}  // namespace estatium
