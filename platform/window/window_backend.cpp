// SPDX-License-Identifier: MIT
#include "platform/window/window_backend.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/shared/display_available.h"
#include "platform/shared/platform_options.h"
#include "platform/shared/signals.h"
#include "platform/window/display_loss.h"
#include "platform/window/png_file.h"
#include "platform/window/scaled_copy.h"
#include "platform/window/video_start.h"
#include "platform/window/window_icon.h"
#include "platform/window/window_keys.h"

namespace estatium {

namespace {

constexpr const char* kTitle = "ESTATIUM";
constexpr double kNever = std::numeric_limits<double>::infinity();
// How long the title tells of a screenshot.
constexpr double kTitleNoticeSeconds = 3.0;
// Waits shorter than this are slept out, as the event wait counts in whole milliseconds.
constexpr double kShortWait = 0.002;

std::unique_ptr<SoundSpeaker> openSpeakerOf(const WindowOptions& options, SDL_Window* const* window) {
  if (options.speaker) return options.speaker();
  // Without a sound device the warning beep flashes the window instead.
  return openSpeaker([window] {
    if (*window != nullptr) SDL_FlashWindow(*window, SDL_FLASH_BRIEFLY);
  });
}

// The largest whole scale at which the window fits the display it opens on.
int fittingScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  // Room for the window's frame and title bar.
  return std::max(1, std::min(usable.w / kFrameWidth, (usable.h - 48) / kFrameHeight));
}

// The request to enlarge the window, in as many rows of the window's width as it needs.
Screen tooSmallScreen(int width, int height) {
  const std::string text = "Please enlarge the window to at least " + std::to_string(kFrameWidth) + " x " +
                           std::to_string(kFrameHeight) + " (now " + std::to_string(width) + " x " +
                           std::to_string(height) + ")";
  const std::size_t cols = std::clamp(width / kGlyphWidth, 1, kScreenCols);
  Screen screen;
  std::size_t at = 0;
  for (int row = 1; row <= kScreenRows && at < text.size(); ++row) {
    std::size_t end = std::min(at + cols, text.size());
    // Broken between words where a word would be cut.
    if (end < text.size()) {
      const std::size_t space = text.rfind(' ', end);
      if (space != std::string::npos && space > at) end = space;
    }
    for (std::size_t i = at; i < end; ++i)
      screen.at(row, static_cast<int>(i - at) + 1).ch = static_cast<char32_t>(text[i]);
    at = end;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  screen.cursorRow = kScreenRows;
  return screen;
}

}  // namespace

// The speaker is opened before SDL's video: a speaker that finds no sound device shuts
// all of SDL down again, which would take the window with it.
WindowBackend::WindowBackend(WindowOptions options)
    : options_(std::move(options)),
      speaker_(openSpeakerOf(options_, &window_)),
      font_(options_.fontFile),
      painter_(font_) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A game that waits for a key for as long as the players talk lets the screen saver be.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's pixels are the display server's own (shared memory), not a texture of a
  // graphics driver: no driver to load, and an update copies only the cells that changed.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL falls back on a driver that shows nothing when there is no display at all.
  if (!displayAvailable()) {
    throw PlatformUnavailable("no display for a window (DISPLAY and WAYLAND_DISPLAY are not set)");
  }
  passEventsToGoneWindows();
  startVideo();
  videoStarted_ = true;
  signals::install(nullptr);
  try {
    openWindow(options_.scale > 0 ? options_.scale : fittingScale());
    signalEvent_ = SDL_RegisterEvents(1);
    watchDisplayLoss();
    if (::pipe(stopPipe_) != 0) stopPipe_[0] = stopPipe_[1] = -1;
    watcher_ = std::thread([this] { watchSignals(); });
    // The signals the game answers go to the watcher alone: the event wait is never cut
    // short, and a signal is acted on only once its wake-up event has come.
    sigset_t noted;
    sigemptyset(&noted);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&noted, sig);
    ::pthread_sigmask(SIG_BLOCK, &noted, &savedMask_);
  } catch (...) {
    unwatchDisplayLoss();
    for (int fd : stopPipe_) {
      if (fd >= 0) ::close(fd);
    }
    signals::uninstall();
    if (frameSurface_ != nullptr) SDL_FreeSurface(frameSurface_);
    frameSurface_ = nullptr;
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
}

void WindowBackend::openWindow(int scale) {
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFrameWidth * scale,
                             kFrameHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) throw PlatformUnavailable(std::string("cannot open a window (") + SDL_GetError() + ")");
  // A window manager may ignore this. With whole numbers only, a smaller window asks to
  // be made larger; else the screen is reduced, here to half size, where the letters are
  // still told apart, and smaller only where the window manager makes it so.
  if (options_.wholeScale) {
    SDL_SetWindowMinimumSize(window_, kFrameWidth, kFrameHeight);
  } else {
    SDL_SetWindowMinimumSize(window_, kFrameWidth / 2, kFrameHeight / 2);
  }
  setWindowIcon(window_, font_);
  frameSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(painter_.pixels().data()), kFrameWidth,
                                                     kFrameHeight, 32, kFrameWidth * 4, SDL_PIXELFORMAT_RGB888);
  if (frameSurface_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
    throw PlatformUnavailable(std::string("cannot draw in a window (") + SDL_GetError() + ")");
  }
  SDL_StartTextInput();
  SDL_ShowWindow(window_);
  updateSize();
  refresh();
}

WindowBackend::~WindowBackend() {
  if (displayLost()) ending_ = true;
  if (!ending_) {
    if (options_.holdLastScreen) {
      holdLastScreen();
      SDL_HideWindow(window_);
    }
    speaker_->drain(2.0);
  }
  unwatchDisplayLoss();
  if (watcher_.joinable()) {
    const char byte = 1;
    (void)!::write(stopPipe_[1], &byte, 1);
    signalTaken_.release();
    // The watcher may be caught in SDL on the lost display: the program ends without it.
    if (displayLost()) {
      watcher_.detach();
    } else {
      watcher_.join();
    }
    ::pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
  }
  for (int fd : stopPipe_) {
    if (fd >= 0 && !displayLost()) ::close(fd);
  }
  if (frameSurface_ != nullptr) SDL_FreeSurface(frameSurface_);
  // A display that is gone is asked nothing more: the program ends without it.
  if (!displayLost()) {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  window_ = nullptr;
  speaker_.reset();
  if (ending_) signals::ignoreLateEnds();
  signals::uninstall();
}

// The game has ended on its own: its last screen stays until the player is done with it.
void WindowBackend::holdLastScreen() {
  try {
    setTitle(std::string(kTitle) + " - the game is over: press a key or close the window", kNever);
    keys_.clear();
    while (keys_.empty()) waitEvents(wakeAt());
  } catch (const PlatformExit&) {
    // Closed, or Ctrl-C: either way the window goes.
  }
}

void WindowBackend::end(int exitCode, bool keepsBoard, const char* cause) {
  ending_ = true;
  PlatformExit exit{exitCode, "", keepsBoard};
  exit.cause = cause;
  throw exit;
}

// The end the game takes decides how it ends (platform/shared/signals.h).
void WindowBackend::endBy(unsigned end) {
  const char* cause = end == signals::kHangUp ? "ended by SIGHUP" : "ended by SIGTERM";
  this->end(signals::exitCodeFor(end), signals::keepsBoard(end), cause);
}

// --- Events ---------------------------------------------------------------------------

void WindowBackend::watchSignals() {
  for (;;) {
    pollfd fds[2] = {{signals::wakeFd(), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    if (fds[0].revents != 0) {
      // A display that is gone is asked nothing more; the window's thread ends the game.
      if (displayLost()) return;
      SDL_Event event{};
      event.type = signalEvent_;
      SDL_PushEvent(&event);
      // Until the main thread has taken what the pipe holds.
      signalTaken_.acquire();
    }
  }
}

void WindowBackend::handleSignals() {
  const unsigned noted = signals::take();
  if (noted == 0) return;
  if (const unsigned end = signals::endOf(noted)) endBy(end);
  if (noted & signals::kSuspend) signals::stopSelf();
}

void WindowBackend::handle(const SDL_Event& event) {
  // The window closed, or the desktop going away, is as a terminal that went away: the
  // board is kept (and so it is when the display itself is lost: display_loss.h).
  const int hangUp = signals::exitCodeFor(signals::kHangUp);
  switch (event.type) {
    case SDL_QUIT: end(hangUp, true, "the window was closed");
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) end(hangUp, true, "the window was closed");
      exposed_ = true;
      break;
    case SDL_MOUSEWHEEL: {
      const PanelLayout l = layout();
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      const bool over = l.room.place != PanelRoom::Place::none && x >= l.panelX && y >= l.panelY;
      if (over && event.wheel.y != 0) scrollPanel(event.wheel.y * 3);
      break;
    }
    case SDL_KEYDOWN:
      if (!tooSmall_ && panelKey(event.key.keysym.sym)) return;
      switch (commandOfPress(event.key.keysym)) {
        case WindowCommand::Quit: end(signals::exitCodeFor(signals::kInterrupt), false, "");
        case WindowCommand::FullScreen: {
          const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          exposed_ = true;
          return;
        }
        case WindowCommand::Screenshot:
          if (event.key.repeat == 0) screenshot();
          return;
        case WindowCommand::None: break;
      }
      // Nothing typed reaches the game while it cannot be seen.
      if (tooSmall_) break;
      if (const auto key = keyOfPress(event.key.keysym)) keys_.type(*key, now(), *speaker_);
      break;
    case SDL_TEXTINPUT:
      if (tooSmall_) break;
      for (const Key& key : keysOfText(event.text.text)) keys_.type(key, now(), *speaker_);
      break;
    default:
      if (event.type == signalEvent_) {
        handleSignals();
        signalTaken_.release();
      }
      break;
  }
}

void WindowBackend::handleEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
  handleSignals();
  updateSize();
  refresh();
}

void WindowBackend::updateSize() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const bool tooSmall = fitScreen(surface->w, surface->h, options_.wholeScale).kind == ScaleKind::TooSmall;
  if (tooSmall == tooSmall_) return;
  const double t = clock();
  if (tooSmall) {
    hiddenSince_ = t;
    keys_.clear();
  } else if (hiddenSince_ >= 0) {
    hiddenSeconds_ += t - hiddenSince_;
    hiddenSince_ = -1;
  }
  tooSmall_ = tooSmall;
  exposed_ = true;
}

// While the screen cannot be shown the game waits: nothing it does goes unseen.
void WindowBackend::waitWhileHidden() {
  while (tooSmall_) {
    const double rest = speaker_->restIn();
    waitEvents(rest >= 0 ? now() + rest : kNever);
  }
}

// When the next wake is due: a blink phase, the title going back, the speaker's rest.
double WindowBackend::wakeAt() {
  const double t = now();
  double at = kNever;
  if (painter_.anyBlinking() || cursorOn_) at = nextPhaseChange(t, cursorOn_);
  if (titleUntil_ >= 0) at = std::min(at, titleUntil_);
  if (const double rest = speaker_->restIn(); rest >= 0) at = std::min(at, t + rest);
  return at;
}

// Sleeps in SDL's event wait until an event comes or the time is reached.
void WindowBackend::waitEvents(double until) {
  SDL_Event event;
  int got = 0;
  if (until == kNever) {
    got = SDL_WaitEvent(&event);
  } else {
    const double left = until - now();
    got = SDL_WaitEventTimeout(&event, std::max(0, static_cast<int>(std::ceil(left * 1000))));
  }
  if (speaker_->restIn() >= 0) speaker_->rest();
  if (got != 0) handle(event);
  if (titleUntil_ >= 0 && now() >= titleUntil_) setTitle(kTitle, -1);
  handleEvents();
}

// --- Keys and time --------------------------------------------------------------------

Key WindowBackend::pollKey() {
  handleEvents();
  waitWhileHidden();
  return keys_.pop().value_or(Key::none());
}

Key WindowBackend::waitKey() {
  // While the game waits for a key the cursor blinks where it stands.
  cursorOn_ = true;
  handleEvents();
  while (keys_.empty()) {
    catchUpPanel();
    waitEvents(wakeAt());
  }
  cursorOn_ = false;
  return *keys_.pop();
}

// Shown from the next look at the window on, which the waiting wrapper's polling brings.
void WindowBackend::keyAwaited(bool awaited) { cursorOn_ = awaited; }

double WindowBackend::clock() {
  if (options_.clock) return options_.clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double WindowBackend::now() {
  const double t = clock();
  return t - hiddenSeconds_ - (hiddenSince_ >= 0 ? t - hiddenSince_ : 0);
}

// Keys typed meanwhile are kept; the screen goes on blinking.
void WindowBackend::sleep(double seconds) {
  const double until = now() + std::max(0.0, seconds);
  handleEvents();
  waitWhileHidden();
  for (double left = until - now(); left > 0; left = until - now()) {
    if (left < kShortWait) {
      std::this_thread::sleep_for(std::chrono::duration<double>(left));
      break;
    }
    catchUpPanel();
    waitEvents(std::min(until, wakeAt()));
  }
}

TimeOfDay WindowBackend::timeOfDay() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

// --- Drawing --------------------------------------------------------------------------

void WindowBackend::present(const Screen& screen) {
  latest_ = screen;
  handleEvents();
  waitWhileHidden();
}

void WindowBackend::refresh() {
  if (tooSmall_) {
    if (exposed_) {
      if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) drawTooSmall(surface);
    }
    return;
  }
  const std::vector<CellSpan> spans = painter_.paint(latest_, phaseAt(now(), cursorOn_));
  if (!spans.empty() || exposed_ || panelRepainted_ || !(layout() == drawnLayout_)) draw(spans);
}

ScreenFit WindowBackend::screenFit() const {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return fitScreen(kFrameWidth, kFrameHeight, options_.wholeScale);
  return fitScreen(surface->w, surface->h, options_.wholeScale);
}

SDL_Rect WindowBackend::screenArea() const {
  const ScreenFit fit = placedFit();
  return {fit.x, fit.y, fit.w, fit.h};
}

// The screen where it goes beside the panel: as it fits the window alone, moved aside, when
// that leaves the panel its room; else as it fits what the panel leaves of the window. Either
// way its pixels are those of the screen alone in a window of its room's size.
ScreenFit WindowBackend::placedFit() const { return arrangement().first; }

PanelLayout WindowBackend::layout() const { return arrangement().second; }

std::pair<ScreenFit, PanelLayout> WindowBackend::arrangement() const {
  const ScreenFit alone = screenFit();
  const PanelLayout none{alone.x, alone.y, {}, 0, 0, 1};
  if (!panelPainter_ || !panelShown_ || alone.kind == ScaleKind::TooSmall) return {alone, none};
  int w = kFrameWidth;
  int h = kFrameHeight;
  if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
    w = surface->w;
    h = surface->h;
  }
  // The panel's own scale is whole, at most the screen's (its whole part at the sharp scale).
  const auto wholePart = [](const ScreenFit& f) {
    return f.kind == ScaleKind::Whole ? f.factor : std::max(1, f.w / kFrameWidth);
  };
  PanelLayout l = panelLayout(w, h, alone.x, alone.y, alone.w, alone.h, wholePart(alone));
  ScreenFit fit = alone;
  if (l.room.place == PanelRoom::Place::none) {
    // The screen fills the window: the panel takes its room at half the screen's scale, at
    // the side of a window wider than 4:3, else below, and the screen fits the rest.
    const int scale = std::max(1, wholePart(alone) / 2);
    const bool side = w * 3 > h * 4;
    const int rest = side ? w - kPanelSideCols * kGlyphWidth * scale : h - kPanelBelowRows * kGlyphHeight * scale;
    fit = side ? fitScreen(rest, h, options_.wholeScale) : fitScreen(w, rest, options_.wholeScale);
    // Never below one pixel a frame pixel: a window too small for both shows the screen alone.
    if (fit.kind == ScaleKind::TooSmall || rest <= 0 || fit.w < kFrameWidth) return {alone, none};
    l = panelLayout(w, h, fit.x, fit.y, fit.w, fit.h, wholePart(fit),
                    side ? PanelRoom::Place::side : PanelRoom::Place::below);
    if (l.room.place == PanelRoom::Place::none) return {alone, none};
  }
  fit.x = l.screenX;
  fit.y = l.screenY;
  l.room.scrollBack = scrollBack_;
  return {fit, l};
}

void WindowBackend::draw(const std::vector<CellSpan>& spans) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const PanelLayout panel = layout();
  if (!(panel == drawnLayout_)) {
    // The panel came, went or moved: everything is drawn again, the panel for its new room.
    exposed_ = true;
    if (!(panel.room == drawnLayout_.room)) paintPanel();
  }
  const ScreenFit fit = placedFit();
  const auto copy = [&](const SDL_Rect& from) { return copyFitted(frameSurface_, from, surface, fit, sharp_); };
  if (exposed_) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    copy({0, 0, kFrameWidth, kFrameHeight});
    copyPanel(surface, panel);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
  } else {
    // The spans of rows one under the other go as one band, from the first column of any
    // to the last: at the sharp scale the rows where two bands would meet are drawn once,
    // and the display is sent fewer rectangles.
    std::vector<SDL_Rect> changed;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (std::size_t i = 0; i < spans.size();) {
      int first = spans[i].firstCol;
      int last = spans[i].lastCol;
      std::size_t end = i + 1;
      for (; end < spans.size() && spans[end].row <= spans[end - 1].row + 1; ++end) {
        first = std::min(first, spans[end].firstCol);
        last = std::max(last, spans[end].lastCol);
      }
      const int rows = spans[end - 1].row - spans[i].row + 1;
      changed.push_back(copy({(first - 1) * kGlyphWidth, (spans[i].row - 1) * kGlyphHeight,
                              (last - first + 1) * kGlyphWidth, rows * kGlyphHeight}));
      i = end;
    }
    if (panelRepainted_ && panel.room.place != PanelRoom::Place::none) changed.push_back(copyPanel(surface, panel));
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
  }
  exposed_ = false;
  drawnLayout_ = panel;
  ++framesDrawn_;
}

// The request to enlarge the window, drawn at its top-left corner at one pixel a font
// pixel, in place of the screen.
void WindowBackend::drawTooSmall(SDL_Surface* surface) {
  painter_.paint(tooSmallScreen(surface->w, surface->h), ScreenPhase{});
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const SDL_Rect all{0, 0, kFrameWidth, kFrameHeight};
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  copyScaled(frameSurface_, all, surface, 0, 0, 1);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window_);
  exposed_ = false;
  ++framesDrawn_;
}

void WindowBackend::setTitle(const std::string& text, double seconds) {
  SDL_SetWindowTitle(window_, text.c_str());
  titleUntil_ = seconds < 0 ? -1 : now() + seconds;
}

std::string WindowBackend::screenshot() {
  // A new file, as the saved game is written: never through a link planted under the
  // name, never over an earlier picture of the same second.
  const std::time_t t = std::time(nullptr);
  std::string name = screenshotName(t);
  try {
    name = files_.createNew([t](int n) { return screenshotName(t, n); },
                            encodePng(painter_.pixels(), kFrameWidth, kFrameHeight));
    setTitle(std::string(kTitle) + " - screenshot saved as " + name, kTitleNoticeSeconds);
  } catch (const FileError& e) {
    setTitle(std::string(kTitle) + " - " + e.what(), kTitleNoticeSeconds);
  }
  return name;
}

// --- The panel beside the screen ------------------------------------------------------

void WindowBackend::attachPanel(PanelPainter painter) {
  panelPainter_ = std::move(painter);
  panelPace_.mark();
  catchUpPanel();
}

void WindowBackend::panelMayHaveChanged() {
  panelPace_.mark();
  if (panelPace_.due(now())) catchUpPanel();
}

void WindowBackend::catchUpPanel() {
  if (!panelPace_.due(now(), true)) return;
  panelPace_.painted(now());
  if (paintPanel()) refresh();
}

bool WindowBackend::paintPanel() {
  const PanelLayout l = layout();
  if (l.room.place == PanelRoom::Place::none) return false;
  if (!panelPixels_.paint(panelPainter_(l.room))) return false;
  panelRepainted_ = true;
  // The rows to copy: every row painted since the last copy.
  dirtyFirst_ = dirtyFirst_ == 0 ? panelPixels_.firstRow() : std::min(dirtyFirst_, panelPixels_.firstRow());
  dirtyLast_ = std::max(dirtyLast_, panelPixels_.lastRow());
  return true;
}

bool WindowBackend::panelKey(SDL_Keycode key) {
  if (!panelPainter_) return false;
  if (key == SDLK_F8) {
    panelShown_ = !panelShown_;
    (void)rememberPanelShown(panelSetting_, panelShown_);  // a choice not kept still holds now
    scrollBack_ = 0;
    paintPanel();
    exposed_ = true;
    refresh();
    return true;
  }
  if (key == SDLK_F7 && layout().room.place != PanelRoom::Place::none) {
    scrollPanel(std::max(1, (layout().room.rows - 1) / 2));
    return true;
  }
  return false;
}

// Back (rows > 0) or forward; beyond the first page the first page stays, and F7 there goes
// back to the newest rows.
void WindowBackend::scrollPanel(int rows) {
  const std::vector<std::uint32_t> before = panelPixels_.pixels();
  scrollBack_ = std::max(0, scrollBack_ + rows);
  const bool changed = paintPanel();
  if (!changed && rows > 0 && before == panelPixels_.pixels()) {
    scrollBack_ = 0;
    paintPanel();
  }
  refresh();
}

// Copies the rows of the panel painted since it was last copied (all of them when the window
// is drawn anew); the part of the window they cover.
SDL_Rect WindowBackend::copyPanel(SDL_Surface* surface, const PanelLayout& layout) {
  const bool rowsOnly = panelRepainted_ && !exposed_ && dirtyFirst_ != 0;
  const int firstRow = dirtyFirst_;
  const int lastRow = dirtyLast_;
  panelRepainted_ = false;
  dirtyFirst_ = dirtyLast_ = 0;
  if (layout.room.place == PanelRoom::Place::none || panelPixels_.width() == 0) return {0, 0, 0, 0};
  SDL_Surface* pixels =
      SDL_CreateRGBSurfaceWithFormatFrom(panelPixels_.pixels().data(), panelPixels_.width(), panelPixels_.height(), 32,
                                         panelPixels_.width() * 4, SDL_PIXELFORMAT_RGB888);
  if (pixels == nullptr) return {0, 0, 0, 0};
  const int top = rowsOnly ? (firstRow - 1) * kGlyphHeight : 0;
  const int bottom = rowsOnly ? std::min(lastRow * kGlyphHeight, panelPixels_.height()) : panelPixels_.height();
  const SDL_Rect from{0, top, panelPixels_.width(), bottom - top};
  const int s = layout.panelScale;
  copyScaled(pixels, from, surface, layout.panelX, layout.panelY + top * s, s);
  SDL_FreeSurface(pixels);
  return {layout.panelX, layout.panelY + top * s, from.w * s, from.h * s};
}

}  // namespace estatium
