// SPDX-License-Identifier: MIT
#include "movement/dice.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "display/layout.h"
#include "display/square_card.h"
#include "movement/jail.h"

namespace estatium {

namespace {

// The three rows of each face, seven characters wide; the pip is "■". Drawn as runs of one
// character, so that a row the last face shared is not written again.
constexpr std::array<std::array<std::u32string_view, 3>, 6> kDieFaces{{
    {U"       ", U"   ■   ", U"       "},
    {U" ■     ", U"       ", U"     ■ "},
    {U" ■     ", U"   ■   ", U"     ■ "},
    {U" ■   ■ ", U"       ", U" ■   ■ "},
    {U" ■   ■ ", U"   ■   ", U" ■   ■ "},
    {U" ■   ■ ", U" ■   ■ ", U" ■   ■ "},
}};

constexpr int kDieColumn = 30;
constexpr int kFrameColumn = 29;
constexpr int kDie1Top = 4;
constexpr int kDie2Top = 9;

// The die frames: rows 3 to 7 for the first die, rows 8 to 12 for the second.
void drawDieFrames(Game& g) {
  for (int top : {3, 8}) {
    g.con.locate(top, kFrameColumn);
    g.con.printRuns(U"┌───────┐");
    for (int row = top + 1; row <= top + 3; ++row) {
      g.con.locate(row, kFrameColumn);
      g.con.printRuns(U"│       │");
    }
    g.con.locate(top + 4, kFrameColumn);
    g.con.printRuns(U"└───────┘");
  }
}

// A draw r (0 <= r < 1) as a die: the integer part of r x 6, plus 1. Held to 1..6 so that
// a draw at the very top of the range can never name a seventh face.
int dieFromDraw(float r) {
  const int face = static_cast<int>(r * 6.0f) + 1;
  return std::clamp(face, 1, 6);
}

void tick(Game& g) {
  if (g.soundOn) g.con.tone(500, 0.1);
}

std::size_t faceIndex(int value) { return static_cast<std::size_t>(std::clamp(value, 1, 6) - 1); }

// Whether row i of face a and of face b are alike, for each a, b and i.
constexpr auto kRowAlike = [] {
  std::array<std::array<std::array<bool, 3>, 6>, 6> alike{};
  for (std::size_t a = 0; a < 6; ++a) {
    for (std::size_t b = 0; b < 6; ++b) {
      for (std::size_t i = 0; i < 3; ++i) alike[a][b][i] = kDieFaces[a][i] == kDieFaces[b][i];
    }
  }
  return alike;
}();

// The face of value at row; a row that the face before shows alike (before, the last face
// of the same die with nothing drawn over it since, or none) is left as it stands. The
// last row is printed always: it leaves the cursor where a face leaves it.
void drawFace(Game& g, int value, int row, std::optional<std::size_t> before) {
  const std::size_t f = faceIndex(value);
  for (std::size_t i = 0; i < 3; ++i) {
    if (i < 2 && before && kRowAlike[*before][f][i]) continue;
    g.con.locate(row + static_cast<int>(i), kDieColumn);
    g.con.printRuns(kDieFaces[f][i]);
  }
}

}  // namespace

void drawDieFace(Game& g, int value, int row) { drawFace(g, value, row, std::nullopt); }

void throwDice(Game& g) {
  g.con.setColor(g.tables->colorMap[Palette::dice], 0);
  // Five faces in turn; the fifth pair is the throw. Between two faces of a die only the
  // ticks come, so each face after the first draws only the rows that change.
  std::optional<std::size_t> before1, before2;
  for (int shake = 1; shake <= 5; ++shake) {
    const float r1 = g.con.random();
    const float r2 = g.con.random();
    g.die1 = dieFromDraw(r1);
    g.die2 = dieFromDraw(r2);
    drawFace(g, g.die1, kDie1Top, before1);
    tick(g);
    drawFace(g, g.die2, kDie2Top, before2);
    tick(g);
    before1 = faceIndex(g.die1);
    before2 = faceIndex(g.die2);
  }
}

void prepareThrow(Game& g) {
  g.con.setColor(g.tables->colorMap[Palette::dice], 0);
  clearMessageArea(g);
  drawDieFrames(g);
}

int countDoubles(Game& g, int p) {
  if (p != g.doublesPlayer) {
    g.doublesPlayer = p;
    g.doublesCount = 0;
  }
  if (g.die1 == g.die2) g.doublesCount += 1;
  return g.doublesCount;
}

void threeDoubles(Game& g, int p) {
  printAt(g, 17, 1, "THREE DOUBLES... GO TO JAIL...");
  sendToJail(g, p);
  g.doublesCount = 0;
  g.moveDie1 = 0;  // so the end of the turn passes the turn on
  showSquare(g, kJailSquare);
}

}  // namespace estatium
