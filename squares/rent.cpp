// PLACEHOLDER: replaced by the real routines.
#include "squares/rent.h"

#include <stdexcept>

namespace estatium {

void chargeRent(Game&) { throw std::logic_error("chargeRent is not built yet"); }
void chargeUtility(Game&) { throw std::logic_error("chargeUtility is not built yet"); }

}  // namespace estatium
