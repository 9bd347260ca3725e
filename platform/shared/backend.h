// SPDX-License-Identifier: MIT
// The small interface between the console services and whatever shows the screen,
// reads the keyboard, keeps time, plays tones and stores the saved game.
// Four back ends implement it: the ncurses terminal, the window (SDL2 video), the web
// page (emscripten) and the headless one (the tests, the soak runs and the drawing of the
// icon). No back end knows anything of the game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace estatium {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

// One character cell of the text screen: a Unicode code point with its colours.
// fg and bg are the colours as shown (0 to 15); blink is set only while blinking is
// still enabled and the colour carried the blink flag.
struct Cell {
  char32_t ch = U' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool blink = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The 80 x 25 screen, rows and columns counted from 1 as the game counts them.
struct Screen {
  std::array<std::array<Cell, kScreenCols>, kScreenRows> cells{};
  int cursorRow = 1;
  int cursorCol = 1;

  Cell& at(int row, int col) { return cells.at(row - 1).at(col - 1); }
  const Cell& at(int row, int col) const { return cells.at(row - 1).at(col - 1); }
  friend bool operator==(const Screen&, const Screen&) = default;
};

// A grid of cells of any size beside the screen, rows and columns counted from 1.
struct CellGrid {
  int rows = 0;
  int cols = 0;
  std::vector<Cell> cells;  // row by row

  CellGrid() = default;
  CellGrid(int r, int c, Cell fill = {})
      : rows(r), cols(c), cells(static_cast<std::size_t>(r > 0 && c > 0 ? r * c : 0), fill) {}
  Cell& at(int row, int col) { return cells.at(static_cast<std::size_t>((row - 1) * cols + (col - 1))); }
  const Cell& at(int row, int col) const { return cells.at(static_cast<std::size_t>((row - 1) * cols + (col - 1))); }
  friend bool operator==(const CellGrid&, const CellGrid&) = default;
};

// The room a back end has for the panel beside the screen: the columns right of it (side)
// or the rows under it (below), and how far the reader has scrolled its log back, in
// lines. No place, no room.
struct PanelRoom {
  enum class Place : std::uint8_t { none, side, below };
  Place place = Place::none;
  int rows = 0;
  int cols = 0;
  int scrollBack = 0;
  friend bool operator==(const PanelRoom&, const PanelRoom&) = default;
};

// The least room the panel is drawn in: beside the screen, columns for the ring of the
// board; below it, rows for the ring at one row a square.
inline constexpr int kPanelLeastSideCols = 34;
inline constexpr int kPanelLeastBelowRows = 11;
// The room a window or a page makes for the panel when the screen would fill it alone.
inline constexpr int kPanelSideCols = 40;
inline constexpr int kPanelBelowRows = 15;
// The most cells a side of the panel takes, however large the room.
inline constexpr int kPanelMostCols = 120;
inline constexpr int kPanelMostRows = 100;

// Draws the panel's cells for a room: given to the back end by the game, called by the
// back end whenever it shows the panel anew. It only reads what it shows; the cells stay
// the painter's until it is called again.
using PanelPainter = std::function<const CellGrid&(const PanelRoom&)>;

// The key codes of the function keys: F1 to F10 arrive as the extended keys 59 to 68.
enum KeyCode : int { kF1 = 59, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10 };

// A key as the game sees it: nothing, one ordinary character, or an extended key
// (the PC's NUL + scan code; F1 to F10 are 59 to 68).
// An ordinary key's character is a byte of the PC's character set (cp437.h), as
// the PC delivered it: ASCII as itself, the letters beyond it (é, ñ, ü, ...) as their
// byte 128 to 255; kNotInCharacterSet for a character typed that the set does not hold.
struct Key {
  enum class Kind : std::uint8_t { None, Char, Extended };
  static constexpr char kNotInCharacterSet = 0;
  Kind kind = Kind::None;
  char ch = 0;       // the character of an ordinary key
  int scanCode = 0;  // the scan code of an extended key

  static Key none() { return {}; }
  static Key character(char c) { return {Kind::Char, c, 0}; }
  static Key extended(int code) { return {Kind::Extended, 0, code}; }
  static Key function(int n) { return extended(kF1 - 1 + n); }  // F1..F10

  bool empty() const { return kind == Kind::None; }
  bool isExtended() const { return kind == Kind::Extended; }
  // The key code the main loop dispatches on: the scan code of an extended key, else 0.
  int keyCode() const { return isExtended() ? scanCode : 0; }
  // The first character of the key as the game's yes/no questions judge it.
  char first() const { return kind == Kind::Char ? ch : '\0'; }
};

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

// The speaker. Timing (foreground waits, the background queue) is kept by the console
// services; a speaker only has to sound what it is given, back to back, in order.
class Speaker {
 public:
  virtual ~Speaker() = default;
  // Append a square-wave tone to what is playing. beep marks the warning tone, which a
  // speaker without a sound device may show another way (the terminal bell).
  virtual void play(double hz, double seconds, bool beep) = 0;
};

// Where the saved game lives. Reads and writes the whole file at once.
class FileStore {
 public:
  // What copyAside found where it was to copy from.
  struct CopyOutcome {
    enum class Kind { NoFile, Copied, NotCopied };
    Kind kind = Kind::NoFile;
    std::string reason;  // why it was not copied: "it is a link", "it is no saved game" ...
  };

  virtual ~FileStore() = default;
  // The file's bytes, or nothing when it does not exist. Throws FileError when it exists
  // but cannot be read.
  virtual std::optional<std::string> read(const std::string& name) = 0;
  // Replaces the file with these bytes so that either the old or the new file survives
  // whole; a file replaced keeps its permissions. Throws FileError with a plain
  // description when it cannot, and when another program holds the saved games (claim()).
  virtual void replace(const std::string& name, const std::string& bytes) = 0;
  // Copies the file from, with its permissions, to the file to (replaced as replace()
  // does), when from is a file of its own (never one reached through a link) whose bytes
  // accept takes. Throws FileError when from exists but cannot be read, or to cannot be
  // written.
  virtual CopyOutcome copyAside(const std::string& from, const std::string& to,
                                const std::function<bool(const std::string&)>& accept) = 0;
  // Takes the saved games of this place for this program alone, for as long as it runs:
  // true once taken (or where the place keeps no such claims), false while another
  // program holds them. Writes are refused while it is false.
  virtual bool claim() = 0;
  // Where the file is, for a person to find it again: its full path where the place is a
  // directory; the name alone where it has no path of its own.
  virtual std::string placeOf(const std::string& name) const { return name; }
};

struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the screen is shown in: the game speaks of it where it speaks of its place.
enum class Surface { Terminal, Window, Browser };

// Who may type, for a back end that shares the game with players at other keyboards.
// Seat 0 is the keyboard the program runs at; seat n is the n-th human player in the
// order the names were typed (the computer has none).
struct Seating {
  enum class Phase : std::uint8_t { Setup, Play, End };
  Phase phase = Phase::Setup;
  int turnSeat = 0;                // during play, the seat of the human whose turn it is
  std::vector<std::string> names;  // the seats' names in UTF-8, seat 1 first
  friend bool operator==(const Seating&, const Seating&) = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the screen (or only what changed since the last call).
  virtual void present(const Screen& screen) = 0;

  // The next key typed, if any, without waiting.
  virtual Key pollKey() = 0;
  // Waits for the next key without using the processor meanwhile.
  virtual Key waitKey() = 0;

  // Seconds since an arbitrary start; virtual time in the headless back end.
  virtual double now() = 0;
  // Lets the given number of seconds pass. Keys typed meanwhile stay queued.
  virtual void sleep(double seconds) = 0;

  virtual TimeOfDay timeOfDay() = 0;
  virtual void seedRandom(unsigned seed) = 0;
  // A draw r with 0 <= r < 1.
  virtual float random() = 0;

  virtual Speaker& speaker() = 0;
  virtual FileStore& files() = 0;

  // What the screen is shown in: a terminal, a window of the program's own, or a web page.
  virtual Surface surface() const { return Surface::Terminal; }

  // The panel beside the screen, for back ends that have room for one: the painter of its
  // cells, given once; then, at every screen presented, word that the game may have
  // changed what it shows, which the back end paints when it next shows a frame of its
  // own (never more often than a person can follow). A back end without room draws nothing.
  virtual void attachPanel(PanelPainter painter) { (void)painter; }
  virtual void panelMayHaveChanged() {}
  // Who may type now. Only a back end shared with other keyboards has a use for it.
  virtual void setSeating(const Seating& /*seating*/) {}
  // A wrapper waiting for a key in a loop of its own, polling this back end, says when it
  // begins and ends: meanwhile the cursor is shown as in waitKey.
  virtual void keyAwaited(bool /*awaited*/) {}
};

// Thrown by a back end when the program must end at once: the break key, a signal that
// ends the program, or the terminal gone. main restores everything and exits with it.
struct PlatformExit {
  int exitCode = 0;
  std::string reason;  // printed after the terminal is restored, when not empty
  // The player's terminal or window went away (a hang-up, a closed window, a lost
  // connection, SIGTERM at the end of a login) rather than being left on purpose: the
  // board in play is kept.
  bool hungUp = false;
  // What happened, as the line that says where the board went begins.
  std::string cause = "the terminal went away";
};

}  // namespace estatium
