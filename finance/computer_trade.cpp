// PLACEHOLDER: replaced by the real routines.
#include "finance/computer_trade.h"

#include <stdexcept>

namespace estatium {

void proposeTrade(Game&) { throw std::logic_error("proposeTrade is not built yet"); }
void negotiateTrade(Game&) { throw std::logic_error("negotiateTrade is not built yet"); }

}  // namespace estatium
