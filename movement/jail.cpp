// PLACEHOLDER: replaced by the real routines.
#include "movement/jail.h"

#include <stdexcept>

namespace estatium {

void offerJailCard(Game&) { throw std::logic_error("offerJailCard is not built yet"); }
void offerJailFine(Game&) { throw std::logic_error("offerJailFine is not built yet"); }
bool jailThrow(Game&) { throw std::logic_error("jailThrow is not built yet"); }
std::string computerLeavesJail(Game&) { throw std::logic_error("computerLeavesJail is not built yet"); }

}  // namespace estatium
