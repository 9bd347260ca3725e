// SPDX-License-Identifier: MIT
// A table indexed from 1 to N, as every table of the game is; index 0 exists and holds
// nothing. Every index is range-checked: a value outside 0..N is a fault in the program
// and throws instead of reaching memory.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

namespace estatium {

template <class T, int N>
class Table {
 public:
  T& operator[](int index) { return items_[slot(index)]; }
  const T& operator[](int index) const { return items_[slot(index)]; }

  static constexpr int size() { return N; }
  void fill(const T& value) { items_.fill(value); }

  friend bool operator==(const Table&, const Table&) = default;

 private:
  static std::size_t slot(int index) {
    if (index < 0 || index > N) outOfRange(index);
    return static_cast<std::size_t>(index);
  }
  [[noreturn, gnu::cold, gnu::noinline]] static void outOfRange(int index) {
    throw std::out_of_range("table index " + std::to_string(index) + " outside 0.." + std::to_string(N));
  }

  std::array<T, N + 1> items_{};
};

}  // namespace estatium
