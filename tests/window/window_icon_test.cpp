// SPDX-License-Identifier: MIT
// The window's icon is the FREE PARKING card as the game shows it, in the window's font.
#include <gtest/gtest.h>

#include "display/square_card.h"
#include "platform/shared/text_painter.h"
#include "platform/window/window_icon.h"
#include "tests/support/test_game.h"
#include "turn/setup.h"

namespace estatium::testing {
namespace {

// The screen a game shows with the FREE PARKING card up.
Screen freeParkingScreen() {
  TestGame t;
  t.g.colorAnswer = "Y";
  setStartValues(t.g);
  t.con.disableBlink();
  t.g.currentSquare = 20;
  showSquare(t.g, static_cast<int>(t.g.currentSquare));
  t.con.flush();
  return t.backend.shown();
}

TEST(WindowIcon, IsTheFreeParkingCardPaintedInTheWindowsFontWithClearSides) {
  WindowFont font;
  const std::vector<std::uint32_t> icon = windowIconPixels(font);
  ASSERT_EQ(icon.size(), static_cast<std::size_t>(kWindowIconSide * kWindowIconSide));

  TextPainter painter(font);
  painter.paint(freeParkingScreen(), {});
  const std::vector<std::uint32_t>& frame = painter.pixels();
  constexpr int kCardWidth = 26 * kGlyphWidth;
  constexpr int kLeft = (kWindowIconSide - kCardWidth) / 2;
  int differing = 0;
  int clearSides = 0;
  for (int y = 0; y < kWindowIconSide; ++y) {
    for (int x = 0; x < kWindowIconSide; ++x) {
      const std::uint32_t px = icon[static_cast<std::size_t>(y * kWindowIconSide + x)];
      if (x < kLeft || x >= kLeft + kCardWidth) {
        clearSides += px == 0;
      } else {
        differing += px != (0xFF000000u | frame[static_cast<std::size_t>(y * kFrameWidth + x - kLeft)]);
      }
    }
  }
  EXPECT_EQ(differing, 0) << "pixels of the card unlike the game's FREE PARKING card";
  EXPECT_EQ(clearSides, (kWindowIconSide - kCardWidth) * kWindowIconSide) << "the sides are see-through";
}

}  // namespace
}  // namespace estatium::testing
