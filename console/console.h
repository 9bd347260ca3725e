// SPDX-License-Identifier: MIT
// The console services every routine of the game draws, reads and sounds through:
// the 80 x 25 colour text screen, the keyboard, the speaker, pauses and random draws.
// The console is made of its jobs: the screen writer (printing, wrapping, scrolling,
// number templates), line input and the tones' timing; random draws, the clock and the
// saved game's files it passes on to the back end. Every service that reaches the back
// end is counted once in the tally, for the harness.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "console/line_input.h"
#include "console/message_log.h"
#include "console/screen_writer.h"
#include "console/tally.h"
#include "console/tone_timer.h"
#include "platform/shared/backend.h"

namespace estatium {

// How long one step of a pause lasts: the title screen's 15000 steps take 3.75 s.
inline constexpr double kPauseStepSeconds = 0.00025;

class Console {
 public:
  explicit Console(Backend& backend);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Screen.
  void clearScreen() { screen_.clear(); }
  // fg 0 to 15, plus 16 for the blink flag; bg 0 to 15.
  void setColor(int fg, int bg) { screen_.setColor(fg, bg); }
  void setColor(int fg) { screen_.setColor(fg); }
  void disableBlink() { screen_.disableBlink(); }
  void locate(int row, int col) { screen_.locate(row, col); }
  // Prints UTF-8 text at the cursor; newline ends the line.
  void printText(std::string_view text, bool newline = true) { screen_.printText(text, newline); }
  // Prints count copies of one character, as printText of them would.
  void printRun(char32_t ch, int count, bool newline = true) { screen_.printRun(ch, count, newline); }
  // Prints these characters (box lines, blanks around a pip), as printText of them would.
  void printRuns(std::u32string_view text, bool newline = true) { screen_.printRuns(text, newline); }
  // Prints a number without a template: sign or blank, digits, one blank.
  void printNumber(double value, bool newline = true) { screen_.printNumber(value, newline); }
  void printUsing(std::string_view tmpl, double value, bool newline = true) {
    screen_.printUsing(tmpl, value, newline);
  }

  // Keyboard.
  Key readKey();  // never waits
  Key waitKey();  // waits for a key
  // Prints the prompt (and "? " when asked), blanks what an earlier answer left behind it
  // up to the answer edge, echoes typing until Enter and returns the answer, in UTF-8,
  // without its leading blanks. Letters of the PC's character set beyond ASCII are taken;
  // a character the set does not hold is refused with a beep. An answer holding a comma
  // prints "?Redo from start" on the next row and is asked again.
  std::string inputLine(std::string_view prompt, bool questionMark) { return lines_.inputLine(prompt, questionMark); }
  // The same, but the answer must be a number; anything else is asked again too.
  float inputNumber(std::string_view prompt, bool questionMark) { return lines_.inputNumber(prompt, questionMark); }
  // The last column a typed answer may reach on its row: the right edge of the area its
  // question stands in. Keys beyond it beep and are not taken. An answer never wraps.
  void setAnswerEdge(int lastCol) { lines_.setAnswerEdge(lastCol); }
  // Reporting of F1 to F10 as extended keys, switched on once play begins.
  void enableFunctionKeys() { functionKeysOn_ = true; }

  // Speaker and time.
  void beep();
  void tone(int hz, double ticks);
  void backgroundSound() { tones_.backgroundSound(); }
  bool inBackgroundMode() const { return tones_.inBackgroundMode(); }
  void pause(int steps);

  // Random numbers and the clock.
  void seedRandom(unsigned seed);
  float random();
  TimeOfDay timeOfDay();

  // The store of the saved game.
  FileStore& files() {
    tally_.asked();
    return backend_.files();
  }

  // What the screen is shown in: a terminal, a window of the program's own or a web page.
  Surface surface() const { return backend_.surface(); }
  // Who may type now, for a back end shared with other keyboards. Not counted in the
  // tally: it asks nothing of the back end and changes nothing the game sees.
  void setSeating(const Seating& seating) { backend_.setSeating(seating); }

  // The log of what was printed in the message area and on the top line.
  MessageLog& log() { return log_; }
  const MessageLog& log() const { return log_; }
  // The panel beside the screen, for a back end with room for it: its painter, asked
  // again each time a changed screen is handed over.
  void attachPanel(PanelPainter painter) { backend_.attachPanel(std::move(painter)); }

  // What is on the screen now (also what the back end was last shown after flush).
  const Screen& screen() const { return screen_.screen(); }
  int cursorRow() const { return screen_.cursorRow(); }
  int cursorCol() const { return screen_.cursorCol(); }
  bool blinkDisabled() const { return screen_.blinkDisabled(); }
  // Hands the screen to the back end; done before every wait.
  void flush();
  const PrintStats& printStats() const { return tally_.prints(); }
  // Counts the asks of the services that reach the back end. Between two calls into the
  // back end with the same count only the console ran: the game did not change a thing.
  std::uint64_t serviceCount() const { return tally_.asks(); }

 private:
  Backend& backend_;
  Tally tally_;
  MessageLog log_;
  ScreenWriter screen_;
  ToneTimer tones_;
  LineInput lines_;
  bool functionKeysOn_ = false;
};

}  // namespace estatium
