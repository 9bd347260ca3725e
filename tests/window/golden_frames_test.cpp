// SPDX-License-Identifier: MIT
// Golden frames of the window: real screens of the game drawn by the window back end and
// compared pixel for pixel with PNG files under golden/ (ESTATIUM_UPDATE_GOLDEN=1 writes
// them anew). The README's picture is checked the same way against docs/screen.png.
#include "tests/window/scenes.h"
#include "tests/window/window_fixture.h"

namespace estatium::testing {
namespace {

using WindowGolden = WindowTest;

TEST_F(WindowGolden, TitleMidBlinkAndOnceBlinkingIsOff) {
  auto w = open();
  const Screen title = titleScreen();
  expectGoldenFrame("title_shown", frameOf(*w, title, 0.1));
  expectGoldenFrame("title_hidden", frameOf(*w, title, 0.4));
  expectGoldenFrame("title_blinking_off", frameOf(*w, titleWithoutBlinking(), 0.4));
}

// The web page paints with the same painter; its title speaks of the browser.
TEST_F(WindowGolden, TheTitleAsTheWebPageShowsIt) {
  auto w = open();
  const Screen title = titleScreen(Surface::Browser);
  expectGoldenFrame("page_title_shown", frameOf(*w, title, 0.1));
  expectGoldenFrame("page_title_hidden", frameOf(*w, title, 0.4));
}

TEST_F(WindowGolden, HelpScreenAtTheFirstQuestion) {
  auto w = open();
  expectGoldenFrame("help_screen", frameOf(*w, helpScreen(), 0));
}

TEST_F(WindowGolden, PlayingScreenOfAResumedGameInColourAndMonochrome) {
  auto w = open();
  expectGoldenFrame("playing_colour", frameOf(*w, resumedPlayingScreen(true), 0));
  expectGoldenFrame("playing_mono", frameOf(*w, resumedPlayingScreen(false), 0));
}

TEST_F(WindowGolden, ADrawnChanceCard) {
  auto w = open();
  expectGoldenFrame("chance_card", frameOf(*w, chanceCardScreen(), 0));
}

TEST_F(WindowGolden, TheReadmePictureIsCurrent) {
  auto w = open();
  const auto picture = readPng(std::string(ESTATIUM_SOURCE_DIR) + "/docs/screen.png");
  ASSERT_TRUE(picture) << "no docs/screen.png: run scripts/screenshots.sh";
  EXPECT_TRUE(picture->pixels == frameOf(*w, gameInPlayScreen(), 0))
      << "docs/screen.png is not the game's screen of today: run scripts/screenshots.sh";
}

}  // namespace
}  // namespace estatium::testing
