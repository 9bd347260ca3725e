// PLACEHOLDER: replaced by the real routines.
#include "squares/cards.h"

#include <stdexcept>

namespace estatium {

void drawCard(Game&) { throw std::logic_error("drawCard is not built yet"); }

}  // namespace estatium
