// SPDX-License-Identifier: MIT
// Screens of real games for the window's golden frames and the README's picture, each
// played on the headless back end through the game's own routines.
#pragma once

#include <string>

#include "console/message_log.h"
#include "display/board_summary.h"
#include "platform/shared/backend.h"

namespace estatium::testing {

// The title screen while its name blinks, as the window shows it or, with its own
// address line, the terminal or the web page.
Screen titleScreen(Surface shownIn = Surface::Window);
// The same screen once blinking is switched off: the blinking cells show their bright
// background instead, as the console shows them.
Screen titleWithoutBlinking(Surface shownIn = Surface::Window);
// The help screen as it stands at the first setup question, after the title.
Screen helpScreen();
// The saved game of a board three players have played for a while, in colour or monochrome.
std::string playedBoardSave(bool colour);
// The playing screen of that board resumed from its saved game, in colour or monochrome.
Screen resumedPlayingScreen(bool colour);
// That board resumed with the panel beside its screen: the board as the panel sums it up
// and the log so far, from which the panel is drawn for any room.
struct PanelScene {
  Screen screen;
  BoardSummary board;
  MessageLog log;
};
PanelScene resumedPlayingPanel(bool colour);
// A Chance card drawn, as it stands during its pause.
Screen chanceCardScreen();
// A game of the computer against two computer players, some turns in: the README picture.
Screen gameInPlayScreen();

}  // namespace estatium::testing
