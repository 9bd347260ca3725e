// SPDX-License-Identifier: MIT
// Golden screens for the display tests: a region of the screen written as a reader sees
// it, first its text rows, then its colours row by row (foreground|background as hex
// digits, a lower-case a..p in the foreground meaning a blinking 0..15), compared with a
// plain text file kept beside the tests.
//
// With ESTATIUM_UPDATE_GOLDEN=1 in the environment the tests write the files instead of
// comparing; look over the changed files before keeping them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_game.h"

namespace estatium::testing {

struct Region {
  int top;
  int left;
  int rows;
  int cols;
};

inline constexpr Region kCardBox{1, 1, 15, 26};
inline constexpr Region kPanelRegion{1, 39, 25, 41};  // row 25 shows that the key menu's row stays
inline constexpr Region kWholeScreen{1, 1, 25, 80};

inline constexpr const char* kColourLegend =
    "0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 dark grey, "
    "9 light blue, A light green, B light cyan, C light red, D light magenta, E yellow, "
    "F white; a to p: 0 to F blinking";

// The region of a screen shown to the back end as text rows, then as colour rows, under
// a title line.
inline std::string screenRegion(const HeadlessBackend& shown, const std::string& title, Region r) {
  const auto cols = [&](const std::string& row) {
    return row.substr(static_cast<std::size_t>(r.left - 1), static_cast<std::size_t>(r.cols));
  };
  std::string out = title + "\n";
  out += "-- text, rows " + std::to_string(r.top) + "-" + std::to_string(r.top + r.rows - 1) + ", columns " +
         std::to_string(r.left) + "-" + std::to_string(r.left + r.cols - 1) + "\n";
  for (int row = r.top; row < r.top + r.rows; ++row) out += shown.text(row, r.left, r.cols) + "\n";
  out += "-- colours, foreground|background: " + std::string(kColourLegend) + "\n";
  for (int row = r.top; row < r.top + r.rows; ++row) {
    out += cols(shown.fgRow(row)) + "|" + cols(shown.bgRow(row)) + "\n";
  }
  return out;
}

// The same for the screen of a game as it stands now.
inline std::string screenRegion(TestGame& t, const std::string& title, Region r) {
  t.con.flush();
  return screenRegion(t.backend, title, r);
}

// The same for a screen caught in passing (the title during its pause, say).
inline std::string screenRegion(const Screen& s, const std::string& title, Region r) {
  HeadlessBackend view;
  view.present(s);
  return screenRegion(view, title, r);
}

inline bool updatingGoldens() {
  const char* v = std::getenv("ESTATIUM_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

// Compares the screen with golden file `name` in `dir`, or writes it when updating.
inline void expectGolden(const std::filesystem::path& dir, const std::string& name, const std::string& actual) {
  const std::filesystem::path file = dir / (name + ".txt");
  if (updatingGoldens()) {
    std::filesystem::create_directories(dir);
    std::ofstream(file, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no golden screen " << file << "; run the tests with ESTATIUM_UPDATE_GOLDEN=1 to write it";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "screen differs from " << file;
}

// The folder of golden files beside the test source that names it.
inline std::filesystem::path goldenDirBeside(const char* sourceFile) {
  return std::filesystem::path(sourceFile).parent_path() / "golden";
}

}  // namespace estatium::testing
