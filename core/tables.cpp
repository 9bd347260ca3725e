// SPDX-License-Identifier: MIT
#include "core/tables.h"

#include "core/board_tables.h"
#include "core/card_tables.h"
#include "core/picture_tables.h"

namespace estatium {

namespace {

Tables buildTables(bool colour) {
  Tables t;
  loadColorMap(t, colour);
  loadCardTables(t);
  loadPictureTables(t);
  return t;
}

}  // namespace

const Tables& fixedTables(bool colour) {
  // Both sets are built on the first call, whichever colour is asked for. Being static, they last
  // until the program ends, so a game can keep the reference.
  static const Tables colourTables = buildTables(true);
  static const Tables monochromeTables = buildTables(false);
  return colour ? colourTables : monochromeTables;
}

}  // namespace estatium
