// SPDX-License-Identifier: MIT
// Reading a saved game: the file taken apart item by item as the game always read it, and
// every item checked, alone and against the others, before any of it reaches the game.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace estatium {

// The end mark written after the last line.
inline constexpr char kSavedGameEndMark = '\x1A';

// One number of the file and the line it stands on.
struct Item {
  float value = 0;
  int line = 0;
  // The value as the whole number the reader's checks found it to be.
  int whole() const { return static_cast<int>(value); }
};

// Everything the file holds, with the line of each item.
struct SavedBoard {
  std::array<std::string, 6> name{};
  std::array<int, 6> nameLine{};
  Item playerCount;
  std::array<Item, 41> buildings{};
  std::array<std::array<Item, 41>, 6> occupant{};
  std::array<std::array<Item, 41>, 6> deed{};
  std::array<Item, 6> cash{}, deedCount{}, position{}, inJail{}, jailThrows{}, jailFreeCards{};
  std::array<Item, 41> squareCode{};
  Item pot;
};

// Every item of the file, checked. Throws SavedGameError naming the line and what is wrong.
SavedBoard readSavedBoard(std::string_view bytes);

}  // namespace estatium
