// PLACEHOLDER: replaced by the real routines.
#include "display/pictures.h"

#include <stdexcept>

namespace estatium {

void loadPictureTables(GameState&) {}

}  // namespace estatium
