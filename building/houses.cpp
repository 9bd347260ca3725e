// PLACEHOLDER: replaced by the real routines.
#include "building/houses.h"

#include <stdexcept>

namespace estatium {

void buyHouses(Game&) { throw std::logic_error("buyHouses is not built yet"); }

}  // namespace estatium
