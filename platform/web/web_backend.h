// SPDX-License-Identifier: MIT
// The back end in a web page: the 80 x 25 text screen painted by the window's painter
// onto a canvas, the page's keys, taps and typed text turned into the game's keys, tones
// as WebAudio square waves and the saved game in the browser's storage. Every wait
// suspends the program (Asyncify) until the page has an event or the time has come, so
// that the page stays responsive and a question costs nothing between two blinks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/shared/backend.h"
#include "platform/shared/glyph_table.h"
#include "platform/shared/key_buffer.h"
#include "platform/shared/panel_layout.h"
#include "platform/shared/panel_pace.h"
#include "platform/shared/random_source.h"
#include "platform/shared/text_painter.h"
#include "platform/web/web_keys.h"

namespace estatium {

// The page's events, as its script numbers them.
enum class PageEvent : int {
  Key = 1,      // a key pressed: the DOM's key and code and the modifiers, tab-separated
  Text = 2,     // text typed through the device's own keyboard (UTF-8)
  Tap = 3,      // a tap or click on the screen: "row col" of the cell
  HangUp = 4,   // the page is going away (closed, reloaded, left)
  NewGame = 5,  // the button for a new game after one ended
  Open = 6,     // a saved game to open: the file's bytes
  Wake = 7,     // nothing but a wake-up: the page is shown (again)
  Redraw = 8,   // every cell painted anew and put on the canvas
  PutAway = 9,  // the page is hidden or frozen: the browser may discard it without a word
  Net = 10,     // a message for online play arrived: nothing but a wake-up
};

class WebBackend final : public Backend {
 public:
  // Stores a file the player opened as the saved game, through files(): empty when it is
  // stored, else the one-line reason it is refused (then nothing stored is touched).
  using SavedGameOpener = std::function<std::string(FileStore& files, const std::string& bytes)>;
  // Draws with the shapes of the glyph table the page fetched; throws GlyphTableError
  // when there is none.
  explicit WebBackend(SavedGameOpener opener);

  // The saved game a hang-up would write now, kept aside while the page is put away, so
  // that a page the browser discards meanwhile loses nothing; nothing when there is none.
  using AwayKeeper = std::function<std::optional<std::string>()>;
  // Set while a game runs (empty when none does): from a PutAway until the page is shown
  // again, the board is kept each time it changes, beside the saved games and never over
  // them, while this tab holds them.
  void keepWhileAway(AwayKeeper keeper);
  // A game that reads the saved game of that name resumes the board a page discarded while
  // put away kept, when accepts takes it as a saved game; one it refuses is forgotten.
  void resumeAwayBoardAs(std::string savedGameName, std::function<bool(const std::string&)> accepts);

  void present(const Screen& screen) override;
  Key pollKey() override;
  Key waitKey() override;
  double now() override;
  void sleep(double seconds) override;
  TimeOfDay timeOfDay() override;
  void seedRandom(unsigned seed) override { random_.seed(seed); }
  float random() override { return random_.next(); }
  Speaker& speaker() override { return speaker_; }
  FileStore& files() override { return files_; }
  Surface surface() const override { return Surface::Browser; }
  void attachPanel(PanelPainter painter) override;
  void panelMayHaveChanged() override { panelPace_.mark(); }

  // A game starts: the page is told, and nothing is written in it yet.
  void gameStarts();
  // The game has ended: its last screen stays, and the page offers a new game; returns
  // when one is asked for. Throws PlatformExit when a saved game is opened meanwhile.
  // playedElsewhere: it ended because another tab holds the saved games.
  void holdLastScreen(int exitCode, const std::string& message, bool playedElsewhere = false);

  // Work done at every look at the page's events (online play takes what arrived there):
  // true when it found something.
  void onEvents(std::function<bool()> work) { onEvents_ = std::move(work); }
  // One wait for a key as waitKey waits (the cursor blinking, unless cursor is false), of
  // at most seconds: it ends at the first event of the page (a key, a message that
  // arrived, ...) or when the time is up; at once when a key or the work of onEvents was
  // already waiting. The key, if any, is then taken with pollKey. The cursor stays as it
  // is until endKeyWait(), so that it blinks on across such waits.
  void waitAwhile(double seconds, bool cursor = true);
  // One wait of at most seconds, ended by any event of the page, with the keys typed
  // meanwhile kept (as sleep keeps them); at once when the work of onEvents was waiting.
  void waitOnce(double seconds);
  void endKeyWait() { cursorOn_ = false; }
  // As waitKey begins its wait, for a wait made of waitAwhile: the page is told what the
  // screen asks, unless a key is already waiting.
  void beginKeyWait();
  // Tells the page what the screen asks now, when that differs from what it was told last:
  // a guest's page as the host's screen changes.
  void tellAskedIfChanged();

 private:
  class WebSpeaker : public Speaker {
   public:
    void play(double hz, double seconds, bool beep) override;
    bool sounding() const;
  };
  class WebFileStore : public FileStore {
   public:
    std::optional<std::string> read(const std::string& name) override;
    void replace(const std::string& name, const std::string& bytes) override;
    CopyOutcome copyAside(const std::string& from, const std::string& to,
                          const std::function<bool(const std::string&)>& accept) override;
    bool claim() override;
    // A game that ended holds the saved games no longer: another tab's game may take them,
    // as this tab's next game or a file opened here claims them again.
    void release();
    // True once a file was replaced since forget() (a copy aside is not counted).
    bool wrote() const { return wrote_; }
    void forget() { wrote_ = false; }
    // Keeps the board of a page put away, unless another tab holds the saved games.
    void keepAway(const std::string& bytes);

    std::string awayName;  // the saved game a kept board of a page put away stands for
    std::function<bool(const std::string&)> awayAccepted;

   private:
    // Empty once stored, else the reason it was not.
    std::string write(const std::string& name, const std::string& bytes);
    std::optional<std::string> readStored(const std::string& name);
    std::optional<std::string> awayBoard();

    bool claimed_ = false;
    bool refused_ = false;  // another tab holds the saved games: nothing is written
    bool wrote_ = false;
    // The file whose copy aside could not be stored, and why: it is not replaced either.
    std::string notReplaced_;
    std::string notReplacedWhy_;
  };

  void handleEvents();
  void handle(PageEvent kind, const std::string& payload);
  void press(const Key& key);
  void openSavedGame(const std::string& bytes);
  void waitEvents(double until, bool blinkOnly);
  double wakeAt(bool& blinkOnly);
  void refresh();
  // The panel beside the screen, in the room the page gives it: painted again when the
  // game or the room changed it, as panelPace_ says (now: before a wait).
  void refreshPanel(bool now);
  void keepAway();
  void tellLines();

  GlyphTable glyphs_;
  TextPainter painter_;
  SavedGameOpener opener_;
  WebSpeaker speaker_;
  WebFileStore files_;
  RandomSource random_;
  KeyBuffer keys_;  // the keys typed ahead
  EscapeDigits escape_;
  Screen latest_;
  std::optional<Screen> told_;       // the screen whose question the page was told last
  std::string toldLines_;            // the asked line and key menu last told to the page, as told
  std::vector<std::uint32_t> rgba_;  // the painter's frame as the canvas takes it
  bool cursorOn_ = false;
  bool newGameAsked_ = false;
  std::function<bool()> onEvents_;
  bool worked_ = false;  // onEvents found something since waitAwhile began
  PanelPainter panelPainter_;
  GridPainter panelPixels_{glyphs_};
  std::vector<std::uint32_t> panelRgba_;
  PanelRoom panelRoom_;
  PanelPace panelPace_;
  int panelScale_ = 1;
  AwayKeeper awayKeeper_;
  bool away_ = false;     // put away and not shown since
  std::string keptAway_;  // the board kept last since it was put away
};

}  // namespace estatium
