// PLACEHOLDER: replaced by the real routines.
#include "display/square_card.h"

#include <stdexcept>

namespace estatium {

void showSquare(Game&) { throw std::logic_error("showSquare is not built yet"); }
void redrawSquare(Game&) { throw std::logic_error("redrawSquare is not built yet"); }

}  // namespace estatium
