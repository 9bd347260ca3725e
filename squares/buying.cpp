// PLACEHOLDER: replaced by the real routines.
#include "squares/buying.h"

#include <stdexcept>

namespace estatium {

void offerProperty(Game&) { throw std::logic_error("offerProperty is not built yet"); }

}  // namespace estatium
