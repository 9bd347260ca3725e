// SPDX-License-Identifier: MIT
// Where the 720 x 400 frame goes in a window of a given size, and at what scale: a whole
// number where one fills the window well, else the sharp scale that fills it.
#pragma once

namespace estatium {

// How the frame is scaled into the window.
enum class ScaleKind {
  Whole,     // each frame pixel a square of whole-scale pixels: every cell whole
  Sharp,     // the frame enlarged by the next whole number with nearest pixels, then
             // reduced smoothly to the largest size of its own shape that fits
  TooSmall,  // whole numbers only, and the window is smaller than the frame at 1 x
};

struct ScreenFit {
  ScaleKind kind = ScaleKind::TooSmall;
  // Whole: the scale. Sharp: the whole number the frame is enlarged by before it is
  // reduced (1 when the window is smaller than the frame: reduced only).
  int factor = 0;
  // Where the screen is drawn, in the window's pixels; the rest of the window is black.
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const ScreenFit&, const ScreenFit&) = default;
};

// A whole scale is taken when it fills at least this share, in percent, of the window's
// limiting side (the side the largest screen of the frame's shape meets first).
inline constexpr int kWholeScaleFillPercent = 90;

// The fit of the frame in a window of width x height pixels; with wholeOnly, whole numbers
// alone, and TooSmall where even 1 x does not fit.
ScreenFit fitScreen(int width, int height, bool wholeOnly);

}  // namespace estatium
