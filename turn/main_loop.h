// SPDX-License-Identifier: MIT
// The main loop: key dispatch between turns, whose turn it is, and the sound switch.
#pragma once

#include "core/game.h"

namespace estatium {

// Polls and dispatches keys for the rest of the run; never returns (endGame throws).
[[noreturn]] void mainLoop(Game& g);
// One pass of the main loop: one key polled (or the computer's own throw) and dispatched.
// A rule that ends the game (GameOver) ends it here, through endGame.
void mainLoopStep(Game& g);

void toggleSound(Game& g);

}  // namespace estatium
