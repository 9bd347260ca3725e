// SPDX-License-Identifier: MIT
// Writes what the browser tests compare the page with, made by the native game itself:
//   played.dat           the board of three players some turns in, as the game saves it
//   resaved.dat          the file writeSavedGame leaves after that board is resumed and F10
//                        saves it
//   damaged.dat          played.dat with one field broken, and damaged.txt the reader's report
//   foreign.dat          a file that is no saved game at all, and foreign.txt the report
//   after_f10.png, after_f5.png
//                        the window's frame of the resumed board after F10 (the save question)
//                        and after F5 (the trade's first question), drawn by the window's painter
//   claimed_elsewhere.png
//                        the frame of a game started while another holds the saved games: its
//                        question whether to play without saving
//   estatium_web_saved_files --panel side|below COLS ROWS FILE
//                        writes instead the panel of the resumed board for that room, drawn
//                        by the window's painter: what the page's panel must show
// Usage: estatium_web_saved_files DIRECTORY
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "core/saved_game.h"
#include "display/panel.h"
#include "platform/shared/text_painter.h"
#include "platform/window/png_file.h"
#include "platform/window/window_font.h"
#include "tests/support/test_game.h"
#include "tests/window/scenes.h"
#include "turn/keep_board.h"
#include "turn/main_loop.h"
#include "turn/setup.h"

namespace {

using estatium::kSavedGameName;
using estatium::testing::TestGame;

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out.flush()) {
    std::cerr << "cannot write " << path << "\n";
    std::exit(1);
  }
}

// The board resumed from its saved game, as a player answers the first two questions.
void resume(TestGame& t, const std::string& saved) {
  t.backend.fileContents[kSavedGameName] = saved;
  t.backend.typeLine("Y");
  t.backend.typeLine("Y");
  if (buildGame(t.g, askSetupQuestions(t.g))) {
    std::cerr << "the saved game was refused\n";
    std::exit(1);
  }
}

// The file F10 and Y leave after the board is resumed.
std::string resumedAndSaved(const std::string& saved) {
  TestGame t;
  resume(t, saved);
  t.backend.pressFunction(10);
  t.backend.typeLine("Y");
  if (estatium::mainLoopStep(t.g)) return t.backend.fileContents.at(kSavedGameName);
  std::cerr << "the game did not end at the save\n";
  std::exit(1);
}

// The screen that waits for an answer after the function key on the resumed board.
estatium::Screen afterFunctionKey(const std::string& saved, int n) {
  TestGame t;
  resume(t, saved);
  t.backend.pressFunction(n);
  try {
    (void)estatium::mainLoopStep(t.g);
  } catch (const estatium::ScriptExhausted&) {
    t.con.flush();
    return t.backend.shown();
  }
  std::cerr << "F" << n << " asked nothing\n";
  std::exit(1);
}

// The question of a game started while another holds the saved games.
estatium::Screen claimedElsewhere() {
  TestGame t;
  t.backend.claimedElsewhere = true;
  try {
    (void)estatium::claimSavedGames(t.g);
  } catch (const estatium::ScriptExhausted&) {
    t.con.flush();
    return t.backend.shown();
  }
  std::cerr << "the second game asked nothing\n";
  std::exit(1);
}

// A file the reader refuses, and the one-line report it gives.
void writeRefused(const std::string& dir, const std::string& name, const std::string& bytes) {
  writeFile(dir + "/" + name + ".dat", bytes);
  try {
    estatium::GameState board;
    estatium::decodeSavedGame(board, bytes);
  } catch (const estatium::SavedGameError& e) {
    writeFile(dir + "/" + name + ".txt", estatium::savedGameReport(e));
    return;
  }
  std::cerr << name << ".dat was read as a saved game\n";
  std::exit(1);
}

void writeFrame(estatium::WindowFont& font, const std::string& path, const estatium::Screen& screen) {
  estatium::TextPainter painter(font);
  (void)painter.paint(screen, estatium::ScreenPhase{});
  estatium::writePng(path, painter.pixels(), estatium::kFrameWidth, estatium::kFrameHeight);
}

}  // namespace

// The panel of the resumed board for a room, as the painter paints it.
int writePanel(const std::string& place, int cols, int rows, const std::string& file) {
  const estatium::testing::PanelScene scene = estatium::testing::resumedPlayingPanel(true);
  const estatium::PanelRoom room{place == "side" ? estatium::PanelRoom::Place::side : estatium::PanelRoom::Place::below,
                                 rows, cols, 0};
  estatium::WindowFont font;
  estatium::GridPainter painter(font);
  painter.paint(estatium::drawPanel(scene.board, scene.log, room));
  estatium::writePng(file, painter.pixels(), painter.width(), painter.height());
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--panel") {
    return writePanel(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
  }
  if (argc != 2) {
    std::cerr << "usage: estatium_web_saved_files DIRECTORY\n";
    return 2;
  }
  const std::string dir = argv[1];
  const std::string played = estatium::testing::playedBoardSave(true);
  writeFile(dir + "/played.dat", played);
  writeFile(dir + "/resaved.dat", resumedAndSaved(played));

  // The first number, on the line after the five names, made a word.
  std::string damaged = played;
  std::size_t from = 0;
  for (int line = 1; line <= 5; ++line) from = damaged.find("\r\n", from) + 2;
  damaged.replace(from, damaged.find("\r\n", from) - from, "CASH");
  writeRefused(dir, "damaged", damaged);
  writeRefused(dir, "foreign", "<!doctype html>\n<title>not a game</title>\n");

  estatium::WindowFont font;
  writeFrame(font, dir + "/after_f10.png", afterFunctionKey(played, 10));
  writeFrame(font, dir + "/after_f5.png", afterFunctionKey(played, 5));
  writeFrame(font, dir + "/claimed_elsewhere.png", claimedElsewhere());
  return 0;
}
