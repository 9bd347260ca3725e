// SPDX-License-Identifier: MIT
// What the console counts of its own work, for the harness and the benchmarks: how often a
// service asked the back end for something, and what the prints did to the screen. Nothing
// the game does depends on these counts.
#pragma once

#include <cstdint>

namespace estatium {

// What the prints have done to the screen so far: cells printed, those among them that
// already showed the same character in the same colours, and the cells they changed.
struct PrintStats {
  std::uint64_t prints = 0;
  std::uint64_t cells = 0;
  std::uint64_t shownAlready = 0;
  std::uint64_t written = 0;
};

class Tally {
 public:
  // One ask of a service that reaches the back end.
  void asked() { ++asks_; }
  // One print of cells cells, shownAlready of which showed the same already.
  void printed(std::uint64_t cells, std::uint64_t shownAlready) {
    prints_.prints += 1;
    prints_.cells += cells;
    prints_.shownAlready += shownAlready;
    prints_.written += cells - shownAlready;
  }

  // Between two calls into the back end with the same count only the console ran: the
  // game did not change a thing.
  std::uint64_t asks() const { return asks_; }
  const PrintStats& prints() const { return prints_; }

 private:
  std::uint64_t asks_ = 0;
  PrintStats prints_;
};

}  // namespace estatium
