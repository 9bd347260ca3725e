// SPDX-License-Identifier: MIT
// The floor for the bytes a terminal is sent over a stretch of play: the UTF-8 bytes of
// every character that changed from one screen handed to the back end to the next. The
// game played on a terminal by tests/wholegame/terminal_bytes.py (four people named PC1 to
// PC4 and the computer, the properties dealt) is played again here, headless, from the
// same clock; the stretch runs from the screen it shows in the file FROM to the one in the
// file TO (25 lines of text each):
//   terminal_floor FROM TO
// prints "FLOOR bytes=... frames=... minute digit=...", or exits 1 when no replay shows
// the two screens in turn.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/whole_game.h"

namespace estatium::wholegame {
namespace {

std::vector<std::string> readScreen(const char* path) {
  std::ifstream in(path);
  std::vector<std::string> rows;
  std::string line;
  while (rows.size() < kScreenRows && std::getline(in, line)) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    rows.push_back(line);
  }
  rows.resize(kScreenRows);
  return rows;
}

bool shows(const Screen& screen, const std::vector<std::string>& rows) {
  for (int r = 1; r <= kScreenRows; ++r) {
    if (rowText(screen, r) != rows[static_cast<std::size_t>(r - 1)]) return false;
  }
  return true;
}

std::size_t changedBytes(const Screen& before, const Screen& after) {
  std::size_t n = 0;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      if (!(before.at(r, c) == after.at(r, c))) n += utf8(after.at(r, c).ch).size();
    }
  }
  return n;
}

struct Found {};

int floorOfStretch(const char* fromFile, const char* toFile) {
  const std::vector<std::string> from = readScreen(fromFile), to = readScreen(toFile);

  // The seed is the last digit of the minutes when the board was built: try all ten.
  for (int digit = 0; digit <= 9; ++digit) {
    GameSetup setup;
    setup.names = {"PC1", "PC2", "PC3", "PC4"};
    setup.deal = true;
    setup.clock = TimeOfDay{12, digit, 0};
    Limits limits;
    limits.maxSteps = 5000;
    WholeGame game(setup, limits);
    Screen last;
    bool started = false;
    std::size_t floor = 0, frames = 0;
    game.backend.onPresent = [&](const Screen& s) {
      if (started) {
        floor += changedBytes(last, s);
        ++frames;
        if (shows(s, to)) throw Found{};
      } else if (shows(s, from)) {
        started = true;
      }
      last = s;
    };
    try {
      game.play();
    } catch (const Found&) {
      std::cout << "FLOOR bytes=" << floor << " frames=" << frames << " minute digit=" << digit << "\n";
      return 0;
    }
  }
  std::cout << "no replay shows the two screens in turn\n";
  return 1;
}

}  // namespace
}  // namespace estatium::wholegame

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: terminal_floor FROM TO\n");
    return 2;
  }
  return estatium::wholegame::floorOfStretch(argv[1], argv[2]);
}
