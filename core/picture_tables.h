// SPDX-License-Identifier: MIT
// The eleven square pictures drawn on the cards of the squares that are not streets.
#pragma once

#include "core/tables.h"

namespace estatium {

// Fills pictureNumber and the picture table.
void loadPictureTables(Tables& t);

}  // namespace estatium
