// SPDX-License-Identifier: MIT
// Chance and Community Chest: the cards as drawn and shown, their amounts and the effects
// that do not move the token.
#include <string>

#include "tests/squares/card_fixture.h"

namespace estatium {
namespace {

using testing::CardFixture;

// One row of the deck table: the draw that picks the card, the three lines expected on the screen
// and the money booked by the time the card is shown.
struct Card {
  bool chance;
  int number;
  // A "." is shown like other text: with length 1 it has 16 blocks on its left and 17 on its
  // right.
  const char* line1;
  const char* line2;
  const char* line3;
  // Signed change of the drawer's cash during the card's pause. 0 means row 22 is still blank
  // then, even if the card moves money later, as "PAY EACH PLAYER $50" does.
  int amount;
};

// Both decks number their cards from 1 to 16, so the deck's name is needed to keep the test names
// unique.
std::string cardName(const ::testing::TestParamInfo<Card>& info) {
  return std::string(info.param.chance ? "Chance" : "Chest") + std::to_string(info.param.number);
}

class EveryCard : public CardFixture, public ::testing::WithParamInterface<Card> {};

// The card on rows 17 to 21, 34 blocks wide, its lines centred on rows 18 to 20 (an odd
// blank over goes to the right); the amount booked, with the new cash on row 22.
TEST_P(EveryCard, IsShownAndItsAmountBooked) {
  const Card& card = GetParam();
  t.g.freeParkingPot = 500;
  // Many cards go on to a question no key is scripted for, so the landing may stop early. From 22,
  // Chance card 13 leads to 19; from 7 it would reach Income Tax, and from 36 a Community Chest
  // square that needs a second draw.
  drawUntilWait(1, card.chance ? 22 : 17, card.number);

  const Screen& s = cardScreen();
  EXPECT_EQ(rowText(s, 17, 1, 34), blocks(34));
  EXPECT_EQ(rowText(s, 21, 1, 34), blocks(34));
  const char* lines[3] = {card.line1, card.line2, card.line3};
  for (int i = 0; i < 3; ++i) {
    const int length = static_cast<int>(std::string(lines[i]).size());
    // "PAY $50" has 7 characters: (34 - 7) / 2 gives 13 blocks on the left, which leaves 14 for
    // the right.
    const int left = (34 - length) / 2;
    EXPECT_EQ(rowText(s, 18 + i, 1, 34), blocks(left) + lines[i] + blocks(34 - left - length)) << "line " << i + 1;
  }

  // The cash text takes 21 columns, so 17 blanks complete the 38 compared.
  if (card.amount != 0) {
    EXPECT_EQ(rowText(s, 22, 1, 38), youNowHave(1500 + card.amount) + std::string(17, ' '));
  } else {
    EXPECT_EQ(rowText(s, 22, 1, 38), std::string(38, ' '));
  }
  // Payments to the bank go into the pot and receipts leave it alone: -50 makes it 550, +20 keeps
  // it at 500.
  EXPECT_EQ(t.g.freeParkingPot, 500 + (card.amount < 0 ? -card.amount : 0));
}

// Lines must match the screen letter for letter. The two cards to GO carry their $200 here because
// it is booked before the pause, while Chance 3 and 7 have 0 since any GO money comes with the
// move.
INSTANTIATE_TEST_SUITE_P(
    Decks, EveryCard,
    ::testing::Values(
        Card{false, 1, "DOCTOR'S FEE", "PAY $50", ".", -50},
        Card{false, 2, "GRAND OPERA OPENING", "COLLECT $50", "FROM EVERY PLAYER", 0},
        Card{false, 3, "INCOME TAX REFUND", "COLLECT $20", ".", 20},
        Card{false, 4, "PAY SCHOOL TAX", "OF $150", ".", -150},
        Card{false, 5, "YOU ARE ASSESSED", "FOR STREET REPAIRS", "$40 PER HOUSE $115 PER HOTEL", 0},
        Card{false, 6, "RECEIVE FOR SERVICES", "$25", ".", 25},
        Card{false, 7, "LIFE INSURANCE MATURES", "COLLECT $100", ".", 100},
        Card{false, 8, "BANK ERROR", "IN YOUR FAVOR", "COLLECT $200", 200},
        Card{false, 9, "YOU HAVE WON 2ND PRIZE", "IN A BEAUTY CONTEST", "COLLECT $10", 10},
        Card{false, 10, "GET OUT", "OF JAIL FREE", ".", 0},
        Card{false, 11, "GO TO JAIL", "GO DIRECTY TO JAIL", "DO NOT PASS GO", 0},
        Card{false, 12, "PAY HOSPITAL", "$100", ".", -100}, Card{false, 13, "AVANCE TO GO", "(COLLECT $200)", ".", 200},
        Card{false, 14, "FROM SALE OF STOCK", "YOU GET $45", ".", 45},
        Card{false, 15, "XMAS FUND MATURES", "COLLECT $100", ".", 100},
        Card{false, 16, "YOU INHERIT", "$100", ".", 100},
        Card{true, 1, "AVANCE TO NEAREST UTILITY", "IF OWNED THROW DICE AND", "PAY OWNER 10 TIMES THE AMT THROWN", 0},
        Card{true, 2, "AVANCE TO BOARDWALK", ".", ".", 0},
        Card{true, 3, "ADVANCE TO ST. CHARLES", "PLACE", "IF YOU PASS GO COLLECT $200", 0},
        Card{true, 4, "BANK PAYS YOU", "DIVIDEND OF $50", ".", 50},
        Card{true, 5, "AVANCE TO THE NEAREST", "RAILROAD AND PAY OWNER", "TWICE THE RENTAL HE IS DUE", 0},
        Card{true, 6, "GET OUT OF JAIL", "FREE", ".", 0},
        Card{true, 7, "TAKE A RIDE ON THE", "READING", "IF YOU PASS GO COLLECT $200", 0},
        Card{true, 8, "YOUR BUILDING AND LOAN", "MATURES", "COLLECT $150", 150},
        Card{true, 9, "MAKE GENERAL REPAIRS ON ALL", "YOUR PROPERTY", "HOUSES $25 - HOTELS $100", 0},
        Card{true, 10, "ADVANCE TO ILLINOIS", "AVENUE", ".", 0},
        Card{true, 11, "YOU HAVE BEEN ELECTED CHAIRMAN", "OF THE BOARD", "PAY EACH PLAYER $50", 0},
        Card{true, 12, "PAY POOR TAX", "OF $15", ".", -15}, Card{true, 13, "GO BACK", "3 SPACES", ".", 0},
        Card{true, 14, "ADVANCE TO GO", "(COLLECT $200)", ".", 200},
        Card{true, 15, "GO DIRECTLY TO JAIL", "DO NOT PASS GO", "DO NOT COLLECT $200", 0},
        Card{true, 16, "ADVANCE TO THE NEAREST", "RAILROAD AND PAY OWNER", "TWICE THE RENTAL HE IS DUE", 0}),
    cardName);

TEST_F(CardFixture, TheHighestDrawBelowOneIsCard16) {
  standOn(1, 22);
  // The largest float below 1. Times 16 it is still just under 16, so int() gives 15 and the card
  // is 16; rounding up would ask for a card 17.
  t.backend.scriptRandom(0.99999994f);
  screens.clear();
  // The landing stops at the offer of B.& O. RAILROAD.
  EXPECT_THROW(landOnSquare(t.g, t.g.currentPlayer), ScriptExhausted);
  EXPECT_EQ(rowText(cardScreen(), 18, 7, 22), "ADVANCE TO THE NEAREST");
  // The token has already moved from 22 to the next railroad when the offer stops the landing.
  EXPECT_EQ(t.g.player[1].position, 25);
}

TEST_F(CardFixture, TheCardPausesForDelayFactorTimes1200Steps) {
  drawUntilWait(1, 17, 3);
  // The clock is read as a total, so the card's pause must be the only time that passes. Chest
  // card 3 suits this: it moves no token and asks nothing.
  EXPECT_DOUBLE_EQ(t.backend.now(), 3 * 1200 * kPauseStepSeconds);
}

// Colours are single hex digits, as rowColors returns them, and textCol counts from 1.
struct CardColors {
  const char* colorAnswer;
  bool chance;
  int number;
  int textCol, textLen;   // where line 1 stands on row 18
  char block, blockBack;  // colours of the blocks
  char text, textBack;    // colours of the lines
};

class CardColor : public CardFixture, public ::testing::WithParamInterface<CardColors> {
 protected:
  // The colour answer is needed while the game is being built, before SetUp. GetParam is static
  // and already set when googletest constructs the fixture.
  CardColor() : CardFixture(GetParam().colorAnswer) {}
};

TEST_P(CardColor, BlocksLinesAndCashLine) {
  const CardColors& c = GetParam();
  drawUntilWait(1, c.chance ? 7 : 2, c.number);
  const Screen& s = cardScreen();
  const auto rep = [](char ch, int n) { return std::string(static_cast<std::size_t>(n), ch); };

  EXPECT_EQ(rowColors(s, 17, 1, 34, false), rep(c.block, 34));
  EXPECT_EQ(rowColors(s, 17, 1, 34, true), rep(c.blockBack, 34));
  // For column 11 and length 13 this gives 10 blocks before the text and 11 after it, the same
  // split as centring in 34.
  const int before = c.textCol - 1;
  const int after = 34 - before - c.textLen;
  EXPECT_EQ(rowColors(s, 18, 1, 34, false), rep(c.block, before) + rep(c.text, c.textLen) + rep(c.block, after));
  EXPECT_EQ(rowColors(s, 18, 1, 34, true),
            rep(c.blockBack, before) + rep(c.textBack, c.textLen) + rep(c.blockBack, after));
  // The cash line is light grey on black in both modes.
  EXPECT_EQ(rowColors(s, 22, 1, 21, false), rep('7', 21));
  EXPECT_EQ(rowColors(s, 22, 1, 21, true), rep('0', 21));
}

// Both cards book an amount and stay on their square, so the cash line is there to check. The
// decks differ in colour only with the answer "Y".
INSTANTIATE_TEST_SUITE_P(Modes, CardColor,
                         ::testing::Values(
                             // "BANK PAYS YOU" (+50) and "INCOME TAX REFUND" (+20).
                             CardColors{"Y", true, 4, 11, 13, 'c', '0', '0', 'c'},
                             CardColors{"Y", false, 3, 9, 17, 'e', '0', '0', 'e'},
                             CardColors{"N", true, 4, 11, 13, '0', '7', '0', '7'},
                             CardColors{"N", false, 3, 9, 17, '0', '7', '0', '7'}));

TEST_F(CardFixture, ComputerSpeaksOfItsCashInTheFirstPerson) {
  // The name "PC" is what makes player 3 the computer here.
  t.g.player[3].playerName = "PC";
  standOn(3, 7);
  t.backend.scriptRandom(drawOf(8));  // YOUR BUILDING AND LOAN MATURES, +150
  screens.clear();
  landOnSquare(t.g, t.g.currentPlayer);
  // This wording is two characters shorter than "YOU NOW HAVE $", hence the two trailing blanks in
  // the 21 columns; the amount is 1500 + 150.
  EXPECT_EQ(rowText(cardScreen(), 22, 1, 21), "I NOW HAVE $   1650  ");
}

}  // namespace
}  // namespace estatium
