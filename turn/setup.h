// SPDX-License-Identifier: MIT
// Start-up: the title and help screens, the setup questions, the game built new or
// resumed, the properties dealt, the playing screen.
#pragma once

#include <optional>

#include "core/game.h"

namespace estatium {

// The program's entry into the game: everything before the first turn. Returns the end of
// the program when the game cannot start (another copy's saved games, the answer N; a
// saved game that cannot be read); nothing once the first turn can be played.
[[nodiscard]] std::optional<ProgramEnd> startUp(Game& g);

void showTitleScreen(Game& g);
void showHelpScreen(Game& g);
// Asks the setup questions; returns true when this is a resumed game.
bool askSetupQuestions(Game& g);
// Seeds the generator, sets the start values, loads the tables, reads the saved game or
// deals, and draws the playing screen with player 1 current. Returns the end of the
// program when the saved game cannot be read (readSavedGame); nothing once built.
[[nodiscard]] std::optional<ProgramEnd> buildGame(Game& g, bool resumed);
// Deals the 28 properties out in turn, each picked at random among those still free.
void dealProperties(Game& g);
void drawPlayingScreen(Game& g);

// The seed: the last four characters of hh:mm:ss read as a number, so the last digit of
// the minutes.
unsigned seedFromClock(TimeOfDay t);

// Start values of a game (before the saved game is read or the deeds dealt): pot, bank,
// buildings, tokens on GO for players 1..playerCount, every slot's money and jail state,
// and the board tables.
void setStartValues(Game& g);

}  // namespace estatium
