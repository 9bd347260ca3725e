// SPDX-License-Identifier: MIT
// The start of a program in a directory whose saved games another program holds: one
// line says so and asks whether to play without saving.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "tests/support/test_game.h"
#include "turn/hang_up.h"
#include "turn/keep_board.h"
#include "turn/play_game.h"

namespace estatium {
namespace {

using testing::TestGame;

const std::string kLine = "A game is already being played in this directory.";
const std::string kQuestion = "Play this one without saving (Y-N)?";

TEST(SecondCopy, IsAskedWhetherToPlayWithoutSavingBeforeTheTitle) {
  struct Case {
    const char* answers;  // typed lines, one a character
    bool plays;
    int beeps;
  };
  // In "?Y" the "?" is refused with one beep and the question waits again, so the "Y" after it
  // decides: the game plays and one beep is counted. Small letters answer as capitals do.
  const Case cases[] = {{"Y", true, 0},  {"y", true, 0},  {"N", false, 0},
                        {"n", false, 0}, {"?Y", true, 1}, {"xN", false, 1}};
  for (const Case& c : cases) {
    // A fresh game for each case, so beeps, screen and the playsWithoutSaving flag do not carry
    // over.
    TestGame t;
    t.backend.claimedElsewhere = true;
    for (const char* a = c.answers; *a != '\0'; ++a) t.backend.typeLine(std::string(1, *a));
    const std::optional<ProgramEnd> end = claimSavedGames(t.g);
    if (c.plays) {
      // No end returned means the start goes on, here with saving switched off.
      EXPECT_EQ(end, std::nullopt) << c.answers;
    } else {
      EXPECT_EQ(end, (ProgramEnd{1, "estatium: a game is already being played in this directory", true})) << c.answers;
    }
    EXPECT_EQ(t.g.playsWithoutSaving, c.plays) << c.answers;
    EXPECT_EQ(t.line(12), kLine) << c.answers;
    // Only the last answer stands after the question: "xN" must leave "N", with the refused "x"
    // gone from the line.
    EXPECT_EQ(t.line(14), kQuestion + " " + std::string(1, c.answers[std::strlen(c.answers) - 1])) << c.answers;
    EXPECT_EQ(t.beeps(), static_cast<std::size_t>(c.beeps)) << c.answers;
    EXPECT_EQ(t.backend.keysLeft(), 0u);
  }
}

TEST(SecondCopy, AFirstCopyIsAskedNothing) {
  TestGame t;
  // Counted before the call, so screens presented while the game was set up do not matter.
  const int shown = t.backend.presentCount();
  EXPECT_EQ(claimSavedGames(t.g), std::nullopt);
  EXPECT_FALSE(t.g.playsWithoutSaving);
  EXPECT_EQ(t.backend.presentCount(), shown);
  // No random number may be taken either, or the throws that follow would change.
  EXPECT_EQ(t.backend.drawsTaken(), 0);
}

TEST(SecondCopy, EndsBeforeTheTitleWhenTheAnswerIsN) {
  TestGame t;
  t.backend.claimedElsewhere = true;
  // The only key scripted: a further question after the "N" would run out of keys.
  t.backend.typeLine("N");
  EXPECT_EQ(playGame(t.g), (ProgramEnd{1, "estatium: a game is already being played in this directory", true}));
  EXPECT_EQ(t.line(12), kLine);
  EXPECT_EQ(t.line(9), "") << "the title was never shown";
}

}  // namespace
}  // namespace estatium
