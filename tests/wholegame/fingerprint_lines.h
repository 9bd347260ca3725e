// The fingerprint of one whole game as a line of text, for comparing two builds (two
// revisions, or the native and the wasm build) seed by seed:
//   FINGERPRINT soak 12 0123456789abcdef screens=... tones=... files=... steps=... ending=...
#pragma once

#include <cstdint>
#include <string>

namespace estatium::wholegame {

enum class GameKind { soak, fuzz };

// Plays the game of that kind and seed (a soak game without the checks, which do not
// change what is shown; a fuzzed game as the fuzz run plays it) and describes it.
std::string fingerprintLine(GameKind kind, std::uint32_t seed);

}  // namespace estatium::wholegame
