// SPDX-License-Identifier: MIT
// The frame at the sharp scale: each of the screen's pixels the mean of the pixels of the
// frame enlarged by the next whole number that it covers, every frame pixel weighing as
// much as its place on the screen, a part redrawn as the whole would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/shared/text_painter.h"
#include "platform/window/png_file.h"
#include "platform/window/scaled_copy.h"
#include "platform/window/screen_fit.h"
#include "tests/display/golden_screen.h"

namespace estatium {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A picture of w x h, 0x00RRGGBB, with a surface that borrows its pixels.
struct Picture {
  int w, h;
  std::vector<std::uint32_t> pixels;
  SurfacePtr surface;
  Picture(int width, int height, Uint32 format = SDL_PIXELFORMAT_RGB888)
      : w(width), h(height), pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, format));
  }
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
  }
};

// A real screen of the game: the window's golden frame of a game in play.
Picture playingFrame() {
  const auto png = readPng((testing::goldenDirBeside(__FILE__) / "playing_colour.png").string());
  Picture frame(kFrameWidth, kFrameHeight);
  if (png) frame.pixels = png->pixels;
  return frame;
}

// The sizes of the windows, with the screen's size the sharp scale gives each.
struct Size {
  int w, h;
};
constexpr Size kSharpSizes[] = {{900, 500}, {1170, 650}, {1280, 711}, {390, 217}, {612, 340}, {1920, 1067}, {100, 56}};

TEST(SharpCopy, EachScreenPixelTakesItsWholeColourAndEachFramePixelWeighsItsSize) {
  for (const int frame : {kFrameWidth, kFrameHeight}) {
    for (const int screen : {1920, 1280, 1170, 900, 711, 650, 612, 500, 390, 217, 100, 56, 1}) {
      SCOPED_TRACE(::testing::Message() << frame << " -> " << screen);
      const SharpCopy::Axis axis = SharpCopy::Axis::between(frame, screen);
      ASSERT_EQ(axis.size(), screen);
      std::vector<double> weight(static_cast<std::size_t>(frame), 0);
      int next = 0;  // the screen's pixels go along the frame in order, leaving none out
      for (int d = 0; d < screen; ++d) {
        const auto i = static_cast<std::size_t>(d);
        int sum = 0;
        for (int k = 0; k < axis.count[i]; ++k) {
          const int share = axis.shares[static_cast<std::size_t>(axis.at[i] + k)];
          sum += share;
          weight[static_cast<std::size_t>(axis.first[i] + k)] += share / 256.0;
        }
        ASSERT_EQ(sum, 256) << "screen pixel " << d;
        ASSERT_GE(axis.first[i], next - 1) << "screen pixel " << d;
        ASSERT_LE(axis.first[i], next) << "screen pixel " << d;
        next = axis.first[i] + axis.count[i];
        // Enlarged by a whole number, a screen pixel of a screen larger than the frame
        // meets at most two frame pixels: only where an edge between them crosses it.
        if (screen >= frame) {
          ASSERT_LE(axis.count[i], 2) << "screen pixel " << d;
        }
      }
      ASSERT_EQ(next, frame);
      // Every frame pixel (a glyph's row or column) takes its share of the screen, a
      // rounding apart: none lost, none doubled.
      const double size = screen / double(frame);
      for (int i = 0; i < frame; ++i) {
        ASSERT_NEAR(weight[static_cast<std::size_t>(i)], size, 2.0 / 256 + 1e-9) << "frame pixel " << i;
      }
    }
  }
}

// The frame enlarged by the next whole number with nearest pixels, and each screen pixel
// the mean of the enlarged pixels under it, weighed by the part of it each covers: worked
// out here in floating point over the enlarged frame itself.
std::vector<double> reference(const Picture& frame, int w, int h, int channel) {
  const int n = std::max(1, static_cast<int>(std::ceil(std::min(w / double(kFrameWidth), h / double(kFrameHeight)))));
  const double sx = kFrameWidth * n / double(w);  // enlarged pixels a screen pixel spans
  const double sy = kFrameHeight * n / double(h);
  const auto value = [&](int ex, int ey) {
    return static_cast<double>((frame.at(ex / n, ey / n) >> (8 * channel)) & 0xFF);
  };
  std::vector<double> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const double top = y * sy, bottom = (y + 1) * sy;
    for (int x = 0; x < w; ++x) {
      const double left = x * sx, right = (x + 1) * sx;
      double sum = 0;
      for (int ey = static_cast<int>(top); ey < bottom && ey < kFrameHeight * n; ++ey) {
        const double dy = std::min<double>(ey + 1, bottom) - std::max<double>(ey, top);
        for (int ex = static_cast<int>(left); ex < right && ex < kFrameWidth * n; ++ex) {
          const double dx = std::min<double>(ex + 1, right) - std::max<double>(ex, left);
          sum += dx * dy * value(ex, ey);
        }
      }
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = sum / (sx * sy);
    }
  }
  return out;
}

TEST(SharpCopy, IsTheFrameEnlargedWithNearestPixelsThenReducedSmoothly) {
  Picture frame = playingFrame();
  ASSERT_TRUE(frame.surface);
  for (const Size size : kSharpSizes) {
    SCOPED_TRACE(::testing::Message() << size.w << " x " << size.h);
    Picture screen(size.w, size.h);
    SharpCopy sharp;
    sharp.resize(kFrameWidth, kFrameHeight, size.w, size.h);
    const SDL_Rect drawn =
        sharp.copy(frame.surface.get(), {0, 0, kFrameWidth, kFrameHeight}, screen.surface.get(), 0, 0);
    EXPECT_EQ(drawn.w, size.w);
    EXPECT_EQ(drawn.h, size.h);
    double worst = 0;
    for (int channel = 0; channel < 3; ++channel) {
      const std::vector<double> want = reference(frame, size.w, size.h, channel);
      for (std::size_t i = 0; i < want.size(); ++i) {
        const double got = (screen.pixels[i] >> (8 * channel)) & 0xFF;
        worst = std::max(worst, std::abs(got - want[i]));
      }
    }
    // Shares in 256ths and a colour rounded across, then down.
    EXPECT_LE(worst, 2.0);
  }
}

TEST(SharpCopy, APartRedrawnIsAsTheWholeScreenRedrawn) {
  Picture before = playingFrame();
  Picture after = playingFrame();
  // Cells changed in the corners, at the edges and amid the screen.
  const SDL_Rect cells[] = {{0, 0, 1, 1}, {79, 24, 1, 1}, {0, 12, 80, 1}, {37, 7, 5, 3}, {79, 0, 1, 25}};
  for (const SDL_Rect& c : cells) {
    for (int y = c.y * kGlyphHeight; y < (c.y + c.h) * kGlyphHeight; ++y) {
      for (int x = c.x * kGlyphWidth; x < (c.x + c.w) * kGlyphWidth; ++x) {
        after.pixels[static_cast<std::size_t>(y * kFrameWidth + x)] =
            static_cast<std::uint32_t>(0x123456 * (x ^ y)) & 0xFFFFFF;
      }
    }
  }
  for (const Size size : kSharpSizes) {
    SCOPED_TRACE(::testing::Message() << size.w << " x " << size.h);
    // Placed off the corner of a larger surface, which keeps what lies outside the screen.
    Picture whole(size.w + 7, size.h + 5);
    Picture part(size.w + 7, size.h + 5);
    std::fill(part.pixels.begin(), part.pixels.end(), 0xABCDEFu);
    whole.pixels = part.pixels;
    SharpCopy sharp;
    sharp.resize(kFrameWidth, kFrameHeight, size.w, size.h);
    const SDL_Rect all{0, 0, kFrameWidth, kFrameHeight};
    sharp.copy(before.surface.get(), all, part.surface.get(), 3, 2);
    for (const SDL_Rect& c : cells) {
      const SDL_Rect from{c.x * kGlyphWidth, c.y * kGlyphHeight, c.w * kGlyphWidth, c.h * kGlyphHeight};
      const SDL_Rect drawn = sharp.copy(after.surface.get(), from, part.surface.get(), 3, 2);
      EXPECT_GE(drawn.x, 3);
      EXPECT_GE(drawn.y, 2);
      EXPECT_LE(drawn.x + drawn.w, 3 + size.w);
      EXPECT_LE(drawn.y + drawn.h, 2 + size.h);
    }
    sharp.copy(after.surface.get(), all, whole.surface.get(), 3, 2);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.pixels.size(); ++i) differing += whole.pixels[i] != part.pixels[i];
    EXPECT_EQ(differing, 0u);
  }
}

// A surface of another layout gets the same colours.
TEST(SharpCopy, DrawsTheSameColoursOnASurfaceOfAnotherLayout) {
  Picture frame = playingFrame();
  Picture rgb(612, 340);
  Picture bgr(612, 340, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_TRUE(bgr.surface);
  SharpCopy sharp;
  sharp.resize(kFrameWidth, kFrameHeight, 612, 340);
  const SDL_Rect all{0, 0, kFrameWidth, kFrameHeight};
  sharp.copy(frame.surface.get(), all, rgb.surface.get(), 0, 0);
  sharp.copy(frame.surface.get(), all, bgr.surface.get(), 0, 0);
  for (std::size_t i = 0; i < rgb.pixels.size(); ++i) {
    const std::uint32_t p = bgr.pixels[i];
    const std::uint32_t asRgb = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    ASSERT_EQ(asRgb, rgb.pixels[i]) << "pixel " << i;
  }
}

}  // namespace
}  // namespace estatium
