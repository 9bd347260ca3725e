// SPDX-License-Identifier: MIT
// The board at a glance made from hand-built boards: owners, buildings, mortgages, whole
// groups, tokens and players, one who left the game included.
#include "display/board_summary.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::TestGame;

// Builds boards by hand, passes each to summarizeBoard and compares the result with expected rows.
// A SummaryCase carries the player names for a TestGame, a function that edits that game, and the
// squares, players and current player the summary must then show. One parameterized body runs the
// cases: build, copy the state, summarize, compare. Only the squares a case lists are checked, but
// its player rows must match the summary's in number. A separate test covers street groups,
// colours and square names, which the rows do not hold.
struct SquareExpect {
  int sq;
  SquareType type;
  int owner;
  int houses;
  bool hotel;
  bool mortgaged;
  bool wholeGroup;
  std::vector<int> tokens;
};

// One row per slot in slot order: the row at index 0 is checked against player 1.
struct PlayerExpect {
  std::string name;  // empty for a player who left
  Money cash;
  int deeds;
  int jailCards;
  bool inJail;
  bool left;
};

// The cases fill this by position, so a reordered or inserted member must be matched in every case
// below. The name also becomes part of the test's name, where GoogleTest wants letters, digits and
// underscores, with no two cases alike.
struct SummaryCase {
  const char* name;
  std::vector<std::string> players;
  std::function<void(TestGame&)> build;
  std::vector<SquareExpect> squares;
  std::vector<PlayerExpect> expectedPlayers;
  int current;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SummaryCase. A failure then prints the case's name instead of a dump of its bytes.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class BoardSummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(BoardSummaryTest, ShowsEachSquareAndPlayerAsTheRecordHasThem) {
  const SummaryCase& c = GetParam();
  TestGame t(c.players);
  c.build(t);
  // Copied after build has made its edits and before the summary is made, so a difference can come
  // only from summarizeBoard.
  const GameState before = t.g;
  const BoardSummary b = summarizeBoard(t.g);
  EXPECT_EQ(static_cast<const GameState&>(t.g), before) << "the summary only reads";
  // Squares left out of a case are not compared, so a case lists those its edits touch and any
  // neighbour that must stay unaffected.
  for (const SquareExpect& e : c.squares) {
    SCOPED_TRACE("square " + std::to_string(e.sq));
    const SquareSummary& s = b.square(e.sq);
    EXPECT_EQ(s.type, e.type);
    EXPECT_EQ(s.owner, e.owner);
    EXPECT_EQ(s.houses, e.houses);
    EXPECT_EQ(s.hotel, e.hotel);
    EXPECT_EQ(s.mortgaged, e.mortgaged);
    EXPECT_EQ(s.wholeGroup, e.wholeGroup);
    EXPECT_EQ(s.tokens, e.tokens);
  }
  // An assertion that stops the test, because the loop below indexes expectedPlayers by the
  // summary's size and would read past its end if the summary had more rows.
  ASSERT_EQ(b.players.size(), c.expectedPlayers.size());
  for (std::size_t i = 0; i < b.players.size(); ++i) {
    SCOPED_TRACE("player " + std::to_string(i + 1));
    const PlayerSummary& p = b.players[i];
    const PlayerExpect& e = c.expectedPlayers[i];
    EXPECT_EQ(p.name, e.name);
    EXPECT_EQ(p.cash, e.cash);
    EXPECT_EQ(p.deeds, e.deeds);
    EXPECT_EQ(p.jailCards, e.jailCards);
    EXPECT_EQ(p.inJail, e.inJail);
    EXPECT_EQ(p.left, e.left);
  }
  EXPECT_EQ(b.currentPlayer, c.current);
}

INSTANTIATE_TEST_SUITE_P(
    HandBuiltBoards, BoardSummaryTest,
    ::testing::
        Values(SummaryCase{"new_game",
                           {"ALICE", "PC"},
                           [](TestGame&) {},
                           {{40, SquareType::go, 0, 0, false, false, false, {1, 2}},
                            {1, SquareType::street, 0, 0, false, false, false, {}},
                            {5, SquareType::railroad, 0, 0, false, false, false, {}},
                            {12, SquareType::utility, 0, 0, false, false, false, {}},
                            {2, SquareType::communityChest, 0, 0, false, false, false, {}},
                            {7, SquareType::chance, 0, 0, false, false, false, {}},
                            {4, SquareType::incomeTax, 0, 0, false, false, false, {}},
                            {38, SquareType::luxuryTax, 0, 0, false, false, false, {}},
                            {10, SquareType::jail, 0, 0, false, false, false, {}},
                            {20, SquareType::freeParking, 0, 0, false, false, false, {}},
                            {30, SquareType::goToJail, 0, 0, false, false, false, {}}},
                           {{"ALICE", 1500, 0, 0, false, false}, {"PC", 1500, 0, 0, false, false}},
                           1},
               SummaryCase{"owners_buildings_and_a_mortgage",
                           {"ALICE", "BOB", "PC"},
                           [](TestGame& t) {
                             t.give(1, 1);
                             t.give(1, 3);  // the whole brown group
                             // Up to four buildings show as houses, so 4 gives houses 4 and no
                             // hotel.
                             t.g.square[1].buildings = 4;
                             // The fifth building is the hotel: 5 gives hotel true and houses 0,
                             // not 5.
                             t.g.square[3].buildings = 5;
                             t.give(2, 5);
                             // Replaces the code that give left. The mortgage keeps its owner, so
                             // the square still shows player 2 and BOB still counts 1 deed.
                             t.g.square[5].squareCode = SquareCode::mortgaged(2);
                             t.give(3, 37);  // one of two: not the whole group
                             t.g.player[2].jailFreeCards = 2;
                             // A debt is shown as it stands: the row expects -40, not 0.
                             t.g.player[3].cash = -40;
                             t.g.currentPlayer = 3;
                           },
                           {{1, SquareType::street, 1, 4, false, false, true, {}},
                            {3, SquareType::street, 1, 0, true, false, true, {}},
                            {5, SquareType::railroad, 2, 0, false, true, false, {}},
                            {37, SquareType::street, 3, 0, false, false, false, {}},
                            {39, SquareType::street, 0, 0, false, false, false, {}}},
                           {{"ALICE", 1500, 2, 0, false, false},
                            {"BOB", 1500, 1, 2, false, false},
                            {"PC", -40, 1, 0, false, false}},
                           3},
               SummaryCase{"tokens_apart_and_one_in_jail",
                           {"ALICE", "BOB", "CAROL", "PC"},
                           [](TestGame& t) {
                             t.place(1, 24);
                             // Two tokens share square 24, and the vectors compare in order, so
                             // the summary must list them as 1, 2.
                             t.place(2, 24);
                             t.place(3, 10);
                             // Set apart from the position: the token's place comes from place,
                             // the row's inJail from this flag.
                             t.g.player[3].inJail = true;
                             t.place(4, 39);
                             t.g.currentPlayer = 2;
                           },
                           {{24, SquareType::street, 0, 0, false, false, false, {1, 2}},
                            {10, SquareType::jail, 0, 0, false, false, false, {3}},
                            {39, SquareType::street, 0, 0, false, false, false, {4}},
                            {40, SquareType::go, 0, 0, false, false, false, {}}},
                           {{"ALICE", 1500, 0, 0, false, false},
                            {"BOB", 1500, 0, 0, false, false},
                            {"CAROL", 1500, 0, 0, true, false},
                            {"PC", 1500, 0, 0, false, false}},
                           2},
               // A bankrupt player's slot is closed up: the rest move down one and his name is
               // gone; the summary says one player left.
               SummaryCase{
                   "a_player_who_left",
                   {"ALICE", "BOB", "PC"},
                   [](TestGame& t) {
                     // The copy must come before slot 3 is reset below, or slot 2 would receive an
                     // empty player. BOB is overwritten and PC becomes player 2.
                     t.g.player[2] = t.g.player[3];
                     t.g.player[2].cash = 900;
                     t.g.player[3] = Player{};
                     // The emptied slot holds a single space, yet its row expects an empty name.
                     t.g.player[3].playerName = " ";
                     t.g.player[3].cash = 0;
                     t.g.player[3].position = 0;
                     // Both slots are wiped from every square first. Otherwise slot 3's starting
                     // token would remain on square 40, where only 1 and 2 are expected.
                     for (int sq = 1; sq <= 40; ++sq) {
                       t.g.occupant[2][sq] = 0;
                       t.g.occupant[3][sq] = 0;
                     }
                     t.g.occupant[2][40] = 2;
                     // The game began with three names and now counts two, yet three rows are
                     // expected, the last with left true.
                     t.g.playerCount = 2;
                     // Given after the move, so the deed belongs to PC in slot 2: owner 2 on
                     // square 39 and 1 deed in the second row.
                     t.give(2, 39);
                   },
                   {{39, SquareType::street, 2, 0, false, false, false, {}},
                    {40, SquareType::go, 0, 0, false, false, false, {1, 2}}},
                   {{"ALICE", 1500, 0, 0, false, false}, {"PC", 900, 1, 0, false, false}, {"", 0, 0, 0, false, true}},
                   1},
               // A code naming a slot beyond the players (a board half through a bankruptcy)
               // shows no owner rather than one who is not there.
               SummaryCase{"an_owner_beyond_the_players",
                           {"ALICE", "PC"},
                           [](TestGame& t) { t.g.square[6].squareCode = SquareCode::owned(4); },
                           {{6, SquareType::street, 0, 0, false, false, false, {}}},
                           {{"ALICE", 1500, 0, 0, false, false}, {"PC", 1500, 0, 0, false, false}},
                           1}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

TEST(BoardSummary, AStreetsGroupIsItsLowestSquareAndItsColourTheGames) {
  TestGame colour({"ALICE", "PC"}, "Y");
  const BoardSummary b = summarizeBoard(colour.g);
  EXPECT_EQ(b.square(6).group, 6);
  EXPECT_EQ(b.square(8).group, 6);
  EXPECT_EQ(b.square(9).group, 6);
  EXPECT_EQ(b.square(39).group, 37);
  EXPECT_EQ(b.square(5).group, 0);  // a railroad is in no colour group
  EXPECT_EQ(b.square(39).color, colour.g.square[39].squareColor);
  // The comparison above would also hold if both colours were 0, so this makes sure there is a
  // colour to show.
  EXPECT_NE(b.square(39).color, 0);
  EXPECT_TRUE(b.colour);
  EXPECT_EQ(b.square(40).name, "GO");
  EXPECT_EQ(b.square(39).name, colour.g.square[39].squareName);

  // The same board answered "N": square 39's colour drops to 0 while its group stays 37, so
  // grouping does not depend on colour.
  TestGame mono({"ALICE", "PC"}, "N");
  const BoardSummary m = summarizeBoard(mono.g);
  EXPECT_FALSE(m.colour);
  EXPECT_EQ(m.square(39).color, 0);
  EXPECT_EQ(m.square(39).group, 37);
}

}  // namespace
}  // namespace estatium
