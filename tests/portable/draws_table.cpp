// Prints a table of the harness's draws from fixed seeds, one line a seed: built with
// each standard library (and in wasm), the tables must be the same byte for byte.
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "tests/support/draws.h"

int main() {
  namespace draw = estatium::draw;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    std::mt19937 rng(seed);
    std::printf("%u:", static_cast<unsigned>(seed));
    // Small spans, a span that throws a quarter of the words away, the widest span.
    for (int hi : {1, 5, 99, 255, 9999}) std::printf(" %d", draw::between(rng, 0, hi));
    std::printf(" %lld", static_cast<long long>(draw::wide(rng, 0, 3 * (std::int64_t{1} << 30) - 1)));
    std::printf(" %d", draw::between(rng, INT32_MIN, INT32_MAX));
    std::printf(" %zu", draw::index(rng, 44));
    // One draw a statement: the order in which a call's arguments are worked out is the
    // compiler's choice.
    std::printf(" %a", draw::unit(rng));
    std::printf(" %a", draw::real(rng, 0.1, 0.7));
    std::printf(" %a", draw::real(rng, 0.002, 0.03));
    std::printf(" %d", draw::chance(rng, 0.3) ? 1 : 0);
    std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    draw::shuffle(order, rng);
    for (int v : order) std::printf(" %d", v);
    std::printf("\n");
  }
  return 0;
}
