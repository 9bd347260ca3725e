// SPDX-License-Identifier: MIT
#include "tests/support/whole_game.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <utility>

#include "core/saved_game.h"
#include "turn/end_game.h"
#include "turn/main_loop.h"
#include "turn/setup.h"

namespace estatium::wholegame {

// --- The watched back end ---------------------------------------------------------------

void WatchedBackend::present(const Screen& screen) {
  tap();
  if (fingerprint_ != nullptr) fingerprint_->screen(screen);
  HeadlessBackend::present(screen);
}

::estatium::Speaker& WatchedBackend::speaker() {
  // The recording speaker is handed out only while there is a fingerprint, which is why its play()
  // uses fingerprint_ without a null check. The same holds for files() below.
  return fingerprint_ != nullptr ? fingerprintedSpeaker_ : HeadlessBackend::speaker();
}

::estatium::FileStore& WatchedBackend::files() {
  return fingerprint_ != nullptr ? fingerprintedFiles_ : HeadlessBackend::files();
}

void WatchedBackend::FingerprintedSpeaker::play(double hz, double seconds, bool beep) {
  // The start time is taken before the tone is played. The qualified now() goes past
  // WatchedBackend::now(), so recording a tone does not tap the back end once more.
  b_.fingerprint_->tone(b_.HeadlessBackend::now(), hz, seconds, beep);
  b_.HeadlessBackend::speaker().play(hz, seconds, beep);
}

void WatchedBackend::FingerprintedFiles::replace(const std::string& name, const std::string& bytes) {
  b_.HeadlessBackend::files().replace(name, bytes);  // a refused write is not a file written
  b_.fingerprint_->file(name, bytes);
}

::estatium::FileStore::CopyOutcome WatchedBackend::FingerprintedFiles::copyAside(
    const std::string& from, const std::string& to, const std::function<bool(const std::string&)>& accept) {
  const CopyOutcome outcome = b_.HeadlessBackend::files().copyAside(from, to, accept);
  // Other outcomes leave the fingerprint alone. The bytes are read from the copy itself, after it
  // has been made.
  if (outcome.kind == CopyOutcome::Kind::Copied) b_.fingerprint_->file(to, b_.fileContents.at(to));
  return outcome;
}

Key WatchedBackend::pollKey() {
  tap();
  const Key k = HeadlessBackend::pollKey();
  // An empty key means nothing was pressed, so idle polling does not use up the game's key limit.
  if (!k.empty()) ++keysTaken;
  return k;
}

Key WatchedBackend::waitKey() {
  tap();
  const Key k = HeadlessBackend::waitKey();
  if (!k.empty()) ++keysTaken;
  return k;
}

double WatchedBackend::now() {
  tap();
  return HeadlessBackend::now();
}

void WatchedBackend::sleep(double seconds) {
  tap();
  HeadlessBackend::sleep(seconds);
}

float WatchedBackend::random() {
  tap();
  return HeadlessBackend::random();
}

// --- Screens and answers ----------------------------------------------------------------

std::string rowText(const Screen& screen, int row) {
  // Each cell becomes UTF-8, so the string can have more bytes than the row has columns; its size
  // is no column number.
  std::string out;
  for (int c = 1; c <= kScreenCols; ++c) out += utf8(screen.at(row, c).ch);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The prompt is what stands left of the cursor on its row. When that is blank, the answer is being
// typed on a line of its own and the row above is taken; on row 1 there is none, and the result is
// empty.
std::string promptText(const Screen& screen) {
  std::string out;
  for (int c = 1; c < screen.cursorCol; ++c) out += utf8(screen.at(screen.cursorRow, c).ch);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.empty() && screen.cursorRow > 1) return rowText(screen, screen.cursorRow - 1);
  return out;
}

// The first key is returned to the caller that is waiting for it, and the rest is queued behind
// it. For "150" the result is '1', with '5', '0' and Enter in the queue; an empty line is Enter
// alone and queues nothing.
Key typeAnswer(WatchedBackend& backend, const std::string& line) {
  if (line.empty()) return Key::character('\r');
  backend.pressChars(line.substr(1));
  backend.pressChar('\r');
  return Key::character(line[0]);
}

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  // The size is tested first because the subtraction is unsigned and would wrap for a tail longer
  // than s.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

Key declineEverything(const Screen& screen, WatchedBackend& backend) {
  // Only the end of the prompt is matched, so whatever is printed before the question on that row
  // does not matter.
  const std::string prompt = promptText(screen);
  if (endsWith(prompt, "HOW ABOUT A TRADE...") || endsWith(prompt, "LATER TIME?")) {
    return typeAnswer(backend, "N");
  }
  return Key::character('\r');
}

const char* endingName(Ending e) {
  switch (e) {
    case Ending::endGame: return "end of game";
    case Ending::stepCap: return "turn cap";
    case Ending::keyCap: return "key cap (hang)";
    case Ending::callCap: return "runaway pass (hang)";
    case Ending::crash: return "crash";
  }
  return "?";
}

// --- The driver ---------------------------------------------------------------------------

PanelSetup panelFromEnvironment() {
  const char* v = std::getenv("ESTATIUM_PANEL");
  std::string place = v == nullptr ? "" : v;
  PanelSetup panel;
  // The value is a place with an optional ",kept". "side,kept" turns atEveryPresent off and leaves
  // "side" for the tests below. With any other suffix the place keeps its comma, matches neither
  // name, and the default panel stays.
  if (const auto comma = place.find(','); comma != std::string::npos && place.substr(comma) == ",kept") {
    panel.atEveryPresent = false;
    place.erase(comma);
  }
  if (place == "side") panel.room = {PanelRoom::Place::side, 40, 40, 0};
  if (place == "below") panel.room = {PanelRoom::Place::below, 15, 80, 0};
  return panel;
}

WholeGame::WholeGame(GameSetup setup, Limits limits) : setup_(std::move(setup)), limits_(limits) {
  // The argument has been moved from by now, so the body reads setup_ and not setup.
  backend.panelRoom = setup_.panel.room;
  backend.paintPanelAtEveryPresent = setup_.panel.atEveryPresent;
  backend.recordTones = false;      // thousands of tones a game; nothing here reads them
  backend.copyShownScreens(false);  // the screen is read only after a flush
  backend.useGeneratorWhenScriptEnds(true);
}

std::vector<std::string> WholeGame::setupAnswers() const {
  // Lines given by the test replace the whole list. Otherwise the order below has to follow the
  // order in which the setup asks its questions, since the lines are typed ahead blindly.
  if (!setup_.setupLines.empty()) return setup_.setupLines;
  std::vector<std::string> lines;
  lines.push_back(setup_.colour ? "Y" : "N");
  lines.push_back("N");  // not a continuation
  lines.push_back(std::to_string(setup_.names.size()));
  for (const std::string& n : setup_.names) lines.push_back(n);
  lines.push_back(setup_.computerJoins ? "Y" : "N");
  lines.push_back(setup_.deal ? "Y" : "N");
  return lines;
}

void WholeGame::setUp() {
  for (const std::string& line : setupAnswers()) backend.typeLine(line);
  if (setup_.clock) {
    backend.setTimeOfDay(*setup_.clock);
  } else {
    // The clock seeds only ten different games; the deal is drawn from the game's own
    // seed instead, and so is everything after it.
    std::mt19937 deal(setup_.seed);
    // The top 24 bits of a word times 2^-24 fit a float exactly, so the largest draw is
    // 16777215/16777216 and never rounds up to 1.
    for (int i = 0; i < 28; ++i) {
      backend.scriptRandom(static_cast<float>(deal() >> 8) * (1.0f / 16777216.0f));
    }
  }

  showTitleScreen(g);
  showHelpScreen(g);
  const bool resumed = askSetupQuestions(g);
  // A refusal leaves isSetUp_ false and reaches play() as an exception, which reports it as a
  // crash.
  if (std::optional<ProgramEnd> refused = buildGame(g, resumed)) throw SetupRefused{*refused};
  // Seeding after the setup makes play depend on the seed alone and not on how many draws the
  // setup took. With a fixed clock this is skipped.
  if (!setup_.clock) con.seedRandom(setup_.seed * 2654435761u + 12345u);
  backend.clearKeys();  // answers the setup did not take are not typed ahead into play
  isSetUp_ = true;
}

ProgramEnd WholeGame::closeAtCap() {
  // What F10 does between turns: the save question, then the net worths and the winner.
  return endGame(g);
}

void WholeGame::finish(GameReport& r) {
  // The hooks go first: onCall counts and can throw CapReached, and finish() runs outside the try
  // blocks of play(), where nothing would catch it.
  backend.onCall = nullptr;
  backend.onKeyStarved = nullptr;
  con.flush();
  r.keys = backend.keysTaken;
  r.calls = calls_;
  r.playersAtEnd = g.playerCount;
  r.saved = backend.fileContents.count(kSavedGameName) != 0;
  r.gameOver = g.gameOverFlag;
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string text = rowText(con.screen(), row);
    if (text.find("WINNER") != std::string::npos) r.winnerLine = text;
  }
  r.finalScreen = backend.textGrid();
  r.print = con.printStats();
}

GameReport WholeGame::play() {
  GameReport r;
  r.seed = setup_.seed;
  try {
    // A test may have called setUp() itself to change the board before play; the flag keeps the
    // setup from running twice.
    if (!isSetUp_) setUp();
  } catch (const SetupRefused& e) {
    r.ending = Ending::crash;
    r.detail = "the setup ended the program: " + e.end.message;
    finish(r);
    return r;
  }
  r.playersAtStart = g.playerCount;

  // Both hooks are set only after the setup, so the setup's calls are not counted and its
  // questions are answered from the typed lines alone.
  backend.onKeyStarved = [this] { return answer ? answer() : declineEverything(con.screen(), backend); };
  backend.onCall = [this] {
    ++calls_;
    // The count starts again with each pass, so a long game is fine and only a pass that never
    // comes back hits the cap. With a limit of 1000, call 1000 still goes through and call 1001
    // throws.
    if (++callsThisStep_ > limits_.maxCallsPerStep) {
      throw CapReached{
          2, "more than " + std::to_string(limits_.maxCallsPerStep) + " back-end calls in one pass of the main loop"};
    }
    // keysTaken also holds the keys read during the setup, so they count towards this limit.
    if (backend.keysTaken > limits_.maxKeys) {
      throw CapReached{1, "more than " + std::to_string(limits_.maxKeys) + " keys"};
    }
    if (onCall) onCall();
  };

  Ending ending = Ending::endGame;
  try {
    ProgramEnd end;
    for (;;) {
      callsThisStep_ = 0;
      // Tested before the pass, so exactly maxSteps passes are played. The closing questions run
      // inside this try with a fresh call count, and can still hit a cap themselves.
      if (r.steps >= limits_.maxSteps) {
        ending = Ending::stepCap;
        end = closeAtCap();
        break;
      }
      // The main loop waits for a key whenever it does not throw for the computer.
      if (!currentIsComputer(g) || g.autoRollHeld) {
        // Keys left over from the last pass would otherwise be read before the one meant for this
        // pass.
        backend.clearKeys();
        backend.pressKey(mainLoopKey ? mainLoopKey() : Key::function(3));
      }
      // The pass that ends the game goes on into endGame and returns the end it comes to.
      if (std::optional<ProgramEnd> ended = mainLoopStep(g)) {
        end = *ended;
        break;
      }
      // The pass that ends the game has left the loop above, so it is neither counted nor followed
      // by afterStep.
      ++r.steps;
      if (afterStep) afterStep(r.steps);
    }
    r.ending = ending;
    // A nonzero exit code overrides either ending, so a game closed at the turn cap can still be
    // reported as a crash.
    if (end.exitCode != 0) {
      r.ending = Ending::crash;
      r.detail = "the program ended with code " + std::to_string(end.exitCode) + ": " + end.message;
    }
  } catch (const CapReached& e) {
    r.ending = e.which == 1 ? Ending::keyCap : Ending::callCap;
    r.detail = e.what;
  } catch (const std::exception& e) {
    r.ending = Ending::crash;
    r.detail = e.what();
  }
  finish(r);
  // The report is complete by now, so atEnd sees the final screen and the counts. It is not called
  // after a crash, nor after a refused setup, which returned earlier.
  if (atEnd && r.ending != Ending::crash) atEnd(r);
  return r;
}

}  // namespace estatium::wholegame
