// SPDX-License-Identifier: MIT
// A square's code: the questions it answers, and the numbers the saved game holds for it.
#include <gtest/gtest.h>

#include "core/board_tables.h"
#include "core/square_code.h"

namespace estatium {
namespace {

// Every property code the saved game can hold, and the fixed codes around them.
TEST(SquareCodes, TheNumbersOfTheSavedGameAnswerAsTheyMean) {
  struct Case {
    int raw;
    int owner;
    bool mortgaged, wholeGroup, earnsRent;
    SquareKind kind;
  };
  const Case cases[] = {
      {0, 0, false, false, false, SquareKind::property},  // free
      {1, 1, false, false, true, SquareKind::property},        {5, 5, false, false, true, SquareKind::property},
      {6, 0, false, false, false, SquareKind::communityChest}, {7, 0, false, false, false, SquareKind::chance},
      {8, 0, false, false, false, SquareKind::incomeTax},      {10, 0, false, false, false, SquareKind::jail},
      {11, 1, false, true, true, SquareKind::property},        {15, 5, false, true, true, SquareKind::property},
      {16, 0, false, false, false, SquareKind::freeParking},   {17, 0, false, false, false, SquareKind::goToJail},
      {18, 0, false, false, false, SquareKind::luxuryTax},     {19, 0, false, false, false, SquareKind::go},
      {21, 1, true, false, false, SquareKind::property},       {25, 5, true, false, false, SquareKind::property},
  };
  for (const Case& c : cases) {
    const SquareCode code = SquareCode::fromRaw(c.raw);
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(code.raw(), c.raw);
    EXPECT_EQ(code.owner(), c.owner);
    EXPECT_EQ(code.isFree(), c.raw == 0);
    EXPECT_EQ(code.isMortgaged(), c.mortgaged);
    EXPECT_EQ(code.isWholeGroup(), c.wholeGroup);
    EXPECT_EQ(code.earnsRent(), c.earnsRent);
    EXPECT_EQ(code.kind(), c.kind);
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(code.ownedBy(p), p == c.owner) << "player " << p;
    EXPECT_FALSE(code.ownedBy(0));
  }
}

// The codes made for a player are the numbers the saved game writes: the file keeps its
// format.
TEST(SquareCodes, APlayersCodesAreTheNumbersOfTheSavedGame) {
  for (int p = 1; p <= 5; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(SquareCode::owned(p).raw(), p);
    EXPECT_EQ(SquareCode::wholeGroup(p).raw(), p + 10);
    EXPECT_EQ(SquareCode::mortgaged(p).raw(), p + 20);
    EXPECT_EQ(SquareCode::fromRaw(p + 20), SquareCode::mortgaged(p));
  }
  EXPECT_EQ(SquareCode().raw(), 0);
}

// The board gives every square that is not a property the kind its landing needs.
TEST(SquareCodes, TheBoardNamesTheKindOfEverySquare) {
  GameState g;
  g.colorAnswer = ColorAnswer::color;
  loadBoardTables(g);
  const std::pair<int, SquareKind> fixed[] = {
      {2, SquareKind::communityChest}, {4, SquareKind::incomeTax},       {7, SquareKind::chance},
      {10, SquareKind::jail},          {17, SquareKind::communityChest}, {20, SquareKind::freeParking},
      {22, SquareKind::chance},        {30, SquareKind::goToJail},       {33, SquareKind::communityChest},
      {36, SquareKind::chance},        {38, SquareKind::luxuryTax},      {40, SquareKind::go},
  };
  int others = 0;
  for (int sq = 1; sq <= 40; ++sq) {
    const SquareCode code = g.square[sq].squareCode;
    if (code.kind() == SquareKind::property) {
      EXPECT_TRUE(code.isFree()) << "square " << sq;
      EXPECT_GT(g.square[sq].squarePrice, 0) << "square " << sq;
      continue;
    }
    ++others;
    bool listed = false;
    for (const auto& [at, kind] : fixed) listed = listed || (at == sq && kind == code.kind());
    EXPECT_TRUE(listed) << "square " << sq;
  }
  EXPECT_EQ(others, static_cast<int>(std::size(fixed)));
}

}  // namespace
}  // namespace estatium
