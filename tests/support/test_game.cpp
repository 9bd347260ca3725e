// SPDX-License-Identifier: MIT
#include "tests/support/test_game.h"

#include "building/square_in_play.h"
#include "core/group_codes.h"
#include "display/layout.h"
#include "platform/shared/utf8.h"
#include "turn/setup.h"

namespace estatium::testing {

void makeCurrent(Game& g, int p) {
  g.currentPlayer = p;
  showPlayerInPlay(g, p);
}

std::string padName(const std::string& name) { return utf8Fit(name, 5); }

TestGame::TestGame(std::vector<std::string> names, const std::string& colorAnswer) {
  g.colorAnswer = answeredColor(colorAnswer);
  g.playerCount = static_cast<int>(names.size());
  // All five name slots get a blank five-character field first, so the seats past names.size()
  // hold spaces and not an empty string.
  for (int p = 1; p <= 5; ++p) g.player[p].playerName = "     ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The names count from 0 and the players from 1, so names[0] becomes player 1.
    g.player[static_cast<int>(i) + 1].playerName = names[i] == "PC" ? "PC" : padName(names[i]);
  }
  setStartValues(g);
  g.currentPlayer = 1;
  // The squares count from 1 to 40 and GO is 40, not 0.
  g.currentSquare = 40;
  con.disableBlink();
  con.enableFunctionKeys();
  con.setAnswerEdge(kMessageWidth);  // as in play
}

void TestGame::give(int p, int sq) {
  Player& pl = g.player[p];
  // The count goes up first because deeds is filled from index 1: a player's first deed lands in
  // deeds[1]. Nothing is taken from an earlier owner's deeds, so sq should be a square nobody
  // holds yet.
  pl.deedCount += 1;
  pl.deeds[pl.deedCount] = sq;
  g.square[sq].squareCode = SquareCode::fromRaw(p);
  // Sound is off only while the groups are re-marked, then goes back to whatever the test had set.
  const bool sound = g.soundOn;
  g.soundOn = false;
  updateGroupCodes(g, p);
  g.soundOn = sound;
}

void TestGame::place(int p, int sq) {
  // The old square has to be cleared while position still names it. An entry of occupant[p] holds
  // p where the token stands and 0 elsewhere.
  g.occupant[p][g.player[p].position] = 0;
  g.player[p].position = sq;
  g.occupant[p][sq] = p;
}

std::string TestGame::text(int row, int col, int len) {
  con.flush();
  return backend.text(row, col, len);
}

// A row of nothing but blanks comes back as "", which is what tests compare a cleared row with.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string TestGame::line(int row) { return trimmed(text(row)); }

std::string TestGame::fg(int row, int col, int len) {
  con.flush();
  // Columns count from 1 but substr from 0: col 1 with len 3 reads offsets 0 to 2.
  return backend.fgRow(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(len));
}

std::string TestGame::bg(int row, int col, int len) {
  con.flush();
  return backend.bgRow(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(len));
}

std::size_t TestGame::beeps() const {
  std::size_t n = 0;
  for (const ToneRecord& t : backend.tones) n += t.beep ? 1 : 0;
  return n;
}

void expectReadBackExactly(const GameState& read, const GameState& written) {
  // These are EXPECT checks, so a mismatch does not stop the comparison and one run reports every
  // field that differs. The loop goes by the written player count even if the one read back is
  // different.
  EXPECT_EQ(read.playerCount, written.playerCount);
  for (int p = 1; p <= written.playerCount; ++p) {
    const Player& a = written.player[p];
    const Player& b = read.player[p];
    EXPECT_EQ(b.playerName, a.playerName) << p;
    EXPECT_EQ(b.cash, a.cash) << p;
    EXPECT_EQ(b.deedCount, a.deedCount) << p;
    EXPECT_EQ(b.deeds, a.deeds) << p;
    EXPECT_EQ(b.position, a.position) << p;
    EXPECT_EQ(b.inJail, a.inJail) << p;
    EXPECT_EQ(b.jailThrows, a.jailThrows) << p;
    EXPECT_EQ(b.jailFreeCards, a.jailFreeCards) << p;
  }
  EXPECT_EQ(read.occupant, written.occupant);
  for (int sq = 1; sq <= 40; ++sq) {
    EXPECT_EQ(read.square[sq].squareCode.raw(), written.square[sq].squareCode.raw()) << sq;
    EXPECT_EQ(read.square[sq].buildings, written.square[sq].buildings) << sq;
  }
  EXPECT_EQ(read.freeParkingPot, written.freeParkingPot);
}

}  // namespace estatium::testing
