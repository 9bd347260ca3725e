// SPDX-License-Identifier: MIT
// The game's random generator: seeded once, draws r with 0 <= r < 1.
#pragma once

#include <cstdint>
#include <random>

namespace estatium {

class RandomSource {
 public:
  void seed(unsigned s) { engine_.seed(s); }
  // 24 random bits make every single-precision value k / 2^24 equally likely, and 1 is
  // never reached.
  float next() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }

 private:
  std::mt19937 engine_{0};
};

}  // namespace estatium
