// SPDX-License-Identifier: MIT
// A game of three humans for drawing Chance and Community Chest cards with scripted draws.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "squares/cards.h"
#include "tests/support/test_game.h"
#include "turn/landing.h"

namespace estatium::testing {

class CardFixture : public ::testing::Test {
 protected:
  explicit CardFixture(const std::string& colorAnswer = "Y") : t({"AL", "BO", "CY"}, colorAnswer) {}

  void SetUp() override {
    t.backend.onPresent = [this](const Screen& s) { screens.push_back(s); };
  }

  // The draw that picks card n (1..16): the card is int(r * 16) + 1.
  static float drawOf(int n) { return static_cast<float>(n - 1) / 16 + 0.01f; }

  // Puts player p's token on square sq and makes him current, as a throw landing there would.
  void standOn(int p, int sq) {
    t.g.occupant[p][t.g.player[p].position] = 0;
    t.g.occupant[p][sq] = p;
    t.g.player[p].position = sq;
    t.g.currentSquare = sq;
    t.g.currentPlayer = p;
  }

  // Lands player p on card square sq and draws card n, with the keys scripted so far, to
  // the end of the landing. When the card sends the token to another card square,
  // nextCard is the card drawn there.
  void draw(int p, int sq, int n, int nextCard = 0) {
    standOn(p, sq);
    t.backend.scriptRandom(drawOf(n));
    if (nextCard != 0) t.backend.scriptRandom(drawOf(nextCard));
    screens.clear();
    landOnSquare(t.g, t.g.currentPlayer);
    t.g.con.flush();  // what the next wait of the turn shows
  }

  // The same without keys: the landing ends, or stops at the first question it asks.
  void drawUntilWait(int p, int sq, int n) {
    standOn(p, sq);
    t.backend.scriptRandom(drawOf(n));
    screens.clear();
    try {
      landOnSquare(t.g, t.g.currentPlayer);
    } catch (const ScriptExhausted&) {
    }
  }

  // Nothing reaches the screen between the draw and the card's pause, so the first screen
  // handed over shows the card as it stands during the pause.
  const Screen& cardScreen() const { return screens.at(0); }

  static std::string rowText(const Screen& s, int row, int col = 1, int len = 80) {
    std::string out;
    for (int c = col; c < col + len; ++c) out += utf8(s.at(row, c).ch);
    return out;
  }
  // Colours of a screen as the back end lists them: a hex digit a cell.
  static std::string rowColors(const Screen& s, int row, int col, int len, bool background) {
    std::string out;
    for (int c = col; c < col + len; ++c) {
      const Cell& cell = s.at(row, c);
      out += "0123456789abcdef"[background ? cell.bg : cell.fg];
    }
    return out;
  }

  // Whether some screen showed the text at the row and column.
  bool shown(int row, int col, const std::string& text) const {
    for (const Screen& s : screens) {
      if (rowText(s, row, col, static_cast<int>(utf8Length(text))) == text) return true;
    }
    return false;
  }

  static std::size_t utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
  }

  static std::string blocks(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "█";
    return out;
  }

  // "YOU NOW HAVE $#######" filled with a whole amount.
  static std::string youNowHave(int cash) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "YOU NOW HAVE $%7d", cash);
    return buf;
  }

  TestGame t;
  std::vector<Screen> screens;
};

}  // namespace estatium::testing
