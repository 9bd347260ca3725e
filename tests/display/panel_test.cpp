// SPDX-License-Identifier: MIT
// The panel beside the screen as a player sees it: golden panels (text and colours) of a
// hand-built board at the side and below, in colour and in monochrome; the log scrolled
// back and wrapped; no room, no cells; and drawing it leaves the game record as it was.
//
// Golden panels live in tests/display/golden/ (panel_*.txt); ESTATIUM_UPDATE_GOLDEN=1 writes
// them anew.
#include "display/panel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/display/golden_screen.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::TestGame;

const std::filesystem::path kGoldenDir = testing::goldenDirBeside(__FILE__);

// A board in play: owners, a whole group with houses and a hotel, a mortgage, tokens
// together and apart, one in jail with a card, a player in debt; and a short log.
void buildBoard(TestGame& t) {
  t.give(1, 1);
  t.give(1, 3);
  t.g.square[1].buildings = 3;
  t.g.square[3].buildings = 5;
  t.give(2, 5);
  t.g.square[5].squareCode = SquareCode::mortgaged(2);
  t.give(2, 12);
  t.give(3, 39);
  t.place(1, 24);
  t.place(2, 24);
  t.place(3, 10);
  t.g.player[3].inJail = true;
  t.g.player[3].jailFreeCards = 1;
  t.g.player[2].cash = -120;
  t.g.currentPlayer = 2;
  MessageLog& log = t.con.log();
  log.start();
  log.note("A NEW GAME BEGINS");
  log.enterTurn(t.g.player[1].playerName);
  log.note("THROWS 6 AND 2");
  log.note("LANDS ON ILLINOIS AVENUE");
  log.closeTurn();
  log.enterTurn(t.g.player[2].playerName);
  log.note("THROWS 1 AND 3");
  log.note("LANDS ON ILLINOIS AVENUE");
  log.note("BOB PAID $20 RENT TO ALICE AND HAS NOTHING LEFT OF HIS");
  // Turns enough to fill the log's rows and scroll it.
  for (int turn = 3; turn <= 8; ++turn) {
    log.closeTurn();
    log.enterTurn(t.g.player[turn % 3 + 1].playerName);
    log.note("THROWS " + std::to_string(turn % 6 + 1) + " AND 1");
    log.note("OK");
  }
}

std::string panelRegion(const CellGrid& grid, const std::string& title) {
  HeadlessBackend view;
  std::string out = title + "\n-- text, " + std::to_string(grid.rows) + " rows of " + std::to_string(grid.cols) + "\n";
  std::string colours;
  for (int r = 1; r <= grid.rows; ++r) {
    std::string text, fg, bg;
    for (int c = 1; c <= grid.cols; ++c) {
      const Cell& cell = grid.at(r, c);
      text += utf8(cell.ch);
      fg += "0123456789ABCDEF"[cell.fg & 15];
      bg += "0123456789ABCDEF"[cell.bg & 15];
    }
    out += text + "\n";
    colours += fg + "|" + bg + "\n";
  }
  return out + "-- colours, foreground|background: " + testing::kColourLegend + "\n" + colours;
}

struct GoldenCase {
  const char* name;
  const char* colorAnswer;
  PanelRoom room;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GoldenSidePanelTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenSidePanelTest, MatchesItsGoldenPanel) {
  const GoldenCase& c = GetParam();
  TestGame t({"ALICE", "BOB", "PC"}, c.colorAnswer);
  buildBoard(t);
  const GameState before = t.g;
  const CellGrid grid = drawPanel(summarizeBoard(t.g), t.con.log(), c.room);
  EXPECT_EQ(static_cast<const GameState&>(t.g), before);
  ASSERT_EQ(grid.rows, c.room.rows);
  ASSERT_EQ(grid.cols, c.room.cols);
  testing::expectGolden(kGoldenDir, c.name, panelRegion(grid, c.name));
}

INSTANTIATE_TEST_SUITE_P(Rooms, GoldenSidePanelTest,
                         ::testing::Values(
                             // A terminal of 120 x 40: 40 columns right of the screen, two rows a square.
                             GoldenCase{"panel_side_120x40", "Y", {PanelRoom::Place::side, 40, 40, 0}},
                             GoldenCase{"panel_side_120x40_mono", "N", {PanelRoom::Place::side, 40, 40, 0}},
                             // 25 rows only: one row a square, the log under the ring.
                             GoldenCase{"panel_side_25_rows", "Y", {PanelRoom::Place::side, 25, 36, 0}},
                             // A terminal of 80 x 40: 15 rows under the screen, the log right of the ring.
                             GoldenCase{"panel_below_80x40", "Y", {PanelRoom::Place::below, 15, 80, 0}},
                             // Tall room below (a phone held upright): two rows a square.
                             GoldenCase{"panel_below_tall", "Y", {PanelRoom::Place::below, 30, 80, 0}},
                             // Scrolled back two rows: the newest are out of sight and the title says so.
                             GoldenCase{"panel_side_scrolled", "Y", {PanelRoom::Place::side, 40, 40, 2}}),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

TEST(Panel, NoRoomNoCells) {
  TestGame t({"ALICE", "PC"});
  const BoardSummary b = summarizeBoard(t.g);
  EXPECT_EQ(drawPanel(b, t.con.log(), PanelRoom{}).cells.size(), 0u);
  EXPECT_EQ(drawPanel(b, t.con.log(), {PanelRoom::Place::side, 0, 40, 0}).cells.size(), 0u);
  // A room too small for the ring still gets its cells, the log alone, and nothing outside.
  const CellGrid narrow = drawPanel(b, t.con.log(), {PanelRoom::Place::side, 25, 20, 0});
  EXPECT_EQ(narrow.rows, 25);
  EXPECT_EQ(narrow.cols, 20);
}

// The log's rows: the newest last, a long text wrapped at a blank under its text, the
// lead only on its first row; scrolled back, the newest rows left out; never more than asked.
TEST(Panel, LogRowsWrapAndScroll) {
  MessageLog log;
  log.start();
  log.enterTurn("ALICE");
  log.note("FIRST");
  log.note("A LONGER LINE THAT WRAPS HERE");
  log.note("LAST");
  const std::vector<PanelLogRow> rows = panelLogRows(log, 20, 10, 0);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (PanelLogRow{"   1 ALICE ", "FIRST"}));
  EXPECT_EQ(rows[1], (PanelLogRow{"   1 ALICE ", "A LONGER LINE THAT"}));
  EXPECT_EQ(rows[2], (PanelLogRow{"           ", "WRAPS HERE"}));
  EXPECT_EQ(rows[3], (PanelLogRow{"   1 ALICE ", "LAST"}));
  const std::vector<PanelLogRow> back = panelLogRows(log, 20, 2, 1);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].text, "A LONGER LINE THAT");
  EXPECT_EQ(back[1].text, "WRAPS HERE");
  // Scrolled back past the first line: the first page.
  const std::vector<PanelLogRow> first = panelLogRows(log, 20, 2, 50);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].text, "FIRST");
  EXPECT_EQ(first[1].text, "A LONGER LINE THAT");
}

}  // namespace
}  // namespace estatium
