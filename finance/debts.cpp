// PLACEHOLDER: replaced by the real routines.
#include "finance/debts.h"

#include <stdexcept>

namespace estatium {

void raiseCash(Game&) { throw std::logic_error("raiseCash is not built yet"); }

}  // namespace estatium
