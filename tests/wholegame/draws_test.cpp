// The harness's own draws: the same numbers from the same seed on every standard library
// (the values below were worked out apart from this code, from the engine's definition),
// every value of a range reachable and none outside it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "tests/support/draws.h"

namespace estatium::draw {
namespace {

// Words given in turn, to reach the edges no seed is known to give.
struct Words {
  std::vector<std::uint32_t> words;
  std::size_t taken = 0;
  std::uint32_t operator()() { return words.at(taken++); }
};

constexpr std::uint32_t kAllOnes = 0xffffffffu;

TEST(Draws, KnownValuesFromFixedSeeds) {
  std::mt19937 dice(1);
  std::vector<int> thrown;
  for (int i = 0; i < 12; ++i) thrown.push_back(between(dice, 1, 6));
  EXPECT_EQ(thrown, (std::vector<int>{2, 6, 1, 3, 2, 2, 6, 6, 6, 1, 3, 4}));

  std::mt19937 units(2024);
  EXPECT_EQ(unit(units), 0.5880145188953979);
  EXPECT_EQ(unit(units), 0.6991087476815825);
  EXPECT_EQ(unit(units), 0.18815196003850598);

  std::mt19937 reals(7);
  EXPECT_EQ(real(reals, 0.1, 0.7), 0.14578497362437431);
  EXPECT_EQ(real(reals, 0.1, 0.7), 0.5679512753440688);

  std::mt19937 order(42);
  std::vector<int> v{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  shuffle(v, order);
  EXPECT_EQ(v, (std::vector<int>{1, 3, 9, 7, 6, 0, 8, 4, 5, 2}));

  std::mt19937 whole(3);
  EXPECT_EQ(between(whole, INT_MIN, INT_MAX), 218175338);
  EXPECT_EQ(between(whole, INT_MIN, INT_MAX), -1843722600);
  EXPECT_EQ(between(whole, INT_MIN, INT_MAX), 893988089);
}

// A span of 3 * 2^30 fits the 2^32 words once: the top quarter is drawn again, or the
// low numbers would come twice as often as the high ones.
TEST(Draws, WordsPastTheLastWholeSpanAreDrawnAgain) {
  constexpr std::int64_t kHi = 3 * (std::int64_t{1} << 30) - 1;
  constexpr std::uint32_t kLimit = 3u << 30;
  Words over{{kLimit, kAllOnes, 5}};
  EXPECT_EQ(wide(over, 0, kHi), 5);
  EXPECT_EQ(over.taken, 3u);
  Words under{{kLimit - 1}};
  EXPECT_EQ(wide(under, 0, kHi), kHi);
  // The first word of seed 4 is past the limit: the value comes from the second.
  std::mt19937 four(4);
  EXPECT_EQ(wide(four, 0, kHi), 2350344631);
}

TEST(Draws, RangesReachBothEndsAndNothingOutside) {
  Words any{{kAllOnes, 0}};
  EXPECT_EQ(between(any, 9, 9), 9);
  EXPECT_EQ(between(any, 9, 9), 9);
  Words ends{{0, kAllOnes}};
  EXPECT_EQ(between(ends, INT_MIN, INT_MAX), INT_MIN);
  EXPECT_EQ(between(ends, INT_MIN, INT_MAX), INT_MAX);
  // A power of two divides the words evenly: the last word is kept.
  Words last{{kAllOnes}};
  EXPECT_EQ(index(last, 16), 15u);

  std::mt19937 rng(11);
  std::set<int> seen;
  std::set<std::size_t> indices;
  for (int i = 0; i < 5000; ++i) {
    seen.insert(between(rng, -2, 2));
    indices.insert(index(rng, 3));
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(indices, (std::set<std::size_t>{0, 1, 2}));
}

TEST(Draws, UnitTakesTheTopBitsOfTwoWords) {
  Words zeros{{0, 0}};
  EXPECT_EQ(unit(zeros), 0.0);
  Words ones{{kAllOnes, kAllOnes}};
  EXPECT_EQ(unit(ones), 1.0 - 0x1p-53);
  // The lowest bit kept of each word: bit 5 of the first, bit 6 of the second.
  Words lowest{{1u << 5, 1u << 6}};
  EXPECT_EQ(unit(lowest), 0x1p-27 + 0x1p-53);
  Words below{{(1u << 5) - 1, (1u << 6) - 1}};
  EXPECT_EQ(unit(below), 0.0);
}

TEST(Draws, RealStaysBelowItsUpperEnd) {
  struct Case {
    double a, b;
  };
  // In [1, 2) the largest unit times the span rounds up to 2.
  for (const Case c : {Case{0.1, 0.7}, Case{0.002, 0.03}, Case{1, 2}, Case{-1, 0.3}}) {
    Words top{{kAllOnes, kAllOnes}};
    const double x = real(top, c.a, c.b);
    EXPECT_LT(x, c.b) << c.a << " " << c.b;
    EXPECT_GT(x, c.b - 1e-9) << c.a << " " << c.b;
    Words bottom{{0, 0}};
    EXPECT_EQ(real(bottom, c.a, c.b), c.a);
  }
}

TEST(Draws, ChanceNeverAtZeroAlwaysAtOne) {
  Words zeros{{0, 0}};
  EXPECT_FALSE(chance(zeros, 0.0));
  Words ones{{kAllOnes, kAllOnes}};
  EXPECT_TRUE(chance(ones, 1.0));
  std::mt19937 rng(5);
  int hits = 0;
  for (int i = 0; i < 10000; ++i) hits += chance(rng, 0.3) ? 1 : 0;
  EXPECT_NEAR(hits, 3000, 200);
}

TEST(Draws, ShuffleReachesEveryOrder) {
  std::mt19937 rng(13);
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 2000; ++i) {
    std::vector<int> v{1, 2, 3, 4};
    shuffle(v, rng);
    orders.insert(v);
  }
  EXPECT_EQ(orders.size(), 24u);
}

}  // namespace
}  // namespace estatium::draw
