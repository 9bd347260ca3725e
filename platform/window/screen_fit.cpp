// SPDX-License-Identifier: MIT
#include "platform/window/screen_fit.h"

#include <algorithm>

#include "platform/shared/text_painter.h"

namespace estatium {

ScreenFit fitScreen(int width, int height, bool wholeOnly) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  ScreenFit fit;
  // The largest whole scale that fits, and whether it fills the limiting side well: the
  // limiting side's scale is the lesser of width / 720 and height / 400, and the whole
  // scale fills at least 90 % of it when it does so for either side.
  const int whole = std::min(width / kFrameWidth, height / kFrameHeight);
  const bool fillsWell = 100 * whole * kFrameWidth >= kWholeScaleFillPercent * width ||
                         100 * whole * kFrameHeight >= kWholeScaleFillPercent * height;
  if (whole >= 1 && (wholeOnly || fillsWell)) {
    fit.kind = ScaleKind::Whole;
    fit.factor = whole;
    fit.w = kFrameWidth * whole;
    fit.h = kFrameHeight * whole;
  } else if (wholeOnly) {
    return fit;
  } else {
    // The largest screen of the frame's shape, its other side rounded to the nearest pixel.
    fit.kind = ScaleKind::Sharp;
    // Enlarged by the next whole number: the limiting side's scale lies between whole and
    // whole + 1, or it would have been whole.
    fit.factor = whole + 1;
    if (width * kFrameHeight <= height * kFrameWidth) {
      fit.w = width;
      fit.h = (width * kFrameHeight + kFrameWidth / 2) / kFrameWidth;
    } else {
      fit.h = height;
      fit.w = (height * kFrameWidth + kFrameHeight / 2) / kFrameHeight;
    }
  }
  fit.x = (width - fit.w) / 2;
  fit.y = (height - fit.h) / 2;
  return fit;
}

}  // namespace estatium
