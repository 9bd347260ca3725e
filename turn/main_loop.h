// SPDX-License-Identifier: MIT
// The main loop: key dispatch between turns, whose turn it is, and the sound switch.
#pragma once

#include <optional>

#include "core/game.h"

namespace estatium {

// How a game comes to its end: a player's F10, or the rules (GameOver, a debt that cannot
// be covered).
enum class GameEnd { byPlayer, byItself };

// Polls and dispatches keys until the game ends; returns how it ended.
GameEnd mainLoop(Game& g);
// One pass of the main loop: one key polled (or the computer's own throw) and dispatched.
// How the game ended when this pass ended it; nothing while it goes on.
std::optional<GameEnd> mainLoopStep(Game& g);

void toggleSound(Game& g);

}  // namespace estatium
