// SPDX-License-Identifier: MIT
// The console services every routine of the game draws, reads and sounds through:
// the 80 x 25 colour text screen, the keyboard, the speaker, pauses and random draws.
// Printing, wrapping, scrolling, number templates and line input live here once,
// the same for every back end.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace estatium {

// How long one step of a pause lasts: the title screen's 15000 steps take 3.75 s.
inline constexpr double kPauseStepSeconds = 0.00025;
// One clock tick of the speaker.
inline constexpr double kTickSeconds = 1.0 / 18.2;
// The background tone queue holds this many tones.
inline constexpr std::size_t kToneQueueSize = 256;

// What the prints have done to the screen so far: cells printed, those among them that
// already showed the same character in the same colours, and the cells actually written
// (a run of one character skips the cells that already show it), of which some may still
// have shown the same.
struct PrintStats {
  std::uint64_t prints = 0;
  std::uint64_t cells = 0;
  std::uint64_t shownAlready = 0;
  std::uint64_t written = 0;
  std::uint64_t rewritten = 0;
};

class Console {
 public:
  explicit Console(Backend& backend);

  // Screen.
  void clearScreen();
  // fg 0 to 15, plus 16 for the blink flag; bg 0 to 15.
  void setColor(double fg, double bg);
  void setColor(double fg);
  void disableBlink();
  void locate(int row, int col);
  // Prints UTF-8 text at the cursor; newline ends the line.
  void printText(std::string_view text, bool newline = true);
  // Prints count copies of one character, as printText of them would; only the cells
  // from the first to the last that show something else are written.
  void printRun(char32_t ch, int count, bool newline = true);
  // Prints these characters (box lines, blanks around a pip), writing only the cells
  // that show something else.
  void printRuns(std::u32string_view text, bool newline = true);
  // Prints a number without a template: sign or blank, digits, one blank.
  void printNumber(double value, bool newline = true);
  void printUsing(std::string_view tmpl, double value, bool newline = true);

  // Keyboard.
  Key readKey();  // never waits
  Key waitKey();  // waits for a key
  // Prints the prompt (and "? " when asked), blanks what an earlier answer left behind it
  // up to the answer edge, echoes typing until Enter and returns the answer, in UTF-8,
  // without its leading blanks. Letters of the PC's character set beyond ASCII are taken;
  // a character the set does not hold is refused with a beep. An answer holding a comma
  // prints "?Redo from start" on the next row and is asked again.
  std::string inputLine(std::string_view prompt, bool questionMark);
  // The same, but the answer must be a number; anything else is asked again too.
  float inputNumber(std::string_view prompt, bool questionMark);
  // The last column a typed answer may reach on its row: the right edge of the area its
  // question stands in. Keys beyond it beep and are not taken. An answer never wraps.
  void setAnswerEdge(int lastCol);
  // Reporting of F1 to F10 as extended keys, switched on once play begins.
  void enableFunctionKeys() { functionKeysOn_ = true; }

  // Speaker and time.
  void beep();
  void tone(double hz, double ticks);
  void backgroundSound();
  bool inBackgroundMode() const { return background_; }
  void pause(double steps);

  // Random numbers and the clock.
  void seedRandom(unsigned seed);
  float random();
  TimeOfDay timeOfDay();

  // The store of the saved game.
  FileStore& files() {
    ++services_;
    return backend_.files();
  }

  // True when the screen is a window of the program's own rather than a terminal.
  bool inOwnWindow() const { return backend_.ownWindow(); }

  // What is on the screen now (also what the back end was last shown after flush).
  const Screen& screen() const { return screen_; }
  int cursorRow() const { return screen_.cursorRow; }
  int cursorCol() const { return screen_.cursorCol; }
  bool blinkDisabled() const { return blinkDisabled_; }
  // Hands the screen to the back end; done before every wait.
  void flush();
  const PrintStats& printStats() const { return stats_; }
  // Counts the asks of the services that reach the back end. Between two calls into the
  // back end with the same count only the console ran: the game did not change a thing.
  std::uint64_t serviceCount() const { return services_; }

 private:
  void putChar(char32_t ch);
  void newLine();
  void scrollUp();
  Cell currentCell(char32_t ch) const;
  // The colours in force as they stand in a cell word, the character left at 0.
  std::uint64_t coloursWord() const;
  void soundTone(double hz, double seconds, bool isBeep);
  std::string readLine();
  void eraseTyped(std::string& typed);

  Backend& backend_;
  Screen screen_;
  PrintStats stats_;
  std::uint64_t services_ = 0;
  std::string usingText_;  // the last number template filled in, its buffer kept
  int fg_ = 7;
  int bg_ = 0;
  bool blinkDisabled_ = false;
  bool functionKeysOn_ = false;
  int answerEdge_ = kScreenCols - 1;
  bool dirty_ = true;
  std::uint64_t colours_ = 0;  // coloursWord(), kept up to date with the colours
  bool background_ = false;
  double toneEndsAt_ = 0;           // when the last foreground tone ends
  std::deque<double> queuedEnds_;   // end times of the tones in the background queue
};

}  // namespace estatium
