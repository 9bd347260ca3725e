// SPDX-License-Identifier: MIT
// The main loop: key dispatch between turns, whose turn it is, and the sound switch.
#pragma once

#include <optional>

#include "core/game.h"

namespace estatium {

// Polls and dispatches keys until the game ends; returns the end of the program that the
// end of the game (endGame) comes to.
[[nodiscard]] ProgramEnd mainLoop(Game& g);
// One pass of the main loop: one key polled (or the computer's own throw) and dispatched.
// A game comes to its end by a player's F10 or by the rules (GameOver from the turn): the
// pass then runs endGame and returns its end of the program; nothing while the game goes on.
std::optional<ProgramEnd> mainLoopStep(Game& g);

void toggleSound(Game& g);

}  // namespace estatium
