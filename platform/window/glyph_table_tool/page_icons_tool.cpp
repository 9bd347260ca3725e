// SPDX-License-Identifier: MIT
// Writes the web page's icons: the game's icon (the FREE PARKING card the window shows,
// icon_picture.h) at the sizes browsers and phones ask for, as PNG files.
// Usage: estatium-page-icons OUT_DIRECTORY [FONT]
//   icon-192.png, icon-512.png   the icon as the window has it, the sides see-through
//   apple-touch-icon.png         180 x 180 on black, for phones that read no manifest
//   icon-maskable-512.png        on black to the edges, the card inside the middle circle
//                                of 80 % that any mask a phone cuts keeps
// A size that is no whole multiple of the card is reached as pixel art is: each source
// pixel covers its share of the destination pixels, which take the average of what covers
// them, so that the edges stay sharp and no row or column is doubled or lost.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/shared/platform_options.h"
#include "platform/window/icon_card.h"
#include "platform/window/icon_picture.h"
#include "platform/window/window_font.h"

namespace {

using estatium::kWindowIconSide;

// One pixel with its colour multiplied by its coverage, so that averages blend edges right.
using Premultiplied = std::array<double, 4>;

// How the destination pixels 0..size-1 of one axis cover the source pixels 0..count-1 when
// the source is drawn over [offset, offset + extent): each destination pixel's list of
// (source pixel, share of the destination pixel it covers).
std::vector<std::vector<std::pair<int, double>>> coverage(int size, double offset, double extent, int count) {
  std::vector<std::vector<std::pair<int, double>>> out(static_cast<std::size_t>(size));
  const double step = extent / count;
  for (int d = 0; d < size; ++d) {
    for (int s = 0; s < count; ++s) {
      const double from = std::max<double>(d, offset + s * step);
      const double to = std::min<double>(d + 1, offset + (s + 1) * step);
      if (to > from) out[static_cast<std::size_t>(d)].emplace_back(s, to - from);
    }
  }
  return out;
}

// The icon drawn side x side in the middle of a size x size picture, over black when opaque
// (else over nothing): 8-bit RGBA, row by row.
std::vector<std::uint8_t> place(const std::vector<std::uint32_t>& icon, int size, double side, bool opaque) {
  const double offset = (size - side) / 2;
  const auto xs = coverage(size, offset, side, kWindowIconSide);
  const auto ys = coverage(size, offset, side, kWindowIconSide);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Premultiplied sum{};
      for (const auto& [sy, wy] : ys[static_cast<std::size_t>(y)]) {
        for (const auto& [sx, wx] : xs[static_cast<std::size_t>(x)]) {
          const std::uint32_t px = icon[static_cast<std::size_t>(sy * kWindowIconSide + sx)];
          const double alpha = (px >> 24) / 255.0 * wx * wy;
          sum[0] += ((px >> 16) & 0xFF) * alpha;
          sum[1] += ((px >> 8) & 0xFF) * alpha;
          sum[2] += (px & 0xFF) * alpha;
          sum[3] += alpha;
        }
      }
      // Over black the colour stays premultiplied; over nothing it is divided back out.
      const double alpha = opaque ? 1.0 : sum[3];
      std::uint8_t* at =
          &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
      for (int c = 0; c < 3; ++c) {
        const double v = alpha > 0 ? sum[static_cast<std::size_t>(c)] / alpha : 0.0;
        at[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
      }
      at[3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha * 255.0, 0.0, 255.0)));
    }
  }
  return out;
}

void writePng(const std::string& file, const std::vector<std::uint8_t>& rgba, int size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) {
    throw std::runtime_error("cannot write " + file + ": " + image.message);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace estatium;
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: estatium-page-icons OUT_DIRECTORY [FONT]\n");
    return 2;
  }
  try {
    WindowFont font(argc == 3 ? argv[2] : defaultFontFile());
    const std::vector<std::uint32_t> icon = windowIconPixels(font);
    const std::string dir = std::string(argv[1]) + "/";
    // The side of the icon whose card's corners lie on the circle of 40 % of the picture's
    // side around its middle: the card's half diagonal in icon pixels, against that radius.
    const double halfDiagonal = std::hypot(icon_card::kCols * kGlyphWidth / 2.0, icon_card::kRows * kGlyphHeight / 2.0);
    const double maskableShare = 0.4 * kWindowIconSide / halfDiagonal;
    writePng(dir + "icon-192.png", place(icon, 192, 192, false), 192);
    writePng(dir + "icon-512.png", place(icon, 512, 512, false), 512);
    writePng(dir + "apple-touch-icon.png", place(icon, 180, 180, true), 180);
    writePng(dir + "icon-maskable-512.png", place(icon, 512, std::floor(512 * maskableShare), true), 512);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "estatium-page-icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
