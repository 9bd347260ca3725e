// PLACEHOLDER: replaced by the real routines.
#include "building/computer_builds.h"

#include <stdexcept>

namespace estatium {

void computerBuilds(Game&) { throw std::logic_error("computerBuilds is not built yet"); }

}  // namespace estatium
