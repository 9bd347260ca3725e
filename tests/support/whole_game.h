// SPDX-License-Identifier: MIT
// Whole games on the headless back end: the setup questions answered through the real
// start-up routines, then turn after turn through mainLoopStep, as mainLoop drives them,
// until endGame ends the program or a cap is reached. Soak runs, the keystroke fuzzer and
// the benchmarks all play through this one driver.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/game.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/fingerprint.h"

namespace estatium::wholegame {

// Thrown out of the game when a cap is reached, so that a runaway game ends at once.
struct CapReached {
  int which = 0;  // 1 keys, 2 calls in one pass of the main loop
  std::string what;
};

// Thrown by setUp when start-up returns an end of the program instead of a board (a saved
// game that cannot be read), so that a run that needs the board stops there.
struct SetupRefused {
  ProgramEnd end;
};

// The headless back end, reporting every call the console services make into it. Between
// two calls the game runs without looking at the screen, the keyboard, the clock or the
// speaker, so the state seen at each call is the state between two steps of a routine.
class WatchedBackend : public HeadlessBackend {
 public:
  // Called at the start of every call into the back end.
  std::function<void()> onCall;
  // Keys handed to the game, whether scripted or supplied by onKeyStarved.
  std::uint64_t keysTaken = 0;

  void present(const Screen& screen) override;
  Key pollKey() override;
  Key waitKey() override;
  double now() override;
  void sleep(double seconds) override;
  float random() override;
  ::estatium::Speaker& speaker() override;
  ::estatium::FileStore& files() override;

 private:
  void tap() {
    if (onCall) onCall();
  }

  // While a fingerprint is taken, the tones and files pass through these on their way.
  class FingerprintedSpeaker : public ::estatium::Speaker {
   public:
    explicit FingerprintedSpeaker(WatchedBackend& b) : b_(b) {}
    void play(double hz, double seconds, bool beep) override;

   private:
    WatchedBackend& b_;
  };
  class FingerprintedFiles : public ::estatium::FileStore {
   public:
    explicit FingerprintedFiles(WatchedBackend& b) : b_(b) {}
    std::optional<std::string> read(const std::string& name) override { return b_.HeadlessBackend::files().read(name); }
    void replace(const std::string& name, const std::string& bytes) override;
    CopyOutcome copyAside(const std::string& from, const std::string& to,
                          const std::function<bool(const std::string&)>& accept) override;
    bool claim() override { return b_.HeadlessBackend::files().claim(); }

   private:
    WatchedBackend& b_;
  };

  Fingerprint* fingerprint_ = activeFingerprint();
  FingerprintedSpeaker fingerprintedSpeaker_{*this};
  FingerprintedFiles fingerprintedFiles_{*this};
};

// The panel that ESTATIUM_PANEL names for the whole games of a run: "side" (40 columns by
// 40 rows, a terminal of 120 x 40) or "below" (80 columns by 15 rows, one of 80 x 40),
// painted at every screen presented; with ",kept" after it (side,kept) the log and the
// panel are kept but painted only when read, as a back end paints them at its own frames;
// no room when unset or anything else.
struct PanelSetup {
  PanelRoom room;
  bool atEveryPresent = true;
};
PanelSetup panelFromEnvironment();

// How a game is set up: the answers given to the setup questions.
struct GameSetup {
  std::vector<std::string> names{"PC1", "PC2"};  // the people, 1 to 4, as typed
  bool computerJoins = true;                     // "May I play too"
  bool deal = false;                             // "Do you wish to have the properties distributed"
  bool colour = true;                            // "Are You Playing on a Color Computer"
  std::uint32_t seed = 1;                        // the deal and every draw of play
  // When set, the game seeds itself from this time of day as the real program does (the
  // seed field is then not used): a replay of a game played on a terminal.
  std::optional<TimeOfDay> clock;
  // When not empty, these lines are typed at the setup questions instead of the answers
  // made from the fields above (a fuzzer puts refused answers in front of them). The
  // game itself then decides who plays.
  std::vector<std::string> setupLines;
  // The room the back end gives the panel beside the screen (none unless set): drawn at
  // every screen presented, which must leave the game exactly as it is without it.
  PanelSetup panel = panelFromEnvironment();
};

struct Limits {
  std::uint64_t maxSteps = 3000;            // passes of the main loop (turns and commands)
  std::uint64_t maxKeys = 200000;           // keys handed to the game
  std::uint64_t maxCallsPerStep = 2000000;  // back-end calls within one pass: a runaway loop
};

enum class Ending {
  endGame,  // endGame ended the program: a saved board or the winner named
  stepCap,  // the game was still going at the cap; endGame was then called to close it
  keyCap,   // more keys than the cap: a question that never takes an answer (a hang)
  callCap,  // a pass of the main loop that never ends (a hang)
  crash,    // an exception other than the end of the program
};

const char* endingName(Ending e);

struct GameReport {
  std::uint32_t seed = 0;
  Ending ending = Ending::endGame;
  std::string detail;  // what a cap or a crash said
  std::uint64_t steps = 0;
  std::uint64_t keys = 0;
  std::uint64_t calls = 0;
  int playersAtStart = 0;
  int playersAtEnd = 0;
  bool saved = false;       // the board was written to the saved-game file
  bool gameOver = false;    // gameOverFlag was set at the end
  std::string winnerLine;   // the line that names the winner, when one was named
  std::string finalScreen;  // the last screen, for the report of a failed game
  PrintStats print;         // what the game's prints asked of the screen
};

// One whole game. Construct, set the hooks, then play().
class WholeGame {
 public:
  WatchedBackend backend;
  Console con{backend};
  Game g{con};

  // Called at every call into the back end (after the setup questions).
  std::function<void()> onCall;
  // Called after every pass of the main loop that returned.
  std::function<void(std::uint64_t step)> afterStep;
  // Called once the game is over (not after a crash), on the state it ended with.
  std::function<void(const GameReport&)> atEnd;
  // Supplies a key whenever the game waits and no scripted key is left.
  std::function<Key()> answer;
  // The key typed at the main loop when it waits for one (a person is current, or F1
  // has held the computer back). Without it the driver presses F3.
  std::function<Key()> mainLoopKey;

  explicit WholeGame(GameSetup setup, Limits limits = {});

  // Answers the setup questions and builds the board, as start-up does; throws
  // SetupRefused when start-up would end the program instead.
  void setUp();
  // Plays to the end (or a cap) and reports how it went. Calls setUp when not done yet.
  GameReport play();

  const GameSetup& setup() const { return setup_; }

 private:
  ProgramEnd closeAtCap();
  std::vector<std::string> setupAnswers() const;
  void finish(GameReport& r);

  GameSetup setup_;
  Limits limits_;
  bool isSetUp_ = false;
  std::uint64_t callsThisStep_ = 0;
  std::uint64_t calls_ = 0;
};

// The text before the cursor on the cursor's row, trailing blanks removed; when that is
// empty, the row above it (a question printed with its line ended, such as
// "PRESS ANY KEY TO CONTINUE" of the forced jail fine).
std::string promptText(const Screen& screen);
// Row r of a screen as UTF-8 text with its trailing blanks removed.
std::string rowText(const Screen& screen, int row);

// The answer a computer-only game needs: "N" to every question the computer puts to a
// person ("HOW ABOUT A TRADE...") and to the save question, Enter to anything else.
Key declineEverything(const Screen& screen, WatchedBackend& backend);

// Types the line (then Enter) through the script and returns its first key.
Key typeAnswer(WatchedBackend& backend, const std::string& line);

}  // namespace estatium::wholegame
