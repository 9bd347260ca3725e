// PLACEHOLDER: replaced by the real routines.
#include "core/end_game.h"

#include <stdexcept>

namespace estatium {

void endGame(Game&) { throw std::logic_error("endGame is not built yet"); }
float netWorthAtEnd(const GameState&, float) { throw std::logic_error("netWorthAtEnd is not built yet"); }

}  // namespace estatium
