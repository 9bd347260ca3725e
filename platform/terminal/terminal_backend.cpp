// SPDX-License-Identifier: MIT
// The back end on a real terminal: the 80 x 25 screen drawn with ncursesw at the top-left
// corner, keys read and translated, time and sleep without spinning, the speaker, and the
// saved game in the current directory. Every way out restores the terminal.
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>

#include "platform/audio/speaker.h"
#include "platform/shared/key_buffer.h"
#include "platform/shared/panel_pace.h"
#include "platform/shared/panel_place.h"
#include "platform/shared/posix_file_store.h"
#include "platform/shared/random_source.h"
#include "platform/shared/signals.h"
#include "platform/terminal/ascii_fallback.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/curses_keys.h"
#include "platform/terminal/environment_note.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/output_thread.h"
#include "platform/terminal/screen_text.h"
#include "platform/terminal/terminal_platform.h"

namespace estatium {

namespace {

// How long a lone ESC waits for the rest of an escape sequence.
constexpr int kEscapeDelayMs = 25;
// The largest size the terminal library is told of. The game draws 80 x 25 at the top-left
// corner; a terminal said to be larger (a size of 32,768 overflows the library, one of
// 10,000 x 10,000 costs gigabytes) is drawn as one of this size.
constexpr int kMostCursesRows = 500;
constexpr int kMostCursesCols = 1000;

std::string tooSmallMessage(int cols, int rows) {
  return "Please enlarge the terminal to at least 80 x 25 (now " + std::to_string(cols) + " x " + std::to_string(rows) +
         ")";
}

// The reason a terminal cannot carry the game, or nothing when it can.
std::string unusableTerminal(const char* term) {
  if (!::isatty(STDIN_FILENO)) return "standard input is not a terminal";
  if (!::isatty(STDOUT_FILENO)) return "standard output is not a terminal";
  if (term == nullptr || *term == '\0') return "TERM is not set, so the terminal type is unknown";
  if (std::strcmp(term, "dumb") == 0) return "TERM=dumb cannot place text on the screen";
  return {};
}

// Why the library could not start on a terminal it knows: too few file descriptors left
// for it to open the terminal's description, which it would report as an unknown type.
// Nothing when descriptors are not the cause.
std::string tooFewDescriptors(int libraryErrno) {
  bool outOfDescriptors = libraryErrno == EMFILE || libraryErrno == ENFILE;
  if (!outOfDescriptors) {
    // The library may have overwritten errno since: a descriptor free now tells.
    const int probe = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (probe >= 0) {
      ::close(probe);
    } else {
      outOfDescriptors = errno == EMFILE || errno == ENFILE;
    }
  }
  if (!outOfDescriptors) return {};
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    return "too few file descriptors to open the terminal's description: the open files limit (ulimit -n) is " +
           std::to_string(limit.rlim_cur) + "; raise it";
  }
  return "too few file descriptors to open the terminal's description: the system has none left";
}

// A terminfo string as bytes to write, its padding marks ("$<5>") left out.
std::string withoutPadding(const char* cap) {
  if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return {};
  std::string out;
  for (const char* p = cap; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

std::string terminfoBytes(const char* capName) { return withoutPadding(::tigetstr(capName)); }

// A terminfo string with one number filled in; nothing when the terminal lacks it.
std::string terminfoBytes(const char* capName, int value) {
  const char* cap = ::tigetstr(capName);
  if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return {};
  return withoutPadding(::tiparm(cap, value));
}

// The terminal's own strings for the look of each cell, as the screen was drawn.
TextColors terminalColors(ColorDepth depth) {
  TextColors colors;
  colors.reset = terminfoBytes("sgr0");
  colors.of = [depth, reset = colors.reset](const Cell& cell) {
    const TerminalStyle style = terminalStyle(cell, depth);
    std::string out = reset;
    if (style.bold) out += terminfoBytes("bold");
    if (style.reverse) out += terminfoBytes("rev");
    if (style.blink) out += terminfoBytes("blink");
    if (depth != ColorDepth::None) out += terminfoBytes("setaf", style.fg) + terminfoBytes("setab", style.bg);
    return out;
  };
  return colors;
}

class TerminalBackend final : public Backend {
 public:
  explicit TerminalBackend(const PlatformOptions& options);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void present(const Screen& screen) override;
  Key pollKey() override;
  Key waitKey() override;
  double now() override;
  void sleep(double seconds) override;
  TimeOfDay timeOfDay() override;
  void seedRandom(unsigned seed) override { random_.seed(seed); }
  float random() override { return random_.next(); }
  Speaker& speaker() override { return *speaker_; }
  FileStore& files() override { return files_; }
  void attachPanel(PanelPainter painter) override;
  void panelMayHaveChanged() override;

 private:
  // The panel beside the screen: shown when the player wants it and the terminal has room.
  bool panelVisible() const { return painter_ && panelShown_ && room_.place != PanelRoom::Place::none; }
  // Asks the painter for the panel's cells; true when they changed.
  bool paintPanel();
  // F8 shows or hides the panel (the choice is remembered); F7, while it shows, scrolls
  // its log back a page at a time, and from its first page to the newest again.
  bool panelKey(const Key& key);
  void drawPanelCells(bool full);
  // Paints the panel when the game changed it since it was last painted.
  void catchUpPanel();
  void startCurses(const char* term);
  void handleSignals();
  [[noreturn]] void endBy(unsigned end);
  void waitForEvent(double timeoutSeconds);
  void waitWhileHidden();
  double clock() const;
  [[noreturn]] void terminalGone();
  std::optional<Key> readyKey();
  void takeTyped();
  void checkOutput();
  void updateSize();
  void suspend();
  void draw(bool full);
  void drawNow(bool full);
  void drawCell(int row, int col, const Cell& cell);
  int pairFor(int fg, int bg);

  SCREEN* screen_ = nullptr;
  termios original_{};
  bool haveOriginal_ = false;
  ColorDepth depth_ = ColorDepth::Sixteen;
  bool utf8_ = true;
  bool altScreen_ = false;

  Screen latest_;  // what the game last handed over
  Screen drawn_;   // what is on the terminal
  bool presented_ = false;
  bool fullRepaint_ = true;
  bool tooSmall_ = false;
  int rows_ = 0;  // the terminal's size, as it says
  int cols_ = 0;
  // While the screen cannot be shown the game's time stands still: now() leaves out the
  // seconds of the clock spent so.
  double hiddenSince_ = -1;
  double hiddenSeconds_ = 0;

  KeyDecoder decoder_;
  KeyBuffer typed_;  // the keys typed ahead, taken from the terminal as they come
  std::array<int, 256> pairs_{};
  int nextPair_ = 1;

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  OutputThread output_;
  RandomSource random_;
  std::unique_ptr<SoundSpeaker> speaker_;
  PosixFileStore files_;
  PanelPainter painter_;
  PanelRoom room_;
  CellGrid panel_;       // what the painter drew last
  CellGrid drawnPanel_;  // what is on the terminal of it
  std::optional<std::string> panelSetting_ = panelSettingPath();
  bool panelShown_ = panelShownSetting(panelSetting_);
  int scrollBack_ = 0;
  PanelPace panelPace_;
  bool ending_ = false;  // a signal or a lost terminal ends the program
  bool gone_ = false;
};

TerminalBackend::TerminalBackend(const PlatformOptions& options) {
  // Only the character set is the user's (the library writes UTF-8 by it); numbers, messages
  // and everything else keep the C locale, so that the game reads the same in every locale.
  std::setlocale(LC_CTYPE, "");
  const char* term = std::getenv("TERM");
  if (const std::string why = unusableTerminal(term); !why.empty()) throw PlatformUnavailable(why);
  utf8_ = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
  decoder_ = KeyDecoder(utf8_);
  haveOriginal_ = ::tcgetattr(STDIN_FILENO, &original_) == 0;

  // Ours before the library's: it then keeps its own hands off these signals.
  signals::install(haveOriginal_ ? &original_ : nullptr);
  speaker_ = options.mute ? mutedSpeaker() : openSpeakerLater([this] { output_.run([] { ::beep(); }); });
  try {
    startCurses(term);
  } catch (...) {
    speaker_.reset();
    signals::uninstall();
    throw;
  }
}

void TerminalBackend::startCurses(const char* term) {
  // The library starts at the terminal's size, bounded: its own look at the terminal
  // would take a size it cannot hold. The size it is given in LINES and COLUMNS wins
  // over its look; the names are put back as they were afterwards.
  const EnvironmentNote lines("LINES");
  const EnvironmentNote columns("COLUMNS");
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    ::setenv("LINES", std::to_string(std::min<int>(ws.ws_row, kMostCursesRows)).c_str(), 1);
    ::setenv("COLUMNS", std::to_string(std::min<int>(ws.ws_col, kMostCursesCols)).c_str(), 1);
  }
  // The Linux console shows bright backgrounds through its 16-colour entry.
  if (std::strcmp(term, "linux") == 0) screen_ = ::newterm("linux-16color", stdout, stdin);
  errno = 0;
  if (screen_ == nullptr) screen_ = ::newterm(term, stdout, stdin);
  if (screen_ == nullptr) {
    if (const std::string why = tooFewDescriptors(errno); !why.empty()) throw PlatformUnavailable(why);
    throw PlatformUnavailable(std::string("unknown terminal type \"") + term + "\"");
  }
  ::set_term(screen_);

  ::cbreak();
  ::noecho();
  ::nonl();
  ::intrflush(stdscr, FALSE);
  ::keypad(stdscr, TRUE);
  ::nodelay(stdscr, TRUE);
  ::set_escdelay(kEscapeDelayMs);
  // Ctrl-S and Ctrl-Q would freeze and free the screen, and Ctrl-V would swallow the
  // next key: none of them means anything to the game. Ctrl-C and Ctrl-Z keep working.
  termios mode;
  if (::tcgetattr(STDIN_FILENO, &mode) == 0) {
    mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    mode.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    ::def_prog_mode();
  }

  if (::has_colors()) {
    ::start_color();
    depth_ = COLORS >= 16 ? ColorDepth::Sixteen : (COLORS >= 8 ? ColorDepth::Eight : ColorDepth::None);
  } else {
    depth_ = ColorDepth::None;
  }
  pairs_.fill(-1);

  for (const ExtraSequence& seq : extraSequences()) {
    if (::key_defined(seq.bytes) == 0) ::define_key(seq.bytes, cursesCodeOf(seq.key));
  }

  const std::string leaveScreen = terminfoBytes("rmcup");
  altScreen_ = !leaveScreen.empty();
  signals::setResetBytes(terminfoBytes("sgr0") + terminfoBytes("cnorm") + terminfoBytes("rmkx") + leaveScreen + "\r\n");
  ::curs_set(1);
  updateSize();
  draw(true);
}

TerminalBackend::~TerminalBackend() {
  // A normal end lets the last tones sound; Ctrl-C and the like end at once.
  if (!ending_) speaker_->drain(2.0);
  speaker_.reset();
  if (screen_ != nullptr) {
    const bool done = output_.run([this] {
      ::endwin();
      // The last screen stays readable, in its colours, on the normal screen, where the
      // shell goes on.
      if (presented_ && altScreen_ && !gone_) {
        const std::string text = screenText(latest_, utf8_, terminalColors(depth_));
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
      }
    });
    // A terminal that takes no output gets its mode back all the same; the library,
    // still inside a write, is left alone.
    if (done) {
      ::delscreen(screen_);
    } else {
      signals::restoreTerminal();
    }
  }
  // Keys still on their way to the game are not the shell's.
  if (!gone_) ::tcflush(STDIN_FILENO, TCIFLUSH);
  if (ending_) signals::ignoreLateEnds();
  signals::uninstall();
}

// --- Signals, waiting and the size of the window -------------------------------------

void TerminalBackend::handleSignals() {
  const unsigned n = signals::take();
  if (const unsigned end = signals::endOf(n)) endBy(end);
  // Output stuck after an end that was taken before: that end stands.
  if (output_.stuck()) endBy(signals::kHangUp);
  if (n == 0) return;
  if (n & signals::kSuspend) suspend();
  if (n & (signals::kResize | signals::kContinue)) {
    updateSize();
    draw(true);
  }
}

// The end the game takes decides how it ends (platform/shared/signals.h).
void TerminalBackend::endBy(unsigned end) {
  ending_ = true;
  if (end == signals::kHangUp) gone_ = true;
  PlatformExit exit{signals::exitCodeFor(end), "", signals::keepsBoard(end)};
  if (end == signals::kTerminate) exit.cause = "ended by SIGTERM";
  throw exit;
}

void TerminalBackend::terminalGone() {
  ending_ = true;
  gone_ = true;
  throw PlatformExit{signals::exitCodeFor(signals::kHangUp), "estatium: the terminal went away", true};
}

// Waits for a key, a signal or the time given (negative: no limit).
void TerminalBackend::waitForEvent(double timeoutSeconds) {
  pollfd fds[2] = {{signals::wakeFd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  // Wake up in time to let a silent sound device rest.
  const double rest = speaker_->restIn();
  if (rest >= 0 && (timeoutSeconds < 0 || rest < timeoutSeconds)) timeoutSeconds = rest;
  timespec limit{};
  timespec* limitPtr = nullptr;
  if (timeoutSeconds >= 0) {
    limit.tv_sec = static_cast<time_t>(timeoutSeconds);
    limit.tv_nsec = static_cast<long>((timeoutSeconds - static_cast<double>(limit.tv_sec)) * 1e9);
    limitPtr = &limit;
  }
  const int ready = ::ppoll(fds, 2, limitPtr, nullptr);
  if (rest >= 0) speaker_->rest();
  if (ready < 0) {
    if (errno == EINTR) return;
    terminalGone();
  }
  if (ready == 0) return;
  const short got = fds[1].revents;
  if (got & (POLLHUP | POLLERR | POLLNVAL)) terminalGone();
  if (got & POLLIN) {
    // Readable with nothing to read is the end of the input.
    int pending = 0;
    if (::ioctl(STDIN_FILENO, FIONREAD, &pending) == 0 && pending == 0) terminalGone();
  }
}

void TerminalBackend::updateSize() {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows_ = ws.ws_row;
    cols_ = ws.ws_col;
  } else if (rows_ == 0) {
    getmaxyx(stdscr, rows_, cols_);
  }
  const int cursesRows = std::min(rows_, kMostCursesRows);
  const int cursesCols = std::min(cols_, kMostCursesCols);
  if (cursesRows != LINES || cursesCols != COLS) ::resizeterm(cursesRows, cursesCols);
  const PanelRoom room =
      terminalPanelRoom(std::min(cols_, kMostCursesCols), std::min(rows_, kMostCursesRows), scrollBack_);
  if (!(room == room_)) {
    room_ = room;
    paintPanel();
  }
  const bool tooSmall = rows_ < kScreenRows || cols_ < kScreenCols;
  if (tooSmall != tooSmall_) {
    const double t = clock();
    if (tooSmall) {
      hiddenSince_ = t;
    } else if (hiddenSince_ >= 0) {
      hiddenSeconds_ += t - hiddenSince_;
      hiddenSince_ = -1;
    }
  }
  tooSmall_ = tooSmall;
}

// While the screen cannot be shown the game waits: nothing it does goes unseen. Ends,
// suspends and resizes are answered meanwhile; keys typed are dropped.
void TerminalBackend::waitWhileHidden() {
  while (tooSmall_) {
    waitForEvent(-1);
    handleSignals();
    takeTyped();
  }
}

void TerminalBackend::suspend() {
  if (!output_.run([] { ::endwin(); })) handleSignals();
  signals::stopSelf();
  // Back after fg: the window may have changed meanwhile, and the screen is drawn anew.
  updateSize();
  draw(true);
}

// --- Keys -----------------------------------------------------------------------------

std::optional<Key> TerminalBackend::readyKey() {
  // Bytes, not wide characters: the decoder gathers them into characters itself, so that
  // a byte that is no UTF-8 is dropped alone, where the library's own decoding would take
  // the byte after it too.
  const KeyDecoder::Source source = []() -> std::optional<TerminalInput> {
    const int got = ::wgetch(stdscr);
    if (got == ERR) return std::nullopt;
    if (got >= KEY_MIN) return TerminalInput::of(namedKeyOf(got));
    return TerminalInput::character(static_cast<char32_t>(got & 0xFF));
  };
  return decoder_.next(source, now());
}

void TerminalBackend::takeTyped() {
  while (auto key = readyKey()) {
    // Nothing typed reaches the game while it cannot be seen.
    if (tooSmall_) continue;
    if (panelKey(*key)) continue;
    typed_.type(*key, now(), *speaker_);
  }
  if (tooSmall_) typed_.clear();
}

Key TerminalBackend::pollKey() {
  handleSignals();
  takeTyped();
  waitWhileHidden();
  return typed_.pop().value_or(Key::none());
}

Key TerminalBackend::waitKey() {
  for (;;) {
    handleSignals();
    takeTyped();
    if (auto key = typed_.pop()) return *key;
    catchUpPanel();
    // An ESC typed alone is delivered once its second for a digit has passed.
    const auto deadline = decoder_.escapeDeadline();
    waitForEvent(deadline ? std::max(0.0, *deadline - now()) : -1);
  }
}

// --- Time -----------------------------------------------------------------------------

double TerminalBackend::clock() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double TerminalBackend::now() {
  const double t = clock();
  return t - hiddenSeconds_ - (hiddenSince_ >= 0 ? t - hiddenSince_ : 0);
}

void TerminalBackend::sleep(double seconds) {
  if (!(seconds > 0)) {
    handleSignals();
    takeTyped();
    waitWhileHidden();
    return;
  }
  const double until = now() + seconds;
  for (;;) {
    handleSignals();
    // Keys typed meanwhile are taken as they come, so that they never pile up.
    takeTyped();
    waitWhileHidden();
    const double left = until - now();
    if (left <= 0) return;
    catchUpPanel();
    waitForEvent(left);
  }
}

TimeOfDay TerminalBackend::timeOfDay() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

// --- Drawing --------------------------------------------------------------------------

int TerminalBackend::pairFor(int fg, int bg) {
  const int index = (fg & 15) * 16 + (bg & 15);
  if (pairs_[index] >= 0) return pairs_[index];
  // Pairs are made as colours are first used; a terminal with too few pairs shows the
  // rest in its own colours.
  if (nextPair_ >= COLOR_PAIRS || ::init_extended_pair(nextPair_, fg, bg) != OK) return pairs_[index] = 0;
  return pairs_[index] = nextPair_++;
}

void TerminalBackend::drawCell(int row, int col, const Cell& cell) {
  const TerminalStyle style = terminalStyle(cell, depth_);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.reverse) attrs |= A_REVERSE;
  if (style.blink) attrs |= A_BLINK;
  int pair = depth_ == ColorDepth::None ? 0 : pairFor(style.fg, style.bg);

  wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
  const bool ascii = cell.ch >= 0x20 && cell.ch < 0x7F;
  if (!ascii && (!utf8_ || ::wcwidth(text[0]) != 1)) text[0] = static_cast<wchar_t>(asciiFallback(cell.ch));
  cchar_t cc;
  ::setcchar(&cc, text, attrs, 0, &pair);
  // The bottom-right cell is placed although the cursor cannot move past it.
  (void)mvwadd_wch(stdscr, row - 1, col - 1, &cc);
}

// Drawn on the output thread, which alone may block on the terminal.
void TerminalBackend::draw(bool full) {
  if (!output_.run([this, full] { drawNow(full); })) handleSignals();
}

void TerminalBackend::drawNow(bool full) {
  if (tooSmall_) {
    ::werase(stdscr);
    ::curs_set(0);
    wattrset(stdscr, A_NORMAL);
    const std::string message = tooSmallMessage(cols_, rows_);
    mvwaddnstr(stdscr, 0, 0, message.c_str(), static_cast<int>(message.size()));
    ::wnoutrefresh(stdscr);
    ::doupdate();
    fullRepaint_ = true;
    return;
  }
  full = full || fullRepaint_;
  if (full) {
    ::werase(stdscr);
    ::clearok(curscr, TRUE);
  }
  if (presented_) {
    for (int r = 1; r <= kScreenRows; ++r) {
      for (int c = 1; c <= kScreenCols; ++c) {
        const Cell& cell = latest_.at(r, c);
        if (full || !(cell == drawn_.at(r, c))) drawCell(r, c, cell);
      }
    }
    drawn_ = latest_;
    drawPanelCells(full);
  }
  fullRepaint_ = false;
  ::curs_set(1);
  ::wmove(stdscr, latest_.cursorRow - 1, latest_.cursorCol - 1);
  ::wnoutrefresh(stdscr);
  ::doupdate();
}

void TerminalBackend::present(const Screen& screen) {
  handleSignals();
  takeTyped();
  latest_ = screen;
  presented_ = true;
  draw(false);
  checkOutput();
  waitWhileHidden();
}

// --- The panel beside the screen ------------------------------------------------------

void TerminalBackend::attachPanel(PanelPainter painter) {
  painter_ = std::move(painter);
  if (paintPanel()) draw(false);
}

void TerminalBackend::panelMayHaveChanged() {
  panelPace_.mark();
  if (panelPace_.due(now())) catchUpPanel();
}

void TerminalBackend::catchUpPanel() {
  if (!panelPace_.due(now(), true)) return;
  panelPace_.painted(now());
  if (paintPanel()) draw(false);
}

bool TerminalBackend::paintPanel() {
  if (!panelVisible()) return false;
  room_.scrollBack = scrollBack_;
  const CellGrid& cells = painter_(room_);
  if (cells == panel_) return false;
  panel_ = cells;
  return true;
}

bool TerminalBackend::panelKey(const Key& key) {
  if (!key.isExtended()) return false;
  if (key.scanCode == kF8) {
    panelShown_ = !panelShown_;
    (void)rememberPanelShown(panelSetting_, panelShown_);  // a choice not kept still holds now
    scrollBack_ = 0;
    panel_ = {};
    paintPanel();
    draw(true);  // hidden, its cells are blanked with the rest
    return true;
  }
  if (key.scanCode == kF7 && panelVisible()) {
    const CellGrid before = panel_;
    scrollBack_ += std::max(1, (room_.rows - 1) / 2);
    paintPanel();
    if (panel_ == before && scrollBack_ > 0) {  // the first page was showing already
      scrollBack_ = 0;
      paintPanel();
    }
    draw(false);
    return true;
  }
  return false;
}

void TerminalBackend::drawPanelCells(bool full) {
  if (!panelVisible() || panel_.cells.empty()) {
    drawnPanel_ = {};
    return;
  }
  const bool side = room_.place == PanelRoom::Place::side;
  const bool whole = full || drawnPanel_.rows != panel_.rows || drawnPanel_.cols != panel_.cols;
  for (int r = 1; r <= panel_.rows; ++r) {
    for (int c = 1; c <= panel_.cols; ++c) {
      const Cell& cell = panel_.at(r, c);
      if (!whole && cell == drawnPanel_.at(r, c)) continue;
      drawCell(side ? r : kScreenRows + r, side ? kScreenCols + c : c, cell);
    }
  }
  drawnPanel_ = panel_;
}

// The library keeps quiet about a write that fails; a terminal that is gone fails even
// an empty one. Playing on with nobody to see it would never end.
void TerminalBackend::checkOutput() {
  if (::write(STDOUT_FILENO, "", 0) == 0) return;
  if (errno == EIO || errno == ENXIO || errno == EPIPE || errno == EBADF) terminalGone();
}

}  // namespace

std::unique_ptr<Backend> openTerminalPlatform(const PlatformOptions& options) {
  return std::make_unique<TerminalBackend>(options);
}

}  // namespace estatium
