// PLACEHOLDER: replaced by the real routines.
#include "movement/dice.h"

#include <stdexcept>

namespace estatium {

void rollDice(Game&) { throw std::logic_error("rollDice is not built yet"); }
void throwDice(Game&) { throw std::logic_error("throwDice is not built yet"); }
void drawDieFace(Game&, float, int) { throw std::logic_error("drawDieFace is not built yet"); }

}  // namespace estatium
