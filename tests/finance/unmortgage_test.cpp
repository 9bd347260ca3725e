// SPDX-License-Identifier: MIT
// F6: buying a mortgage back at 110 per cent.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "finance/unmortgage.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::TestGame;

// Player AL (1) holds MEDITERANEAN AVENUE (1), BALTIC AVENUE (3) and ELECTRIC COMPANY (12),
// numbered 1, 2 and 3 in his holdings panel. Every screen handed to the back end is kept,
// since the messages are cleared again before the command ends.
class Unmortgage : public ::testing::Test {
 protected:
  void SetUp() override {
    t.give(1, 1);
    t.give(1, 3);
    t.give(1, 12);
    t.backend.onPresent = [this](const Screen& s) { screens.push_back(s); };
  }

  void mortgage(int sq) { t.g.square[sq].squareCode = 21; }

  // Types the answer to the question and runs the command.
  void buyBack(const std::string& typed) {
    t.backend.typeLine(typed);
    unmortgageProperty(t.g, t.g.currentPlayer);
  }

  // Whether some screen showed the text at column 1 of the row.
  bool shown(int row, const std::string& text) const {
    for (const Screen& s : screens) {
      std::string line;
      for (int c = 1; c <= 80; ++c) line += utf8(s.at(row, c).ch);
      if (line.compare(0, text.size(), text) == 0) return true;
    }
    return false;
  }

  std::vector<int> codes() const {
    std::vector<int> c;
    for (int sq = 1; sq <= 40; ++sq) c.push_back(t.g.square[sq].squareCode);
    return c;
  }

  void expectMessageAreaBlank() {
    for (int row = 17; row <= 23; ++row) EXPECT_EQ(t.text(row, 1, 38), std::string(38, ' ')) << row;
  }

  TestGame t{{"AL", "BO"}};
  std::vector<Screen> screens;
};

TEST_F(Unmortgage, AsksForTheLineNumberWithoutQuestionMark) {
  mortgage(1);
  buyBack("1");
  EXPECT_TRUE(shown(17, "FOR WHICH PROPERTY DO YOU WISH"));
  EXPECT_TRUE(shown(18, "TO BUY BACK THE MORTGAGE...1 "));
}

TEST_F(Unmortgage, CashEqualToThePriceBuysItBack) {
  mortgage(1);  // mortgage value 30: the price is 33
  t.g.player[1].cash = 33;

  buyBack("1");

  EXPECT_EQ(t.g.player[1].cash, 0);
  EXPECT_EQ(t.g.square[1].squareCode, 11);  // BALTIC AVENUE kept its mark: the group is whole
  EXPECT_TRUE(shown(19, "MORTGAGE BOUGHT OUT FOR $  33"));
  // The panel is drawn again without the mortgage note, and the message area is empty.
  EXPECT_EQ(t.text(2, 66, 13), std::string(13, ' '));
  EXPECT_EQ(t.text(1, 40, 28), "AL   , you now have $      0");
  expectMessageAreaBlank();
}

TEST_F(Unmortgage, UtilityCosts82AndAHalfAndTheHalfDollarStays) {
  mortgage(12);
  t.g.player[1].cash = 100;

  buyBack("3");

  EXPECT_FLOAT_EQ(t.g.player[1].cash, 17.5f);
  EXPECT_EQ(t.g.square[12].squareCode, 1);
  EXPECT_TRUE(shown(19, "MORTGAGE BOUGHT OUT FOR $  83"));
  EXPECT_EQ(t.text(1, 40, 28), "AL   , you now have $     18");
}

TEST_F(Unmortgage, LastMortgageOfAGroupMarksTheWholeGroupAgain) {
  // AL holds both blue streets; BALTIC AVENUE is mortgaged, so neither is marked.
  t.g.square[1].squareCode = 1;
  mortgage(3);

  buyBack("2");

  EXPECT_EQ(t.g.square[1].squareCode, 11);
  EXPECT_EQ(t.g.square[3].squareCode, 11);
  EXPECT_FLOAT_EQ(t.g.player[1].cash, 1500 - 33);
}

TEST_F(Unmortgage, FractionalNumberRoundsToTheNearestLine) {
  mortgage(3);
  buyBack("1.5");  // line 2
  EXPECT_EQ(t.g.square[3].squareCode, 11);
}

struct Refusal {
  const char* typed;
  const char* message;
};

class UnmortgageRefusal : public Unmortgage, public ::testing::WithParamInterface<Refusal> {};

// Nothing changes, the message stands at row 19 for the pause, then the area is cleared.
TEST_P(UnmortgageRefusal, RefusesAndChangesNothing) {
  mortgage(1);
  t.g.player[1].cash = 32;  // one dollar short for line 1
  const std::vector<int> before = codes();
  const double start = t.backend.now();

  buyBack(GetParam().typed);

  EXPECT_TRUE(shown(19, GetParam().message));
  EXPECT_EQ(t.g.player[1].cash, 32);
  EXPECT_EQ(codes(), before);
  EXPECT_DOUBLE_EQ(t.backend.now() - start, 3 * 1800 * kPauseStepSeconds);
  expectMessageAreaBlank();
}

INSTANTIATE_TEST_SUITE_P(
    Typed, UnmortgageRefusal,
    ::testing::Values(Refusal{"1", "YOU DON'T HAVE  THE  MONEY!!!"},
                      Refusal{"2", "CAN'T BUY BACK HERE!!!"},  // not mortgaged
                      Refusal{"0", "CAN'T BUY BACK HERE!!!"}, Refusal{"", "CAN'T BUY BACK HERE!!!"},
                      Refusal{"BALTIC", "CAN'T BUY BACK HERE!!!"}, Refusal{"0.4", "CAN'T BUY BACK HERE!!!"},
                      Refusal{"-2", "CAN'T BUY BACK HERE!!!"}, Refusal{"-9999999999", "CAN'T BUY BACK HERE!!!"},
                      Refusal{"4", "YOU DON'T EVEN OWN IT..."},  // one above deedCount
                      Refusal{"3.2", "YOU DON'T EVEN OWN IT..."},
                      Refusal{"1E30", "YOU DON'T HAVE  THE  MONEY!!!"},  // the number at the start is 1
                      Refusal{"99999999999", "YOU DON'T EVEN OWN IT..."}));

TEST_F(Unmortgage, WholeGroupStreetIsNotMortgaged) {
  ASSERT_EQ(t.g.square[1].squareCode, 11);  // both blue streets, unmortgaged
  buyBack("1");
  EXPECT_TRUE(shown(19, "CAN'T BUY BACK HERE!!!"));
  EXPECT_EQ(t.g.square[1].squareCode, 11);
}

TEST_F(Unmortgage, AnotherPlayersMortgageCannotBeBoughtBack) {
  // Player 2 is current and has no properties: line 1 is not his.
  mortgage(1);
  t.g.currentPlayer = 2;
  buyBack("1");
  EXPECT_TRUE(shown(19, "YOU DON'T EVEN OWN IT..."));
  EXPECT_EQ(t.g.square[1].squareCode, 21);
  EXPECT_EQ(t.g.player[2].cash, 1500);
}

}  // namespace
}  // namespace estatium
