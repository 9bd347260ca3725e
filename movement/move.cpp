// PLACEHOLDER: replaced by the real routines.
#include "movement/move.h"

#include <stdexcept>

namespace estatium {

void moveToken(Game&) { throw std::logic_error("moveToken is not built yet"); }
void landingDispatch(Game&) { throw std::logic_error("landingDispatch is not built yet"); }

}  // namespace estatium
