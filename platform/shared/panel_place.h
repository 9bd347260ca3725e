// SPDX-License-Identifier: MIT
// Where a text terminal puts the panel beside the screen, and whether the player wants it:
// the columns right of the 80 x 25 screen when there are enough of them, else the rows
// under it when there are enough; and the choice to show or hide it, remembered between
// runs in a small settings file (estatium/panel under $XDG_CONFIG_HOME, or ~/.config).
#pragma once

#include <optional>
#include <string>

#include "platform/shared/backend.h"

namespace estatium {

// The room beside a screen of 80 x 25 in a terminal of cols x rows; none at exactly 80 x 25
// and wherever neither side has enough.
PanelRoom terminalPanelRoom(int cols, int rows, int scrollBack);

// The settings file, from the environment: nothing when neither XDG_CONFIG_HOME (an
// absolute path) nor HOME names a place.
std::optional<std::string> panelSettingPath();
// Whether the panel is shown: true unless the file says "hidden". Anything else in it, a
// file too long or one that cannot be read, counts as no choice made.
bool panelShownSetting(const std::optional<std::string>& path);
// Writes the choice, making the folders it needs; false when it cannot (the game goes on).
bool rememberPanelShown(const std::optional<std::string>& path, bool shown);

}  // namespace estatium
