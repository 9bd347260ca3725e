// SPDX-License-Identifier: MIT
// The back end in a window of its own (SDL2 video): the 80 x 25 text screen drawn cell by
// cell in the PC's font and colours, scaled to fill the window and still crisp (a whole
// number where one fills it well, else the sharp scale: screen_fit.h), with blinking, the
// cursor, the keys translated at the edge, screenshots, and waits that sleep in SDL's event
// wait. It draws on the window's own surface, without a graphics driver: only the cells
// that changed are copied to the display, so a blink costs next to nothing.
#pragma once

#include <SDL.h>
#include <signal.h>

#include <functional>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/speaker.h"
#include "platform/shared/key_buffer.h"
#include "platform/shared/panel_layout.h"
#include "platform/shared/panel_pace.h"
#include "platform/shared/panel_place.h"
#include "platform/shared/posix_file_store.h"
#include "platform/shared/random_source.h"
#include "platform/shared/text_painter.h"
#include "platform/window/scaled_copy.h"
#include "platform/window/screen_fit.h"
#include "platform/window/window_font.h"

namespace estatium {

struct WindowOptions {
  std::string fontFile = defaultFontFile();
  // Seconds of a steady clock; empty for the real one. Tests turn the blink phases with it.
  std::function<double()> clock;
  // The speaker; empty for the sound device (or silence where there is none).
  std::function<std::unique_ptr<SoundSpeaker>()> speaker;
  // The window's scale at the start; 0 for the largest whole number the display holds.
  int scale = 0;
  // Whole numbers only, at any size of the window and in full screen: a window smaller
  // than the screen at 1 x asks to be enlarged.
  bool wholeScale = false;
  // After a normal end the last screen stays until a key is pressed or the window closed.
  bool holdLastScreen = true;
};

class WindowBackend final : public Backend {
 public:
  // Throws PlatformUnavailable with a one-line reason when there is no display or no font.
  explicit WindowBackend(WindowOptions options = {});
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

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
  Surface surface() const override { return Surface::Window; }
  void attachPanel(PanelPainter painter) override;
  void panelMayHaveChanged() override;
  void keyAwaited(bool awaited) override;

  // What the window shows, one pixel a font pixel, as last drawn.
  const std::vector<std::uint32_t>& frame() const { return painter_.pixels(); }
  // How many frames were drawn so far.
  int framesDrawn() const { return framesDrawn_; }
  SDL_Window* window() const { return window_; }
  // Where the text screen sits in the window, in the window's pixels, and its scale.
  ScreenFit screenFit() const;
  SDL_Rect screenArea() const;
  // Where the screen and the panel beside it go: the panel has no room while it is hidden
  // (F8), the game has none for it yet, or the window leaves too little beside the screen.
  PanelLayout layout() const;
  // The panel's pixels as last painted, one pixel a font pixel.
  const GridPainter& panelPixels() const { return panelPixels_; }
  // Takes a screenshot into the current directory as Print Screen does; its file name.
  std::string screenshot();
  // Handles the events that are waiting, without waiting.
  void handleEvents();
  // True while the window is too small to show the 80 x 25 screen at a whole scale, where
  // only whole numbers are asked for: it asks to be made larger, and the game waits.
  bool tooSmall() const { return tooSmall_; }

 private:
  void openWindow(int scale);
  void handle(const SDL_Event& event);
  void handleSignals();
  [[noreturn]] void endBy(unsigned end);
  void watchSignals();
  void updateSize();
  void waitWhileHidden();
  double clock();
  void waitEvents(double until);
  double wakeAt();
  void refresh();
  void draw(const std::vector<CellSpan>& spans);
  // The screen where it goes beside the panel, and the panel.
  ScreenFit placedFit() const;
  std::pair<ScreenFit, PanelLayout> arrangement() const;
  // The panel: painted again when the game changed it, as panelPace_ says; F8 shows and
  // hides it, F7 and the wheel scroll its log back.
  void catchUpPanel();
  bool paintPanel();
  bool panelKey(SDL_Keycode key);
  void scrollPanel(int rows);
  SDL_Rect copyPanel(SDL_Surface* surface, const PanelLayout& layout);
  void drawTooSmall(SDL_Surface* surface);
  void setTitle(const std::string& text, double seconds);
  void holdLastScreen();
  [[noreturn]] void end(int exitCode, bool keepsBoard, const char* cause);

  WindowOptions options_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::unique_ptr<SoundSpeaker> speaker_;
  WindowFont font_;
  TextPainter painter_;
  PosixFileStore files_;
  RandomSource random_;

  SDL_Window* window_ = nullptr;
  SDL_Surface* frameSurface_ = nullptr;  // the painter's pixels, as SDL sees them
  SharpCopy sharp_;                      // the frame at the sharp scale, for the window's size
  bool videoStarted_ = false;

  PanelPainter panelPainter_;
  GridPainter panelPixels_{font_};
  std::optional<std::string> panelSetting_ = panelSettingPath();
  bool panelShown_ = panelShownSetting(panelSetting_);
  PanelPace panelPace_;
  bool panelRepainted_ = false;  // painted since the panel was last copied to the window
  int dirtyFirst_ = 0;           // and the rows of cells painted since then (0: none)
  int dirtyLast_ = 0;
  int scrollBack_ = 0;
  PanelLayout drawnLayout_;

  Screen latest_;
  KeyBuffer keys_;  // the keys typed ahead
  bool cursorOn_ = false;
  bool exposed_ = true;
  int framesDrawn_ = 0;
  double titleUntil_ = -1;  // when a passing title goes back to "ESTATIUM"
  bool ending_ = false;
  bool tooSmall_ = false;
  // While the screen cannot be shown the game's time stands still: now() leaves out the
  // seconds of the clock spent so.
  double hiddenSince_ = -1;
  double hiddenSeconds_ = 0;

  // Signals arrive on a pipe; a thread waits on it and wakes the event wait.
  Uint32 signalEvent_ = 0;
  int stopPipe_[2] = {-1, -1};
  std::counting_semaphore<> signalTaken_{0};
  sigset_t savedMask_{};
  std::thread watcher_;
};

}  // namespace estatium
