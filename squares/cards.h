// Chance and Community Chest.
#pragma once

#include "core/game.h"

namespace estatium {

void drawCard(Game& g);

}  // namespace estatium
