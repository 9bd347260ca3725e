// F4 (mortgage of one's own accord) and F6 (buying a mortgage back).
#pragma once

#include "core/game.h"

namespace estatium {

void mortgageProperty(Game& g);
void unmortgageProperty(Game& g);

}  // namespace estatium
