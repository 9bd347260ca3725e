// SPDX-License-Identifier: MIT
// Where the panel goes in a window or a page: beside the screen when the room is wider than
// the screen's shape, below it when taller (a phone held upright). The screen keeps the
// place and scale it would have alone, only moved aside to make way, so that its pixels are
// those it shows without the panel; the panel takes what is left, at the largest whole
// scale (at most the screen's) that gives it the least room it is drawn in.
#pragma once

#include "platform/shared/backend.h"

namespace estatium {

struct PanelLayout {
  int screenX = 0;  // the screen's top-left corner in the room
  int screenY = 0;
  PanelRoom room;  // no place when the panel does not fit
  int panelX = 0;
  int panelY = 0;
  int panelScale = 1;  // device pixels a font pixel
  friend bool operator==(const PanelLayout&, const PanelLayout&) = default;
};

// For a room of width x height pixels holding the screen scaled to screenWidth x
// screenHeight at screenX, screenY (where it stands alone), its scale screenScale; the panel
// at the side or below as the room's shape says, or where place says when it names one.
PanelLayout panelLayout(int width, int height, int screenX, int screenY, int screenWidth, int screenHeight,
                        int screenScale, PanelRoom::Place place = PanelRoom::Place::none);

}  // namespace estatium
