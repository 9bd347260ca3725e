// Draws for the test harness that give the same numbers on every standard library. The
// words of std::mt19937 are fixed by the C++ standard, but the library's distributions
// (std::uniform_int_distribution, std::uniform_real_distribution, std::shuffle) are not,
// so libstdc++, libc++ and the wasm build would otherwise play other games on one seed.
// Each draw takes any source of 32-bit words called as rng(), std::mt19937 in the harness.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace estatium::draw {

// A whole number in [lo, hi] (a span of at most 2^32), every one equally likely: words at
// or above the largest multiple of the span are thrown away and drawn again.
template <class Words>
std::int64_t wide(Words& rng, std::int64_t lo, std::int64_t hi) {
  const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
  constexpr std::uint64_t kWords = std::uint64_t{1} << 32;
  const std::uint64_t limit = kWords - kWords % span;
  std::uint64_t w = static_cast<std::uint32_t>(rng());
  while (w >= limit) w = static_cast<std::uint32_t>(rng());
  return lo + static_cast<std::int64_t>(w % span);
}

template <class Words>
int between(Words& rng, int lo, int hi) {
  return static_cast<int>(wide(rng, lo, hi));
}

// An index into something of n elements (0 < n <= 2^32).
template <class Words>
std::size_t index(Words& rng, std::size_t n) {
  return static_cast<std::size_t>(wide(rng, 0, static_cast<std::int64_t>(n) - 1));
}

// A double in [0, 1) from 53 random bits (the top 27 of one word, the top 26 of the
// next): every multiple of 2^-53 equally likely.
template <class Words>
double unit(Words& rng) {
  const std::uint64_t high = static_cast<std::uint32_t>(rng()) >> 5;
  const std::uint64_t low = static_cast<std::uint32_t>(rng()) >> 6;
  return static_cast<double>(high << 26 | low) * (1.0 / 9007199254740992.0);
}

// A double in [a, b) for a < b; the sum is rounded, so one that would round up to b is
// the largest double below b instead.
template <class Words>
double real(Words& rng, double a, double b) {
  const double x = a + (b - a) * unit(rng);
  return x < b ? x : std::nextafter(b, a);
}

// True with probability p.
template <class Words>
bool chance(Words& rng, double p) {
  return unit(rng) < p;
}

// Every order equally likely: Fisher and Yates, from the back.
template <class T, class Words>
void shuffle(std::vector<T>& v, Words& rng) {
  for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[index(rng, i)]);
}

}  // namespace estatium::draw
