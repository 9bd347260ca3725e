// SPDX-License-Identifier: MIT
// The offer of a free property to the player who landed on it.
#pragma once

#include "core/game.h"

namespace estatium {

// Square sq, free, is offered to player p, who landed on it.
void offerProperty(Game& g, int p, int sq);
// The computer p's answer to the offer: one draw, a second only while the answer is still
// no.
bool computerBuysProperty(Game& g, int p);

}  // namespace estatium
