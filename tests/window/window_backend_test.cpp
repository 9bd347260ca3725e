// SPDX-License-Identifier: MIT
// The window back end under the offscreen video driver: keys pushed through SDL reach the
// game as its own keys, the blink phases turn over virtual time and draw only then, the
// screen fills the window at a whole or the sharp scale, and screenshots land in the
// current directory.
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/opening/platform_choice.h"
#include "platform/shared/platform_options.h"
#include "platform/window/window_platform.h"
#include "tests/window/scenes.h"
#include "tests/window/window_fixture.h"

namespace estatium::testing {
namespace {

void pushPress(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void pushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// What the window shows, 0x00RRGGBB, row by row.
std::vector<std::uint32_t> windowPicture(SDL_Window* window) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  std::vector<std::uint32_t> picture;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) picture.push_back(row[x] & 0xFFFFFF);
  }
  return picture;
}

std::uint32_t surfacePixel(SDL_Window* window, int x, int y) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
  return row[x] & 0xFFFFFF;
}

using WindowKeys = WindowTest;

TEST_F(WindowKeys, FunctionKeysTypedLettersAndEditingKeysReachTheGameAsItsOwnKeys) {
  auto w = open();
  struct Case {
    SDL_Keycode sym;
    Key key;
  };
  const Case cases[] = {
      {SDLK_F1, Key::function(1)},           {SDLK_F2, Key::function(2)},
      {SDLK_F3, Key::function(3)},           {SDLK_F4, Key::function(4)},
      {SDLK_F5, Key::function(5)},           {SDLK_F6, Key::function(6)},
      {SDLK_F7, Key::function(7)},           {SDLK_F8, Key::function(8)},
      {SDLK_F9, Key::function(9)},           {SDLK_F10, Key::function(10)},
      {SDLK_F11, Key::extended(133)},        {SDLK_RETURN, Key::character('\r')},
      {SDLK_KP_ENTER, Key::character('\r')}, {SDLK_BACKSPACE, Key::character('\b')},
      {SDLK_ESCAPE, Key::character(27)},     {SDLK_UP, Key::extended(72)},
      {SDLK_LEFT, Key::extended(75)},
  };
  // In two batches: no more than fifteen keys are held typed ahead.
  const std::size_t half = std::size(cases) / 2;
  for (std::size_t from : {std::size_t{0}, half}) {
    const std::size_t to = from == 0 ? half : std::size(cases);
    for (std::size_t i = from; i < to; ++i) pushPress(cases[i].sym);
    for (std::size_t i = from; i < to; ++i) {
      const Case& c = cases[i];
      const Key k = w->waitKey();
      EXPECT_EQ(k.kind, c.key.kind) << SDL_GetKeyName(c.sym);
      EXPECT_EQ(k.ch, c.key.ch) << SDL_GetKeyName(c.sym);
      EXPECT_EQ(k.scanCode, c.key.scanCode) << SDL_GetKeyName(c.sym);
    }
  }
  // A key held down repeats: each repeat is a key of its own.
  SDL_Event held{};
  held.type = SDL_KEYDOWN;
  held.key.keysym.sym = SDLK_BACKSPACE;
  held.key.repeat = 1;
  SDL_PushEvent(&held);
  SDL_PushEvent(&held);
  EXPECT_EQ(w->waitKey().ch, '\b');
  EXPECT_EQ(w->waitKey().ch, '\b');
  // Letters arrive as typed text: the press itself gives nothing, the text its characters.
  // A letter of the PC's set beyond ASCII comes as the set's byte, any other character as
  // the mark the game refuses.
  pushPress(SDLK_a);
  pushText("a");
  pushText("Y");
  pushText(
      "\xC3\xA9"
      "7"
      "\xE2\x82\xAC");
  EXPECT_EQ(w->waitKey().ch, 'a');
  EXPECT_EQ(w->waitKey().ch, 'Y');
  EXPECT_EQ(w->waitKey().ch, '\x82');
  EXPECT_EQ(w->waitKey().ch, '7');
  EXPECT_EQ(w->waitKey().ch, Key::kNotInCharacterSet);
  EXPECT_TRUE(w->pollKey().empty());
}

TEST_F(WindowKeys, FifteenKeysAreHeldTypedAheadAndTheRestDropped) {
  auto w = open();
  pushText("ABCDEFGHIJKLMNOPQRST");  // twenty keys before the game reads one
  std::string got;
  while (true) {
    const Key k = w->pollKey();
    if (k.empty()) break;
    got += k.ch;
  }
  EXPECT_EQ(got, "ABCDEFGHIJKLMNO");
}

TEST_F(WindowKeys, KeysTypedDuringAPauseStayQueuedInOrder) {
  auto w = open();
  pushText("1");
  pushPress(SDLK_F3);
  pushText("2");
  w->sleep(0.001);
  EXPECT_EQ(w->pollKey().ch, '1');
  EXPECT_EQ(w->pollKey().scanCode, 61);
  EXPECT_EQ(w->pollKey().ch, '2');
  EXPECT_TRUE(w->pollKey().empty());
}

TEST_F(WindowKeys, CtrlCEndsAtOnceAndClosingTheWindowIsTheTerminalGoingAway) {
  struct Case {
    const char* what;
    void (*push)();
    int exitCode;
    bool keepsBoard;
    std::string cause;  // how the line about the board kept begins
  };
  const Case cases[] = {
      {"Ctrl-C", [] { pushPress(SDLK_c, KMOD_LCTRL); }, 130, false, ""},
      {"window closed",
       [] {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.event = SDL_WINDOWEVENT_CLOSE;
         SDL_PushEvent(&e);
       },
       129, true, "the window was closed"},
      {"quit",
       [] {
         SDL_Event e{};
         e.type = SDL_QUIT;
         SDL_PushEvent(&e);
       },
       129, true, "the window was closed"},
      // Signals end the game as in the terminal, with the same exit codes; SIGTERM, as a
      // login's end sends it, keeps the board as a hang-up does.
      {"SIGTERM", [] { ::kill(::getpid(), SIGTERM); }, 143, true, "ended by SIGTERM"},
      {"SIGHUP", [] { ::kill(::getpid(), SIGHUP); }, 129, true, "ended by SIGHUP"},
  };
  for (const Case& c : cases) {
    auto w = open();
    c.push();
    try {
      (void)w->waitKey();
      ADD_FAILURE() << c.what << " must end the game";
    } catch (const PlatformExit& e) {
      EXPECT_EQ(e.exitCode, c.exitCode) << c.what;
      // A window closed is a terminal gone: the game keeps the board of the turn's start.
      EXPECT_EQ(e.hungUp, c.keepsBoard) << c.what;
      if (c.keepsBoard) {
        EXPECT_EQ(e.cause, c.cause) << c.what;
      }
    }
  }
}

using PlatformChoosing = WindowTest;

TEST_F(PlatformChoosing, WithoutATerminalTheWindowOpensWhereADisplayIsAndElseTheReasonIsGiven) {
  if (::isatty(STDIN_FILENO)) GTEST_SKIP() << "standard input is a terminal here";
  const std::string driver = std::getenv("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  const std::string savedDisplay = display != nullptr ? display : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SDL_VIDEODRIVER");
  struct Refusal {
    PlatformChoice choice;
    const char* driver;              // SDL_VIDEODRIVER, or nothing
    std::string reason;              // the start of the one-line reason
    const char* variable = nullptr;  // a display named where none answers
    const char* display = nullptr;
  };
  const Refusal refusals[] = {
      {PlatformChoice::Automatic, nullptr, "standard input is not a terminal"},
      {PlatformChoice::Terminal, "offscreen", "standard input is not a terminal"},
      {PlatformChoice::Window, nullptr, "no display for a window (DISPLAY and WAYLAND_DISPLAY are not set)"},
      {PlatformChoice::Window, "x11", "no display for a window ("},
      // A display named that is not there: SDL's offscreen driver would open a window
      // nobody sees, and the game would never end.
      {PlatformChoice::Window, nullptr, "no display for a window (none answers at DISPLAY=:9876)", "DISPLAY", ":9876"},
      {PlatformChoice::Automatic, nullptr,
       "no display for a window (none answers at WAYLAND_DISPLAY=estatium-no-such-display)", "WAYLAND_DISPLAY",
       "estatium-no-such-display"},
  };
  for (const Refusal& r : refusals) {
    if (r.driver != nullptr) ::setenv("SDL_VIDEODRIVER", r.driver, 1);
    if (r.variable != nullptr) ::setenv(r.variable, r.display, 1);
    try {
      (void)openPlatform({r.choice}, openWindowPlatform);
      ADD_FAILURE() << r.reason << ": no back end";
    } catch (const PlatformUnavailable& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.substr(0, r.reason.size()), r.reason);
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
    ::unsetenv("SDL_VIDEODRIVER");
    if (r.variable != nullptr) ::unsetenv(r.variable);
  }
  ::setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  if (!savedDisplay.empty()) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
  std::unique_ptr<Backend> backend = openPlatform({PlatformChoice::Automatic}, openWindowPlatform);
  auto* window = dynamic_cast<WindowBackend*>(backend.get());
  ASSERT_NE(window, nullptr) << "a display but no terminal: the window";
  EXPECT_STREQ(SDL_GetWindowTitle(window->window()), "ESTATIUM");
  // Its last screen stays until a key is pressed.
  pushText("x");
  backend.reset();
}

using WindowDrawing = WindowTest;

TEST_F(WindowDrawing, BlinkPhasesTurnOverTimeAndAFrameIsDrawnOnlyWhenSomethingChanged) {
  auto w = open();
  Screen s;
  s.at(9, 32) = Cell{U'E', 15, 0, true};
  const auto at = [](int row, int col, int x, int y) {
    return static_cast<std::size_t>((row - 1) * kGlyphHeight + y) * kFrameWidth +
           static_cast<std::size_t>((col - 1) * kGlyphWidth + x);
  };
  // The 'E' has ink at the top-left of its bar.
  EXPECT_EQ(frameOf(*w, s, 0.1)[at(9, 32, 1, 4)], 0xFFFFFFu);
  const int drawn = w->framesDrawn();
  clock = 0.2;
  w->handleEvents();
  EXPECT_EQ(w->framesDrawn(), drawn) << "still the same phase: nothing drawn";
  clock = 0.3;
  w->handleEvents();
  EXPECT_EQ(w->framesDrawn(), drawn + 1);
  EXPECT_EQ(w->frame()[at(9, 32, 1, 4)], 0u) << "hidden half of the blink";
  clock = 0.6;
  w->handleEvents();
  EXPECT_EQ(w->frame()[at(9, 32, 1, 4)], 0xFFFFFFu) << "shown again";
  // Blinking switched off: the flag has become a bright background, and nothing moves.
  s.at(9, 32) = Cell{U'E', 15, 8, false};
  w->present(s);
  const int still = w->framesDrawn();
  for (double t = 0.7; t < 3; t += 0.1) {
    clock = t;
    w->handleEvents();
  }
  EXPECT_EQ(w->framesDrawn(), still);
  EXPECT_EQ(w->frame()[at(9, 32, 0, 0)], 0x555555u);
}

// A wrapper that waits for a key by polling the window (a host's room) has the cursor
// shown and blinking as in the window's own wait, and gone once the wait ends.
TEST_F(WindowDrawing, TheCursorBlinksWhileAWrapperAwaitsAKeyAndGoesWhenItEnds) {
  auto w = open();
  Screen s;
  s.cursorRow = 17;
  s.cursorCol = 3;
  // The underline's first scan line, at the cell's left.
  const std::size_t under = static_cast<std::size_t>(16 * kGlyphHeight + 14) * kFrameWidth + 2 * kGlyphWidth;
  EXPECT_EQ(frameOf(*w, s, 0.1)[under], 0u) << "no key awaited: no cursor";
  w->keyAwaited(true);
  w->handleEvents();
  EXPECT_NE(w->frame()[under], 0u) << "a key awaited: the cursor";
  clock = 0.3;
  w->handleEvents();
  EXPECT_EQ(w->frame()[under], 0u) << "its hidden half";
  clock = 0.6;
  w->handleEvents();
  EXPECT_NE(w->frame()[under], 0u) << "shown again";
  w->keyAwaited(false);
  w->handleEvents();
  EXPECT_EQ(w->frame()[under], 0u) << "the wait over";
}

// The whole frame enlarged by a whole number with nearest pixels, at x, y of a black
// picture of width x height: each 9 x 16 cell on whole rows and columns of the window.
std::vector<std::uint32_t> enlargedFrame(const std::vector<std::uint32_t>& frame, int scale, int x, int y, int width,
                                         int height) {
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int r = 0; r < kFrameHeight * scale; ++r) {
    for (int c = 0; c < kFrameWidth * scale; ++c) {
      picture[static_cast<std::size_t>((y + r) * width + x + c)] =
          frame[static_cast<std::size_t>(r / scale * kFrameWidth + c / scale)];
    }
  }
  return picture;
}

// A screen of a game in play, filling the window: at a whole scale the window holds the
// frame enlarged exactly, at the sharp scale its golden picture (the sharp scale's own
// tests hold how it is made), black around it, centred.
TEST_F(WindowDrawing, TheScreenFillsTheWindowAtAWholeScaleWhereOneFillsItWellElseAtTheSharpScale) {
  struct Size {
    int w, h;
    bool wholeOnly;
    ScaleKind kind;
    const char* golden;  // at the sharp scale
  };
  const Size sizes[] = {
      {1440, 800, false, ScaleKind::Whole, nullptr},          {1500, 850, false, ScaleKind::Whole, nullptr},
      {2300, 1300, false, ScaleKind::Whole, nullptr},         {800, 444, false, ScaleKind::Whole, nullptr},
      {900, 500, false, ScaleKind::Sharp, "sharp_900x500"},   {1366, 650, false, ScaleKind::Sharp, "sharp_1366x650"},
      {1280, 800, false, ScaleKind::Sharp, "sharp_1280x800"}, {390, 844, false, ScaleKind::Sharp, "sharp_390x844"},
      {844, 340, false, ScaleKind::Sharp, "sharp_844x340"},   {900, 500, true, ScaleKind::Whole, nullptr},
      {1366, 650, true, ScaleKind::Whole, nullptr},           {1280, 800, true, ScaleKind::Whole, nullptr},
      {1920, 1080, true, ScaleKind::Whole, nullptr},
  };
  const Screen screen = resumedPlayingScreen(true);
  for (const bool wholeOnly : {false, true}) {
    auto w = open(1, wholeOnly);
    w->present(screen);
    for (const Size& size : sizes) {
      if (size.wholeOnly != wholeOnly) continue;
      SCOPED_TRACE(::testing::Message() << size.w << " x " << size.h << (wholeOnly ? " whole only" : ""));
      SDL_SetWindowSize(w->window(), size.w, size.h);
      w->handleEvents();
      const ScreenFit fit = w->screenFit();
      ASSERT_EQ(fit.kind, size.kind);
      const std::vector<std::uint32_t> shown = windowPicture(w->window());
      ASSERT_EQ(shown.size(), static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h));
      if (size.kind == ScaleKind::Whole) {
        EXPECT_TRUE(shown == enlargedFrame(w->frame(), fit.factor, fit.x, fit.y, size.w, size.h));
      } else {
        expectGoldenPicture(size.golden, shown, size.w, size.h);
      }
    }
  }
}

// Full screen is as a window of the display's size, whole numbers only where asked.
TEST_F(WindowDrawing, FullScreenFillsTheDisplayAndKeepsToWholeNumbersWhereAsked) {
  const Screen screen = resumedPlayingScreen(true);
  for (const bool wholeOnly : {false, true}) {
    SCOPED_TRACE(wholeOnly ? "whole only" : "to fill");
    auto w = open(1, wholeOnly);
    w->present(screen);
    pushPress(SDLK_RETURN, KMOD_LALT);
    w->handleEvents();
    ASSERT_NE(SDL_GetWindowFlags(w->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    const SDL_Surface* surface = SDL_GetWindowSurface(w->window());
    ASSERT_EQ(surface->w, display.w);
    ASSERT_EQ(surface->h, display.h);
    EXPECT_EQ(w->screenFit(), fitScreen(display.w, display.h, wholeOnly));
    const ScreenFit fit = w->screenFit();
    if (fit.kind == ScaleKind::Whole) {
      EXPECT_TRUE(windowPicture(w->window()) ==
                  enlargedFrame(w->frame(), fit.factor, fit.x, fit.y, display.w, display.h));
    }
    pushPress(SDLK_RETURN, KMOD_LALT);
    w->handleEvents();
    EXPECT_EQ(SDL_GetWindowFlags(w->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  }
}

// A change redraws only the cells it touched (rows one under the other as one band), and
// the window then holds what a whole redraw would, at the sharp scale as at a whole one.
TEST_F(WindowDrawing, AChangeLeavesTheWindowAsAWholeRedrawWould) {
  const Screen before = resumedPlayingScreen(true);
  Screen after = before;
  for (const auto& [row, col] :
       {std::pair{1, 1}, std::pair{25, 80}, std::pair{12, 40}, std::pair{13, 41}, std::pair{14, 2}}) {
    after.at(row, col) = Cell{U'█', 14, 4, false};
  }
  for (const auto& [width, height] : {std::pair{1366, 650}, std::pair{390, 844}, std::pair{1440, 800}}) {
    SCOPED_TRACE(::testing::Message() << width << " x " << height);
    std::vector<std::uint32_t> changed;
    {
      auto w = open();
      SDL_SetWindowSize(w->window(), width, height);
      w->present(before);
      const int drawn = w->framesDrawn();
      w->present(after);
      EXPECT_EQ(w->framesDrawn(), drawn + 1);
      changed = windowPicture(w->window());
    }
    auto w = open();
    SDL_SetWindowSize(w->window(), width, height);
    w->present(after);
    EXPECT_TRUE(windowPicture(w->window()) == changed);
  }
}

TEST_F(WindowDrawing, WithWholeNumbersOnlyAWindowTooSmallAsksToBeEnlargedAndTheGameWaitsMeanwhile) {
  // A window manager may ignore the window's least size; here it is lifted.
  auto w = open(1, true);
  SDL_SetWindowMinimumSize(w->window(), 1, 1);
  Screen s;
  for (auto& row : s.cells) row.fill(Cell{U'#', 14, 1, false});
  clock = 5;
  w->present(s);
  WindowFont font(defaultFontFile());
  TextPainter painter(font);
  struct Size {
    int w, h;
    const char* message;  // the request on the first row, when it fits there
  };
  const Size sizes[] = {
      {700, 380, "Please enlarge the window to at least 720 x 400 (now 700 x 380)"},
      {720, 399, "Please enlarge the window to at least 720 x 400 (now 720 x 399)"},
      {719, 1000, "Please enlarge the window to at least 720 x 400 (now 719 x 1000)"},
      {90, 40, nullptr},
  };
  for (const Size& size : sizes) {
    SDL_SetWindowSize(w->window(), size.w, size.h);
    w->handleEvents();
    EXPECT_TRUE(w->tooSmall()) << size.w << " x " << size.h;
    if (size.message != nullptr) {
      Screen request;
      for (std::size_t i = 0; size.message[i] != '\0'; ++i)
        request.at(1, static_cast<int>(i) + 1).ch = static_cast<char32_t>(size.message[i]);
      request.cursorRow = kScreenRows;
      EXPECT_EQ(w->frame(), (painter.paint(request, ScreenPhase{}), painter.pixels())) << size.message;
    }
    // What the window shows is the request, at one pixel a font pixel, as far as it fits.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{size.w - 1, size.h - 1}, std::pair{12, 7}}) {
      const bool inFrame = x < kFrameWidth && y < kFrameHeight;
      const std::uint32_t shown = inFrame ? w->frame()[static_cast<std::size_t>(y) * kFrameWidth + x] & 0xFFFFFF : 0;
      EXPECT_EQ(surfacePixel(w->window(), x, y), shown) << size.w << " x " << size.h << " at " << x << ", " << y;
    }
    // The game's time stands still, and keys typed do not reach it.
    const double before = w->now();
    clock += 10;
    EXPECT_EQ(w->now(), before) << size.w << " x " << size.h;
    pushText("k");
    w->handleEvents();
    SDL_SetWindowSize(w->window(), 720, 400);
    w->handleEvents();
    EXPECT_FALSE(w->tooSmall());
    EXPECT_TRUE(w->pollKey().empty()) << "a key typed while the screen was not shown";
    clock += 1;
    EXPECT_EQ(w->now(), before + 1) << "time goes on where it stood";
    EXPECT_EQ(surfacePixel(w->window(), 0, 0), 0x0000AAu) << "the screen is back";
  }
}

// Without that option a window smaller than the screen shows it reduced, and the game
// plays on.
TEST_F(WindowDrawing, AWindowSmallerThanTheScreenShowsItReducedAndThePlayGoesOn) {
  auto w = open();
  SDL_SetWindowMinimumSize(w->window(), 1, 1);
  Screen s;
  for (auto& row : s.cells) row.fill(Cell{U' ', 7, 1, false});
  clock = 5;
  w->present(s);
  for (const auto& [width, height] :
       {std::pair{700, 380}, std::pair{719, 1000}, std::pair{300, 100}, std::pair{90, 40}}) {
    SCOPED_TRACE(::testing::Message() << width << " x " << height);
    SDL_SetWindowSize(w->window(), width, height);
    w->handleEvents();
    EXPECT_FALSE(w->tooSmall());
    const ScreenFit fit = w->screenFit();
    EXPECT_EQ(fit.kind, ScaleKind::Sharp);
    EXPECT_EQ(surfacePixel(w->window(), fit.x, fit.y), 0x0000AAu) << "the screen's first pixel";
    EXPECT_EQ(surfacePixel(w->window(), fit.x + fit.w - 1, fit.y + fit.h - 1), 0x0000AAu) << "its last";
    if (fit.y > 0) {
      EXPECT_EQ(surfacePixel(w->window(), fit.x, fit.y - 1), 0u) << "black above it";
    }
    const double before = w->now();
    clock += 1;
    EXPECT_EQ(w->now(), before + 1);
    pushText("k");
    EXPECT_EQ(w->pollKey().ch, 'k');
  }
}

TEST_F(WindowDrawing, AScreenshotIsWrittenToTheCurrentDirectoryAtOnePixelAFontPixel) {
  const auto dir = std::filesystem::temp_directory_path() / ("estatium-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  auto w = open(2);
  Screen s;
  s.at(1, 1) = Cell{U'█', 14, 0, false};
  w->present(s);
  pushPress(SDLK_PRINTSCREEN);
  w->handleEvents();
  std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(dir), {});
  std::filesystem::current_path(before);
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_EQ(name.rfind("estatium-", 0), 0u) << name;
  EXPECT_EQ(name.size(), std::string("estatium-2024-05-01-203015.png").size()) << name;
  const auto picture = readPng(files[0].string());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, kFrameWidth);
  EXPECT_EQ(picture->height, kFrameHeight);
  EXPECT_EQ(picture->pixels, w->frame());
  EXPECT_NE(std::string(SDL_GetWindowTitle(w->window())).find(name), std::string::npos) << "the title says so";
  clock = 10;
  w->handleEvents();
  w->sleep(0.001);
  std::filesystem::remove_all(dir);
}

TEST_F(WindowDrawing, AScreenshotNeverFollowsALinkNorReplacesAnEarlierPicture) {
  // Another user links the coming screenshot names to the player's private file; two
  // presses within a second each keep a picture of their own.
  const auto dir = std::filesystem::temp_directory_path() / ("estatium-shot-link-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto victim = dir / "private";
  { std::ofstream(victim) << "the player's private file"; }
  const std::time_t now = std::time(nullptr);
  std::set<std::string> links;
  for (std::time_t t = now - 1; t <= now + 30; ++t) {
    std::filesystem::create_symlink(victim, dir / screenshotName(t));
    links.insert(screenshotName(t));
  }
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  auto w = open(1);
  Screen s;
  w->present(s);
  pushPress(SDLK_PRINTSCREEN);
  pushPress(SDLK_F12);
  w->handleEvents();
  std::filesystem::current_path(before);
  std::vector<std::string> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      EXPECT_TRUE(links.count(name)) << name;
    } else if (name != "private") {
      pictures.push_back(name);
      EXPECT_TRUE(readPng(entry.path().string())) << name;
    }
  }
  std::ifstream in(victim);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "the player's private file");
  ASSERT_EQ(pictures.size(), 2u) << "two pictures of their own";
  for (const std::string& name : pictures) {
    // The next number of its second: -2, or -3 for the second press of the same second.
    EXPECT_EQ(name.rfind("estatium-", 0), 0u) << name;
    EXPECT_TRUE(name.ends_with("-2.png") || name.ends_with("-3.png")) << name;
  }
  clock = 10;
  w->handleEvents();
  w->sleep(0.001);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace estatium::testing
