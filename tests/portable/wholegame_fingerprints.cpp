// Whole games on the headless back end, one line of fingerprint a game, with no test
// framework, so that the native and the wasm build play the same seeds and compare:
//   wholegame_fingerprints soak|fuzz FIRST_SEED GAMES
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/wholegame/fingerprint_lines.h"

int main(int argc, char** argv) {
  using estatium::wholegame::GameKind;
  const bool soak = argc == 4 && std::strcmp(argv[1], "soak") == 0;
  const bool fuzz = argc == 4 && std::strcmp(argv[1], "fuzz") == 0;
  char* firstEnd = nullptr;
  char* gamesEnd = nullptr;
  const unsigned long first = argc == 4 ? std::strtoul(argv[2], &firstEnd, 10) : 0;
  const unsigned long games = argc == 4 ? std::strtoul(argv[3], &gamesEnd, 10) : 0;
  if ((!soak && !fuzz) || firstEnd == argv[2] || *firstEnd != '\0' || gamesEnd == argv[3] || *gamesEnd != '\0') {
    std::fprintf(stderr, "usage: wholegame_fingerprints soak|fuzz FIRST_SEED GAMES\n");
    return 2;
  }
  for (unsigned long i = 0; i < games; ++i) {
    const auto seed = static_cast<std::uint32_t>(first + i);
    std::printf("%s\n", estatium::wholegame::fingerprintLine(soak ? GameKind::soak : GameKind::fuzz, seed).c_str());
  }
  return 0;
}
