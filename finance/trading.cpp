// PLACEHOLDER: replaced by the real routines.
#include "finance/trading.h"

#include <stdexcept>

namespace estatium {

void tradeProperties(Game&) { throw std::logic_error("tradeProperties is not built yet"); }

}  // namespace estatium
