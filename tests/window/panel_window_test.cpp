// SPDX-License-Identifier: MIT
// The panel beside the screen in the window: at the side of a window wider than the
// screen's shape and below it in a taller one, golden pictures of the whole window, the
// screen's own pixels as it shows them alone (its golden frame), F8 hiding and showing it
// (the choice kept), and no panel where the window leaves too little room.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/panel.h"
#include "tests/window/scenes.h"
#include "tests/window/window_fixture.h"

namespace estatium::testing {
namespace {

class WindowPanel : public WindowTest {
 protected:
  void SetUp() override {
    config_ = std::filesystem::temp_directory_path() / ("estatium-window-panel-" + std::to_string(::getpid()));
    std::filesystem::remove_all(config_);
    ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config_);
  }

  // A window showing the resumed board with its panel, at the given size.
  std::unique_ptr<WindowBackend> openWithPanel(int width, int height) {
    auto w = open();
    w->present(scene.screen);
    w->attachPanel([this](const PanelRoom& room) -> const CellGrid& {
      cells = drawPanel(scene.board, scene.log, room);
      return cells;
    });
    SDL_SetWindowSize(w->window(), width, height);
    w->handleEvents();
    return w;
  }

  static std::vector<std::uint32_t> windowPixels(SDL_Window* window, SDL_Rect r) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    std::vector<std::uint32_t> out;
    for (int y = r.y; y < r.y + r.h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
      for (int x = r.x; x < r.x + r.w; ++x) out.push_back(row[x] & 0xFFFFFF);
    }
    return out;
  }
  static std::vector<std::uint32_t> wholeWindow(SDL_Window* window) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    return windowPixels(window, {0, 0, s->w, s->h});
  }

  static void expectGoldenWindow(const std::string& name, SDL_Window* window) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    const std::vector<std::uint32_t> pixels = wholeWindow(window);
    const std::filesystem::path file = goldenDirBeside(__FILE__) / (name + ".png");
    if (updatingGoldens()) {
      writePng(file.string(), pixels, s->w, s->h);
      return;
    }
    const auto golden = readPng(file.string());
    ASSERT_TRUE(golden) << "no golden picture " << file << "; run with ESTATIUM_UPDATE_GOLDEN=1";
    EXPECT_TRUE(golden->width == s->w && golden->height == s->h && golden->pixels == pixels)
        << "the window differs from " << file;
  }

  PanelScene scene = resumedPlayingPanel(true);
  CellGrid cells;
  std::filesystem::path config_;
};

struct Placement {
  const char* golden;
  int width, height;
  PanelRoom::Place place;
  SDL_Rect screen;  // where the screen goes
  int cols, rows;   // the panel's room
};

TEST_F(WindowPanel, AtTheSideOfAWideWindowAndBelowInATallOneTheScreenAsItIsAlone) {
  for (const Placement& p :
       {Placement{"panel_side_window", 1100, 400, PanelRoom::Place::side, {1, 0, 720, 400}, 42, 25},
        Placement{"panel_below_window", 720, 640, PanelRoom::Place::below, {0, 0, 720, 400}, 80, 15},
        Placement{"panel_side_scale_2", 2160, 800, PanelRoom::Place::side, {0, 0, 1440, 800}, 40, 25},
        // A window the screen fills alone (16:9): the panel takes its room at the side at half
        // the screen's scale, and the screen fits the rest, here crisp at a whole 2 x.
        Placement{"panel_side_16_9", 1920, 1080, PanelRoom::Place::side, {1, 140, 1440, 800}, 53, 67},
        // Upright: below, the screen at the sharp scale it has alone, moved up.
        Placement{"panel_below_upright", 900, 1600, PanelRoom::Place::below, {0, 6, 900, 500}, 100, 68}}) {
    SCOPED_TRACE(p.golden);
    auto w = openWithPanel(p.width, p.height);
    const PanelLayout l = w->layout();
    EXPECT_EQ(l.room.place, p.place);
    EXPECT_EQ(l.room.cols, p.cols);
    EXPECT_EQ(l.room.rows, p.rows);
    const SDL_Rect area = w->screenArea();
    EXPECT_EQ(area.x, p.screen.x);
    EXPECT_EQ(area.y, p.screen.y);
    EXPECT_EQ(area.w, p.screen.w);
    // The screen's pixels are those it shows alone: the golden frame of that screen.
    expectGoldenFrame("playing_colour", w->frame());
    const int scale = area.w / kFrameWidth;
    if (area.w % kFrameWidth != 0) continue;  // the sharp scale: its own tests hold it to the screen alone
    const std::vector<std::uint32_t> shown = windowPixels(w->window(), area);
    bool same = true;
    for (int y = 0; y < area.h && same; ++y) {
      for (int x = 0; x < area.w && same; ++x) {
        same = shown[static_cast<std::size_t>(y * area.w + x)] ==
               w->frame()[static_cast<std::size_t>((y / scale) * kFrameWidth + x / scale)];
      }
    }
    EXPECT_TRUE(same) << "the screen beside the panel is not the screen alone";
    if (std::string(p.golden) == "panel_side_window" || std::string(p.golden) == "panel_below_window") {
      expectGoldenWindow(p.golden, w->window());
    }
  }
}

TEST_F(WindowPanel, F8HidesAndShowsItAndTheChoiceIsKept) {
  auto w = openWithPanel(1100, 400);
  ASSERT_EQ(w->layout().room.place, PanelRoom::Place::side);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F8;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  w->handleEvents();
  EXPECT_EQ(w->layout().room.place, PanelRoom::Place::none);
  EXPECT_EQ(w->screenArea().x, 190) << "centred again, as without a panel";
  EXPECT_EQ(windowPixels(w->window(), {1000, 100, 1, 1}).front(), 0u) << "black where the panel was";
  EXPECT_TRUE(w->pollKey().empty()) << "the game never sees the key";
  std::ifstream kept(config_ / "estatium" / "panel");
  std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "hidden\n");
  // A new window remembers it, and F8 there shows the panel again.
  w.reset();
  auto again = openWithPanel(1100, 400);
  EXPECT_EQ(again->layout().room.place, PanelRoom::Place::none);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  again->handleEvents();
  EXPECT_EQ(again->layout().room.place, PanelRoom::Place::side);
}

TEST_F(WindowPanel, TooLittleRoomBesideTheScreenNoPanel) {
  for (const SDL_Point size : {SDL_Point{1000, 500}, SDL_Point{720, 400}, SDL_Point{800, 570}}) {
    auto w = openWithPanel(size.x, size.y);
    EXPECT_EQ(w->layout().room.place, PanelRoom::Place::none) << size.x << " x " << size.y;
  }
}

}  // namespace
}  // namespace estatium::testing
