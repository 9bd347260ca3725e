// SPDX-License-Identifier: MIT
// Every screen handed to the back end with the virtual time it was shown at, so that a
// message the game clears again can still be read, and the pause behind it measured.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace estatium::testing {

class ScreenLog {
 public:
  explicit ScreenLog(HeadlessBackend& backend) {
    backend.onPresent = [this, &backend](const Screen& s) { shown.emplace_back(s, backend.now()); };
  }

  // The times at which the row began to show the text from column 1, each time it turned up.
  std::vector<double> timesShown(int row, const std::string& text) const {
    std::vector<double> at;
    bool was = false;
    for (const auto& [screen, when] : shown) {
      const bool is = rowStartsWith(screen, row, text);
      if (is && !was) at.push_back(when);
      was = is;
    }
    return at;
  }
  // When the row first showed the text from column 1, if ever.
  std::optional<double> firstShown(int row, const std::string& text) const {
    for (const auto& [screen, when] : shown) {
      if (rowStartsWith(screen, row, text)) return when;
    }
    return std::nullopt;
  }
  bool showed(int row, const std::string& text) const { return firstShown(row, text).has_value(); }

  std::vector<std::pair<Screen, double>> shown;

 private:
  static bool rowStartsWith(const Screen& screen, int row, const std::string& text) {
    std::string line;
    for (int c = 1; c <= kScreenCols && line.size() < text.size(); ++c) line += utf8(screen.at(row, c).ch);
    return line == text;
  }
};

}  // namespace estatium::testing
