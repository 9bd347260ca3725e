/*
 * Plays one whole game by kind and seed while a fingerprint is taken, then puts its hash and
 * counts beside the report's steps and ending in one line.
 */
#include "tests/wholegame/fingerprint_lines.h"

#include <cstdio>

#include "tests/support/fingerprint.h"
#include "tests/wholegame/runs.h"

namespace estatium::wholegame {

std::string fingerprintLine(GameKind kind, std::uint32_t seed) {
  Fingerprint f;
  // Declared outside the block because the line needs it after the recording scope has closed; the
  // totals are read only then.
  GameReport report;
  {
    FingerprintScope scope(f);
    report = kind == GameKind::soak ? playSoakGame(seed, false).game : playFuzzGame(seed).game;
  }
  char line[256];
  std::snprintf(line, sizeof line, "FINGERPRINT %s %u %016llx screens=%llu tones=%llu files=%llu steps=%llu ending=%s",
                kind == GameKind::soak ? "soak" : "fuzz", static_cast<unsigned>(seed),
                static_cast<unsigned long long>(f.value()), static_cast<unsigned long long>(f.screens()),
                static_cast<unsigned long long>(f.tones()), static_cast<unsigned long long>(f.files()),
                static_cast<unsigned long long>(report.steps), endingName(report.ending));
  return line;
}

}  // namespace estatium::wholegame
