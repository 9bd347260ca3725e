// PLACEHOLDER: replaced by the real routines.
#include "display/holdings.h"

#include <stdexcept>

namespace estatium {

void showHoldings(Game&) { throw std::logic_error("showHoldings is not built yet"); }

}  // namespace estatium
