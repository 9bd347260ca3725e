// SPDX-License-Identifier: MIT
#include "platform/shared/panel_layout.h"

#include <algorithm>

#include "platform/shared/glyph.h"

namespace estatium {

// Places the panel by trying font scales from the screen's own down to 1 and taking the first that
// leaves enough rows and columns. Screen and panel are then centred together as one block along
// the axis they share, and the panel alone across the other. When no scale fits, the result is the
// screen's given corner with an empty room.
PanelLayout panelLayout(int width, int height, int screenX, int screenY, int screenWidth, int screenHeight,
                        int screenScale, PanelRoom::Place place) {
  PanelLayout alone{screenX, screenY, {}, 0, 0, 1};
  // Compares the two shapes by cross-multiplying, widened so that the products do not overflow
  // int: a 1920 x 1080 room with a 720 x 400 screen gives 768000 against 777600, so the panel goes
  // below.
  const bool side = place == PanelRoom::Place::none
                        ? static_cast<long long>(width) * screenHeight > static_cast<long long>(height) * screenWidth
                        : place == PanelRoom::Place::side;
  const int maxScale = std::max(1, screenScale);
  if (side) {
    const int left = width - screenWidth;
    for (int s = maxScale; s >= 1; --s) {
      const int cols = std::min(left / (kGlyphWidth * s), kPanelMostCols);
      const int rows = std::min(height / (kGlyphHeight * s), kPanelMostRows);
      if (cols < kPanelLeastSideCols || rows < kScreenRows) continue;
      const int block = screenWidth + cols * kGlyphWidth * s;
      const int x = (width - block) / 2;
      return {
          x, screenY, {PanelRoom::Place::side, rows, cols, 0}, x + screenWidth, (height - rows * kGlyphHeight * s) / 2,
          s};
    }
    return alone;
  }
  const int below = height - screenHeight;
  for (int s = maxScale; s >= 1; --s) {
    const int rows = std::min(below / (kGlyphHeight * s), kPanelMostRows);
    const int cols = std::min(width / (kGlyphWidth * s), kScreenCols + kPanelMostCols);
    if (rows < kPanelLeastBelowRows || cols < kScreenCols) continue;
    const int block = screenHeight + rows * kGlyphHeight * s;
    const int y = (height - block) / 2;
    return {screenX,          y, {PanelRoom::Place::below, rows, cols, 0}, (width - cols * kGlyphWidth * s) / 2,
            y + screenHeight, s};
  }
  return alone;
}

}  // namespace estatium
