// PLACEHOLDER: replaced by the real routines.
#include "squares/taxes.h"

#include <stdexcept>

namespace estatium {

void payIncomeTax(Game&) { throw std::logic_error("payIncomeTax is not built yet"); }
void freeParking(Game&) { throw std::logic_error("freeParking is not built yet"); }
void payLuxuryTax(Game&) { throw std::logic_error("payLuxuryTax is not built yet"); }
void goToJail(Game&) { throw std::logic_error("goToJail is not built yet"); }
void showNewCash(Game&) { throw std::logic_error("showNewCash is not built yet"); }

}  // namespace estatium
