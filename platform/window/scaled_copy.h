// SPDX-License-Identifier: MIT
// The frame copied to the window's surface: at a whole-number scale, each pixel a square,
// or at the sharp scale, reduced smoothly into a rectangle of any size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/window/screen_fit.h"

namespace estatium {

// Copies a rectangle of the frame to the surface at a whole-number scale, its top-left
// corner at x, y of the surface; what falls outside the surface is left out.
void copyScaled(SDL_Surface* frame, const SDL_Rect& from, SDL_Surface* to, int x, int y, int scale);

// The frame drawn at the sharp scale: enlarged by a whole number with nearest pixels, then
// reduced smoothly to the screen's size, each of the screen's pixels the mean of the
// enlarged pixels it covers. As the enlarged frame is made of whole blocks of each frame
// pixel, those means are taken from the frame's own pixels, each weighed by the share of
// the screen's pixel it covers, and the enlarged frame is never drawn. Every frame pixel
// weighs as much as its place on the screen: no row or column of a glyph is lost or
// doubled, and only the screen's pixels that an edge between two frame pixels crosses mix
// their colours.
class SharpCopy {
 public:
  // One side: for each of the screen's pixels, the frame pixels it covers and their shares.
  struct Axis {
    std::vector<int> first;             // the first frame pixel a screen pixel covers
    std::vector<int> count;             // how many it covers
    std::vector<int> at;                // where its shares begin in shares
    std::vector<std::uint16_t> shares;  // in 256ths, adding up to 256 for each screen pixel
    int frameSize = 0;

    // The frame's pixels `frame` long reduced to the screen's `screen`.
    static Axis between(int frame, int screen);
    int size() const { return static_cast<int>(first.size()); }
    // The screen's pixels that the frame's pixels from..to (not included) reach.
    int screenFrom(int from) const;
    int screenTo(int to) const;
  };

  // The screen's size, w x h, for a frame of frameW x frameH; the shares are worked out
  // once for each size.
  void resize(int frameW, int frameH, int w, int h);
  int width() const { return cols_.size(); }
  int height() const { return rows_.size(); }
  // Draws the part of the screen that the frame's rectangle `from` reaches, the screen's
  // top-left corner at x, y of the surface; returns that part, in the surface's pixels,
  // left out what falls outside it. The frame is 0x00RRGGBB (SDL_PIXELFORMAT_RGB888).
  SDL_Rect copy(SDL_Surface* frame, const SDL_Rect& from, SDL_Surface* to, int x, int y);

 private:
  int frameW_ = 0;
  int frameH_ = 0;
  Axis cols_;
  Axis rows_;
  std::vector<std::uint32_t> across_;   // the frame's rows reduced across, for the part drawn
  std::vector<std::uint32_t> staging_;  // the part drawn, for a surface of another layout
};

// Copies a rectangle of the frame to the surface where the fit places the screen, at its
// whole scale or its sharp scale (with `sharp`, sized to it here); returns the part of the
// surface drawn.
SDL_Rect copyFitted(SDL_Surface* frame, const SDL_Rect& from, SDL_Surface* to, const ScreenFit& fit, SharpCopy& sharp);

}  // namespace estatium
