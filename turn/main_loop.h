// The main loop and the control of turns: key dispatch, whose turn it is, the end of a
// landing, the waiting prompt after a human's turn, and the sound switch.
#pragma once

#include "core/game.h"

namespace estatium {

// Polls and dispatches keys for the rest of the run; never returns (endGame throws).
[[noreturn]] void mainLoop(Game& g);
// One pass of the main loop: one key polled (or the computer's own throw) and dispatched.
void mainLoopStep(Game& g);

// The common end of every landing: debt check, then the waiting prompt for a human or the
// computer's trade, buy-back and building; returns when the turn is over.
void afterLanding(Game& g);
void waitAfterTurn(Game& g);
void endTurn(Game& g);
void toggleSound(Game& g);

}  // namespace estatium
