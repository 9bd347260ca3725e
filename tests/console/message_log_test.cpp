// SPDX-License-Identifier: MIT
// The log of the message area as the console's prints feed it: prints that carry on make
// one line, blanks and drawing characters are no line, the holdings panel's columns are
// not the message area's, a typed answer is logged as it stands, and a line printed again
// at its place before anyone saw the screen is logged once.
#include "console/message_log.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "platform/headless/headless_backend.h"

namespace estatium {
namespace {

// One scripted run of prints and the lines the log must then hold, oldest first. The name becomes
// part of the test's name, so it must be unique and made of letters, digits and underscores.
struct LogCase {
  const char* name;
  std::function<void(Console&, HeadlessBackend&)> run;
  std::vector<std::string> expected;
};

// Names the case in failure output; without it the test library would fall back to dumping the
// struct's bytes.
void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class MessageLogTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(MessageLogTest, HoldsWhatTheMessageAreaShowed) {
  HeadlessBackend backend;
  Console con(backend);
  con.log().start();
  // The name comes padded to five characters, as the game prints it, yet the lines must carry it
  // without the trailing blanks.
  con.log().enterTurn("AL   ");
  GetParam().run(con, backend);
  std::vector<std::string> texts;
  for (const LogLine& l : con.log().lines()) {
    // No case closes the turn, so every line belongs to turn 1.
    EXPECT_EQ(l.turn, 1);
    EXPECT_EQ(l.player, "AL");
    texts.push_back(l.text);
  }
  EXPECT_EQ(texts, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Prints, MessageLogTest,
    ::testing::Values(LogCase{"pieces_of_one_line_join",
                              [](Console& con, HeadlessBackend&) {
                                con.locate(17, 1);
                                con.printText("AL   ", false);
                                con.printText(" PAID $", false);
                                // Four places for 28 give two blanks and the digits, hence "$  28"
                                // in the joined line.
                                con.printUsing("####", 28, false);
                                // This print ends the row, which completes the line; the three
                                // before it left the cursor where the next one carries on.
                                con.printText(" RENT");
                              },
                              {"AL    PAID $  28 RENT"}},
                      LogCase{"lines_at_other_places_stay_apart",
                              [](Console& con, HeadlessBackend&) {
                                con.locate(17, 1);
                                con.printText("FIRST");
                                con.printText("SECOND");  // the row below
                                // Back on the row of FIRST but not where that text ended, so this
                                // starts a line of its own.
                                con.locate(17, 10);
                                con.printText("THIRD");
                              },
                              {"FIRST", "SECOND", "THIRD"}},
                      LogCase{"blanks_and_blocks_are_no_line",
                              [](Console& con, HeadlessBackend&) {
                                for (int row = 17; row <= 23; ++row) {
                                  con.locate(row, 1);
                                  con.printRun(U' ', 38);
                                }
                                con.locate(18, 1);
                                con.printRun(U'█', 34);
                                // The text lands in the middle of the block run, and only its own
                                // letters may be logged, not the blocks on either side.
                                con.locate(18, 5);
                                con.printText("CHANCE", false);
                              },
                              {"CHANCE"}},
                      LogCase{"outside_the_message_area_nothing",
                              [](Console& con, HeadlessBackend&) {
                                con.locate(17, 40);  // the holdings panel
                                con.printText("BOARDWALK");
                                con.locate(1, 40);  // its header
                                con.printText("AL   , you now have $1500 and;");
                                con.locate(12, 1);  // the card's rent table
                                con.printText("RENT $50");
                                // Columns 30 to 38 hold nine letters, A to I; J would fall on
                                // column 39 and is dropped.
                                con.locate(17, 30);  // a message running into the panel's columns is cut there
                                con.printText("ABCDEFGHIJKLMNOP");
                              },
                              {"ABCDEFGHI"}},
                      LogCase{"a_typed_answer_as_it_stands",
                              [](Console& con, HeadlessBackend& backend) {
                                con.locate(18, 1);
                                backend.pressChars("12");
                                // Takes back the 2, so 1 and 5 remain. The log must hold the
                                // finished answer only, not the states it passed through.
                                backend.pressChar('\b');
                                backend.pressChars("5");
                                backend.pressChar('\r');
                                (void)con.inputLine("HOW MANY HOUSES", true);
                              },
                              {"HOW MANY HOUSES? 15"}},
                      LogCase{"printed_again_unseen_is_once_seen_twice",
                              [](Console& con, HeadlessBackend&) {
                                con.locate(17, 1);
                                con.printText("PC BUYS A HOUSE");
                                con.locate(17, 1);
                                // Blanking the row in between does not make the repeat a new line,
                                // since no flush has shown the screen yet.
                                con.printRun(U' ', 38);
                                con.locate(17, 1);
                                con.printText("PC BUYS A HOUSE");  // never shown in between
                                // The flush hands the screen over, so the same text printed
                                // afterwards is a new event: three prints, two lines.
                                con.flush();
                                con.locate(17, 1);
                                con.printText("PC BUYS A HOUSE");  // shown, then again: a second house
                              },
                              {"PC BUYS A HOUSE", "PC BUYS A HOUSE"}}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

TEST(MessageLog, NothingBeforeStartAndTurnsCountOnlyWhenClosed) {
  HeadlessBackend backend;
  Console con(backend);
  con.locate(17, 1);
  con.printText("ASKED AT SETUP");
  // What was printed before start() is lost for good: the count of two further down would fail if
  // it turned up later.
  EXPECT_TRUE(con.log().lines().empty());
  con.log().start();
  con.log().enterTurn("AL");
  con.log().enterTurn("AL");  // the same turn goes on
  con.log().note("ONE");
  // Closing is what lets the number advance; the next enterTurn() then opens turn 2.
  con.log().closeTurn();
  con.log().enterTurn("PC");
  con.log().note("TWO");
  ASSERT_EQ(con.log().lines().size(), 2u);
  EXPECT_EQ(con.log().lines()[0], (LogLine{1, "AL", "ONE"}));
  EXPECT_EQ(con.log().lines()[1], (LogLine{2, "PC", "TWO"}));
}

TEST(MessageLog, KeepsTheNewestLinesAtTheMost) {
  MessageLog log;
  log.start();
  // Five lines more than the log may keep, so the oldest have to go.
  const std::size_t written = MessageLog::kMostLines + 5;
  for (std::size_t i = 0; i < written; ++i) log.note("LINE " + std::to_string(i));
  ASSERT_LE(log.size(), MessageLog::kMostLines);
  // The lower bound leaves room for dropping old lines in blocks of up to a tenth instead of one
  // by one. It also keeps size() - 1 below from wrapping round on an empty log.
  ASSERT_GE(log.size(), MessageLog::kMostLines * 9 / 10);
  // The newest last, and none missing between the oldest kept and it.
  EXPECT_EQ(log.text(log.size() - 1), "LINE " + std::to_string(written - 1));
  EXPECT_EQ(log.text(0), "LINE " + std::to_string(written - log.size()));
  EXPECT_EQ(log.line(log.size() / 2).text, "LINE " + std::to_string(written - log.size() + log.size() / 2));
}

}  // namespace
}  // namespace estatium
