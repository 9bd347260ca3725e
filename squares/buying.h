// The offer of a free property to the player who landed on it.
#pragma once

#include "core/game.h"

namespace estatium {

void offerProperty(Game& g);

}  // namespace estatium
