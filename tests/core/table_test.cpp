// SPDX-License-Identifier: MIT
// The tables of the game: indices 0 to N reach their own items, and any other index is a
// fault refused before it reaches memory.
#include <climits>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "core/table.h"

namespace estatium {
namespace {

TEST(Table, EveryIndexFromZeroToNHoldsItsOwnItem) {
  Table<int, 5> t;
  for (int i = 0; i <= 5; ++i) t[i] = 10 + i;
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(std::as_const(t)[i], 10 + i) << i;
}

TEST(Table, AnIndexOutsideZeroToNIsRefused) {
  Table<int, 5> t;
  for (const int index : {-1, 6, INT_MIN, INT_MAX}) {
    EXPECT_THROW(t[index], std::out_of_range) << index;
    EXPECT_THROW(std::as_const(t)[index], std::out_of_range) << index;
  }
}

}  // namespace
}  // namespace estatium
