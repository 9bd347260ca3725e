// PLACEHOLDER: replaced by the real routines.
#include "squares/card_tables.h"

#include <stdexcept>

namespace estatium {

void loadCardTables(GameState&) {}

}  // namespace estatium
