// PLACEHOLDER: replaced by the real routines.
#include "finance/mortgage.h"

#include <stdexcept>

namespace estatium {

void unmortgageProperty(Game&) { throw std::logic_error("unmortgageProperty is not built yet"); }

}  // namespace estatium
