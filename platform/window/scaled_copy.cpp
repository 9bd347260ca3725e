// SPDX-License-Identifier: MIT
#include "platform/window/scaled_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace estatium {

// Copies a rectangle of the frame to the surface at a whole-number scale, each pixel
// repeated, each row copied down; what falls outside the surface is left out. SDL's own
// scaled blit does the same for surfaces of another layout, more slowly.
void copyScaled(SDL_Surface* frame, const SDL_Rect& from, SDL_Surface* to, int x, int y, int scale) {
  const Uint32 format = to->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Rect dst{x, y, from.w * scale, from.h * scale};
    SDL_BlitScaled(frame, &from, to, &dst);
    return;
  }
  // The part of the surface the rectangle covers.
  const int left = std::max(x, 0);
  const int right = std::min(x + from.w * scale, to->w);
  const int top = std::max(y, 0);
  const int bottom = std::min(y + from.h * scale, to->h);
  if (left >= right || top >= bottom) return;
  const std::uint32_t opaque = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
  const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 4;
  const int firstCol = (left - x) / scale;
  for (int r = (top - y) / scale; y + r * scale < bottom; ++r) {
    const auto* src =
        reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(frame->pixels) + (from.y + r) * frame->pitch) +
        from.x;
    const int rowTop = std::max(y + r * scale, top);
    const int rowBottom = std::min(y + (r + 1) * scale, bottom);
    char* firstRow = static_cast<char*>(to->pixels) + rowTop * to->pitch;
    auto* dst = reinterpret_cast<std::uint32_t*>(firstRow);
    for (int c = firstCol, dx = x + firstCol * scale; dx < right; ++c) {
      const std::uint32_t px = src[c] | opaque;
      for (int k = 0; k < scale && dx < right; ++k, ++dx) {
        if (dx >= left) dst[dx] = px;
      }
    }
    for (int k = rowTop + 1; k < rowBottom; ++k) {
      std::memcpy(static_cast<char*>(to->pixels) + k * to->pitch + left * 4, firstRow + left * 4, rowBytes);
    }
  }
}

namespace {

// A colour mixed from weighed pixels, red and blue side by side in one word: the shares
// add up to 256, so neither overflows its half. Each channel is rounded as
// (sum of channel x share + 128) / 256, whichever way it is mixed.
struct Mix {
  std::uint32_t redBlue = 0x800080u;
  std::uint32_t green = 0x8000u;
  void add(std::uint32_t px, std::uint32_t share) {
    redBlue += (px & 0xFF00FFu) * share;
    green += (px & 0x00FF00u) * share;
  }
  std::uint32_t colour() const { return ((redBlue >> 8) & 0xFF00FFu) | ((green >> 8) & 0x00FF00u); }
};

// Two pixels, the second with `share` of 256.
std::uint32_t mixTwo(std::uint32_t a, std::uint32_t b, std::uint32_t share) {
  if (a == b) return a;
  Mix mix;
  mix.add(a, 256 - share);
  mix.add(b, share);
  return mix.colour();
}

// The screen's pixel i of an axis, from the frame's pixels `stride` apart in px, the first
// of them the frame's pixel `base`.
std::uint32_t reduced(const SharpCopy::Axis& axis, int i, const std::uint32_t* px, int base, std::size_t stride) {
  const auto at = static_cast<std::size_t>(axis.first[static_cast<std::size_t>(i)] - base) * stride;
  const int n = axis.count[static_cast<std::size_t>(i)];
  const std::uint16_t* share = &axis.shares[static_cast<std::size_t>(axis.at[static_cast<std::size_t>(i)])];
  if (n == 1) return px[at];
  if (n == 2) return mixTwo(px[at], px[at + stride], share[1]);
  Mix mix;
  for (int k = 0; k < n; ++k) mix.add(px[at + static_cast<std::size_t>(k) * stride], share[k]);
  return mix.colour();
}

// Two rows of pixels mixed into out, the second with `share` of 256, as Mix does: a byte
// at a time, which the compiler does many at once.
void mixRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t share, std::uint32_t* out,
             std::size_t pixels) {
  const auto* __restrict pa = reinterpret_cast<const std::uint8_t*>(a);
  const auto* __restrict pb = reinterpret_cast<const std::uint8_t*>(b);
  auto* __restrict po = reinterpret_cast<std::uint8_t*>(out);
  const auto keep = static_cast<std::uint16_t>(256 - share);
  const auto take = static_cast<std::uint16_t>(share);
  for (std::size_t i = 0; i < pixels * 4; ++i) {
    po[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(pa[i] * keep + pb[i] * take + 128) >> 8);
  }
}

// A row of the frame reduced across into out, the screen's pixels left to right (not
// included): most take one frame pixel or two.
void reduceRow(const SharpCopy::Axis& cols, const std::uint32_t* src, int left, int right, std::uint32_t* out) {
  const int* first = cols.first.data();
  const int* count = cols.count.data();
  const int* at = cols.at.data();
  const std::uint16_t* shares = cols.shares.data();
  for (int c = left; c < right; ++c) {
    const std::uint32_t* px = src + first[c];
    if (count[c] == 1) {
      *out++ = px[0];
    } else if (count[c] == 2) {
      *out++ = mixTwo(px[0], px[1], shares[at[c] + 1]);
    } else {
      *out++ = reduced(cols, c, src, 0, 1);
    }
  }
}

}  // namespace

// Along one side the frame's pixel i covers [i * screen, (i + 1) * screen) and the screen's
// pixel d covers [d * frame, (d + 1) * frame), in units of 1 / (frame * screen) of the side:
// their overlap is the frame pixel's share of the screen pixel, out of `frame`. The shares
// are rounded to 256ths as running totals, so that each screen pixel's add up to 256.
SharpCopy::Axis SharpCopy::Axis::between(int frame, int screen) {
  Axis axis;
  axis.frameSize = frame;
  for (int d = 0; d < screen; ++d) {
    const int lo = d * frame;
    const int hi = lo + frame;
    const int first = lo / screen;
    const int last = (hi - 1) / screen;
    const auto begin = axis.shares.size();
    int covered = 0;
    int given = 0;
    for (int i = first; i <= last; ++i) {
      covered += std::min((i + 1) * screen, hi) - std::max(i * screen, lo);
      const int share = (covered * 256 + frame / 2) / frame - given;
      given += share;
      axis.shares.push_back(static_cast<std::uint16_t>(share));
    }
    axis.first.push_back(first);
    axis.count.push_back(static_cast<int>(axis.shares.size() - begin));
    axis.at.push_back(static_cast<int>(begin));
  }
  return axis;
}

int SharpCopy::Axis::screenFrom(int from) const {
  return frameSize == 0 ? 0 : std::clamp(from * size() / frameSize, 0, size());
}

int SharpCopy::Axis::screenTo(int to) const {
  return frameSize == 0 ? 0 : std::clamp((to * size() + frameSize - 1) / frameSize, 0, size());
}

void SharpCopy::resize(int frameW, int frameH, int w, int h) {
  if (frameW == frameW_ && frameH == frameH_ && w == width() && h == height()) return;
  frameW_ = frameW;
  frameH_ = frameH;
  cols_ = Axis::between(frameW, std::max(w, 0));
  rows_ = Axis::between(frameH, std::max(h, 0));
}

SDL_Rect SharpCopy::copy(SDL_Surface* frame, const SDL_Rect& from, SDL_Surface* to, int x, int y) {
  // The screen's pixels the rectangle reaches, within the surface.
  const int left = std::max(cols_.screenFrom(std::max(from.x, 0)), -x);
  const int right = std::min(cols_.screenTo(std::min(from.x + from.w, frameW_)), to->w - x);
  const int top = std::max(rows_.screenFrom(std::max(from.y, 0)), -y);
  const int bottom = std::min(rows_.screenTo(std::min(from.y + from.h, frameH_)), to->h - y);
  if (left >= right || top >= bottom) return {x, y, 0, 0};
  const auto width = static_cast<std::size_t>(right - left);
  // The frame's rows those pixels take their colours from, first reduced across.
  const int firstRow = rows_.first[static_cast<std::size_t>(top)];
  const int lastRow =
      rows_.first[static_cast<std::size_t>(bottom - 1)] + rows_.count[static_cast<std::size_t>(bottom - 1)];
  across_.resize(static_cast<std::size_t>(lastRow - firstRow) * width);
  for (int r = firstRow; r < lastRow; ++r) {
    const auto* src =
        reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(frame->pixels) + r * frame->pitch);
    std::uint32_t* out = &across_[static_cast<std::size_t>(r - firstRow) * width];
    reduceRow(cols_, src, left, right, out);
  }
  // Then down, into the surface, or through a staging row where its layout is another.
  const Uint32 format = to->format->format;
  const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  const std::uint32_t opaque = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
  if (!direct) staging_.resize(width);
  for (int r = top; r < bottom; ++r) {
    char* row = static_cast<char*>(to->pixels) + (y + r) * to->pitch + (x + left) * to->format->BytesPerPixel;
    std::uint32_t* out = direct ? reinterpret_cast<std::uint32_t*>(row) : staging_.data();
    if (rows_.count[static_cast<std::size_t>(r)] == 1) {
      const auto band = static_cast<std::size_t>(rows_.first[static_cast<std::size_t>(r)] - firstRow) * width;
      std::memcpy(out, &across_[band], width * 4);
    } else if (rows_.count[static_cast<std::size_t>(r)] == 2) {
      const auto band = static_cast<std::size_t>(rows_.first[static_cast<std::size_t>(r)] - firstRow) * width;
      const std::uint32_t share = rows_.shares[static_cast<std::size_t>(rows_.at[static_cast<std::size_t>(r)]) + 1];
      mixRows(&across_[band], &across_[band + width], share, out, width);
    } else {
      for (std::size_t c = 0; c < width; ++c) out[c] = reduced(rows_, r, &across_[c], firstRow, width);
    }
    if (opaque != 0) {
      for (std::size_t c = 0; c < width; ++c) out[c] |= opaque;
    }
    if (!direct) {
      SDL_ConvertPixels(static_cast<int>(width), 1, SDL_PIXELFORMAT_RGB888, out, static_cast<int>(width * 4), format,
                        row, to->pitch);
    }
  }
  return {x + left, y + top, right - left, bottom - top};
}

SDL_Rect copyFitted(SDL_Surface* frame, const SDL_Rect& from, SDL_Surface* to, const ScreenFit& fit, SharpCopy& sharp) {
  if (fit.kind == ScaleKind::Sharp) {
    sharp.resize(frame->w, frame->h, fit.w, fit.h);
    return sharp.copy(frame, from, to, fit.x, fit.y);
  }
  if (fit.kind != ScaleKind::Whole) return {fit.x, fit.y, 0, 0};
  const SDL_Rect at{fit.x + from.x * fit.factor, fit.y + from.y * fit.factor, from.w * fit.factor, from.h * fit.factor};
  copyScaled(frame, from, to, at.x, at.y, fit.factor);
  return at;
}

}  // namespace estatium
