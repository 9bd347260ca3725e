// The token's walk, the $200 at GO, and the landing action chosen by the square's code.
#pragma once

#include "core/game.h"

namespace estatium {

void moveToken(Game& g);
void landingDispatch(Game& g);

}  // namespace estatium
