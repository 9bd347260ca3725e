// SPDX-License-Identifier: MIT
// The offer of a free property to the player who landed on it.
#pragma once

#include "core/game.h"

namespace estatium {

void offerProperty(Game& g);
// The computer's answer to the offer of currentSquare: one draw, a second only while the
// answer is still no.
bool computerBuysProperty(Game& g);

}  // namespace estatium
