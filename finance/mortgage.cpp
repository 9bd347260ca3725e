// PLACEHOLDER: replaced by the real routines.
#include "finance/mortgage.h"

#include <stdexcept>

namespace estatium {

void mortgageProperty(Game&) { throw std::logic_error("mortgageProperty is not built yet"); }

}  // namespace estatium
