// SPDX-License-Identifier: MIT
// The views only read the game record: each one, called on a board where the panel and
// the card it shows are not the turn's, leaves every field of the record as it was and
// writes the view state alone.
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "display/holdings.h"
#include "display/layout.h"
#include "display/square_card.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::TestGame;

struct ViewCase {
  const char* name;
  std::function<void(Game&)> show;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ViewsReadTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewsReadTest, LeavesTheGameRecordAsItWas) {
  // AL's turn on GO; BOB in jail with a street of three houses, a mortgaged railroad, a
  // card and a debt.
  TestGame t({"AL", "BOB", "PC"});
  t.give(2, 37);
  t.give(2, 39);
  t.give(2, 5);
  t.g.square[39].buildings = 3;
  t.g.square[5].squareCode = SquareCode::mortgaged(2);
  t.place(2, 10);
  t.g.player[2].inJail = true;
  t.g.player[2].jailFreeCards = 1;
  t.g.player[2].cash = -75;
  t.g.view.lastShownSquare = 40;
  t.g.boardAtTurnStart = t.g;
  const GameState before = t.g;
  const std::optional<GameState> atTurnStart = t.g.boardAtTurnStart;

  GetParam().show(t.g);

  EXPECT_TRUE(static_cast<const GameState&>(t.g) == before);
  EXPECT_EQ(t.g.currentPlayer, 1);
  EXPECT_EQ(t.g.currentSquare, 40);
  EXPECT_TRUE(t.g.boardAtTurnStart == atTurnStart);
  EXPECT_FALSE(t.g.playsWithoutSaving);
}

// Every view of display/, each shown for someone or something other than the turn's.
const ViewCase kViews[] = {
    {"showHoldings", [](Game& g) { showHoldings(g, 2); }},
    {"showSquare", [](Game& g) { showSquare(g, 39); }},
    {"showSquareOfTheJail", [](Game& g) { showSquare(g, 10); }},
    {"redrawSquare", [](Game& g) { redrawSquare(g, 5); }},
    {"clearMessageArea", [](Game& g) { clearMessageArea(g); }},
    {"clearMessageRows", [](Game& g) { clearMessageRows(g, 18, 20, 20); }},
    {"blankRow", [](Game& g) { blankRow(g, 17); }},
    {"printAt", [](Game& g) { printAt(g, 17, 1, "OK"); }},
    {"printNewCash", [](Game& g) { printNewCash(g, 2); }},
};

INSTANTIATE_TEST_SUITE_P(Views, ViewsReadTest, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace estatium
