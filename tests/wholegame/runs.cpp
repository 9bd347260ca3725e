// SPDX-License-Identifier: MIT
#include "tests/wholegame/runs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <tuple>

#include "core/saved_game.h"
#include "tests/support/draws.h"
#include "tests/wholegame/answerers.h"

namespace estatium::wholegame {

namespace {

// The most bursts of keys pasted in one fuzzed game.
constexpr int kMostPastes = 3;

}  // namespace

GameSetup soakSetup(std::uint32_t seed) {
  std::mt19937 rng(seed * 7919u + 17u);
  GameSetup s;
  s.seed = seed;
  static constexpr std::array<const char*, 6> kNames{"PC1", "PC2", "PC3", "PC4", "PCJOE", "PCX"};
  std::vector<std::string> pool(kNames.begin(), kNames.end());
  draw::shuffle(pool, rng);
  const int people = draw::between(rng, 1, 4);
  s.names.assign(pool.begin(), pool.begin() + people);
  // A single person without the computer only ends by running out of money.
  s.computerJoins = people == 1 ? draw::chance(rng, 0.9) : draw::chance(rng, 0.7);
  s.deal = draw::chance(rng, 0.5);
  s.colour = draw::chance(rng, 0.5);
  // Now and then a person sits among them, so that the computer's trade proposals are
  // answered and trades come about; without one, nobody is asked anything until the end.
  if (draw::chance(rng, 0.3)) s.names[static_cast<std::size_t>(draw::between(rng, 0, people - 1))] = "SAM";
  return s;
}

GameSetup fuzzSetup(std::uint32_t seed) {
  std::mt19937 rng(seed * 104729u + 3u);
  GameSetup s;
  s.seed = seed;
  // Distinct once cut or padded to five characters; "PC7" is played by the computer,
  // "pc" is not; the empty name is five blanks.
  static constexpr std::array<const char*, 12> kNames{"AL", "BOB", "CAROL", "JOHNNY", "JOHNSON", "PC7",
                                                      "pc", "",    "X",     "P",      "J J",     "9"};
  std::vector<std::string> pool(kNames.begin(), kNames.end());
  draw::shuffle(pool, rng);
  const int people = draw::between(rng, 1, 4);
  s.names.assign(pool.begin(), pool.begin() + people);
  s.computerJoins = draw::chance(rng, 0.7);
  s.deal = draw::chance(rng, 0.4);
  s.colour = draw::chance(rng, 0.5);

  // The answers, with refused ones in front now and then: a lower-case colour answer and
  // a wrong player count both bring the colour question back.
  std::vector<std::string>& lines = s.setupLines;
  if (draw::chance(rng, 0.2)) {
    lines.insert(lines.end(), {"y", "Yes"});
  }
  if (draw::chance(rng, 0.2)) {
    lines.insert(lines.end(), {"Y", "n", "No", std::to_string(draw::chance(rng, 0.5) ? 5 : 0)});
  }
  if (draw::chance(rng, 0.1)) {
    lines.insert(lines.end(), {"N", "N", "2.5"});
  }
  lines.push_back(s.colour ? "Y" : "N");
  lines.push_back(draw::chance(rng, 0.5) ? "N" : "No");
  lines.push_back(std::to_string(people));
  for (const std::string& n : s.names) lines.push_back(n);
  lines.push_back(s.computerJoins ? (draw::chance(rng, 0.5) ? "y" : "YES") : (draw::chance(rng, 0.5) ? "" : "nope"));
  lines.push_back(s.deal ? "yes" : "N");

  // Now and then a burst of keys pasted at a setup question: in front of the colour
  // answer, which refuses it, or as a name, which keeps its first five characters. Drawn
  // from a stream of their own, so that the other games are set up as before.
  std::mt19937 pasting(seed ^ 0x85ebca6bu);
  const auto burst = [&pasting] {
    std::string b(static_cast<std::size_t>(draw::between(pasting, 2, 10000)), ' ');
    for (char& c : b) c = static_cast<char>(draw::between(pasting, 33, 126));
    std::replace(b.begin(), b.end(), ',', '.');  // a comma would make the line a redo
    if (b[0] == '"') b[0] = '\'';
    return b;
  };
  if (draw::chance(pasting, 0.05)) lines.insert(lines.begin(), burst());
  if (draw::chance(pasting, 0.05)) {
    const auto name = std::find(lines.begin(), lines.end(), std::to_string(people)) + 1;
    if (name < lines.end()) *name = burst();
  }
  return s;
}

Limits soakLimits() {
  Limits l;
  l.maxSteps = 1000;
  l.maxKeys = 100000;
  return l;
}

Limits fuzzLimits() {
  Limits l;
  l.maxSteps = 400;
  // The keys of a game, and room on top for its pastes and the two of its setup.
  l.maxKeys = 40000 + (kMostPastes + 2) * FuzzPlayer::kLongestPaste;
  l.maxCallsPerStep = 1000000;
  return l;
}

CheckedReport playSoakGame(std::uint32_t seed, bool checked) {
  auto player = std::make_shared<std::unique_ptr<SensiblePlayer>>();
  const GameSetup setup = soakSetup(seed);
  const bool watched =
      std::none_of(setup.names.begin(), setup.names.end(), [](const std::string& n) { return n.rfind("PC", 0) != 0; });
  auto waitedFor = std::make_shared<std::set<std::string>>();
  // A fifth of the games keep their board at the end, to be read back by the reader.
  std::mt19937 saving(seed ^ 0x27d4eb2fu);
  const bool keepsTheBoard = draw::chance(saving, 0.2);
  const auto configure = [&](WholeGame& game) {
    *player = std::make_unique<SensiblePlayer>(game, seed);
    if (keepsTheBoard) (*player)->saveAnswer = "Y";
    game.answer = [p = player->get(), &game, watched, waitedFor] {
      // A game of computers only is watched: only the save question at its end may wait.
      if (watched && recognise(game.con.screen()) != Question::saveBoard) {
        waitedFor->insert(promptText(game.con.screen()));
      }
      return p->answer();
    };
  };
  CheckedReport r;
  if (checked) {
    r = playChecked(setup, soakLimits(), configure);
  } else {
    WholeGame game(setup, soakLimits());
    configure(game);
    r.game = game.play();
  }
  for (const std::string& q : (*player)->unknownQuestions) r.violations.push_back("a question no one expected: " + q);
  for (const std::string& q : *waitedFor) r.violations.push_back("a game of computers waited for a person at: " + q);
  return r;
}

namespace {

// Every field the saved game keeps must come back as it was written; cash and the pot
// are written with seven significant digits.
void compareWithSaved(const GameState& saved, const GameState& loaded, std::vector<std::string>& out) {
  const auto close = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a)); };
  const auto differs = [&out](const std::string& what, double a, double b) {
    out.push_back("resumed: " + what + " was saved as " + std::to_string(a) + " and read back as " + std::to_string(b));
  };
  if (saved.playerCount != loaded.playerCount) differs("playerCount", saved.playerCount, loaded.playerCount);
  if (!close(saved.freeParkingPot, loaded.freeParkingPot))
    differs("the pot", saved.freeParkingPot, loaded.freeParkingPot);
  for (int p = 1; p <= 5; ++p) {
    const Player& a = saved.player[p];
    const Player& b = loaded.player[p];
    const std::string who = "player " + std::to_string(p) + " ";
    if (p <= saved.playerCount && a.playerName != b.playerName)
      out.push_back("resumed: " + who + "name \"" + a.playerName + "\" read back as \"" + b.playerName + "\"");
    if (!close(a.cash, b.cash)) differs(who + "cash", a.cash, b.cash);
    for (const auto& [what, x, y] : {std::tuple{"deedCount", a.deedCount, b.deedCount},
                                     {"position", a.position, b.position},
                                     {"inJail", a.inJail, b.inJail},
                                     {"jailThrows", a.jailThrows, b.jailThrows},
                                     {"jailFreeCards", a.jailFreeCards, b.jailFreeCards}}) {
      if (x != y) differs(who + what, x, y);
    }
    for (int j = 1; j <= 40; ++j) {
      if (a.deeds[j] != b.deeds[j]) differs(who + "deed " + std::to_string(j), a.deeds[j], b.deeds[j]);
      if (saved.occupant[p][j] != loaded.occupant[p][j])
        differs(who + "token mark " + std::to_string(j), saved.occupant[p][j], loaded.occupant[p][j]);
    }
  }
  for (int sq = 1; sq <= 40; ++sq) {
    if (saved.square[sq].squareCode != loaded.square[sq].squareCode)
      differs("code of square " + std::to_string(sq), saved.square[sq].squareCode, loaded.square[sq].squareCode);
    if (saved.square[sq].buildings != loaded.square[sq].buildings)
      differs("buildings on square " + std::to_string(sq), saved.square[sq].buildings, loaded.square[sq].buildings);
  }
}

FuzzPlayer& fuzzAtTheKeyboard(WholeGame& game, std::shared_ptr<std::unique_ptr<FuzzPlayer>>& holder, std::uint32_t seed,
                              double nonsense, double endChance) {
  holder = std::make_shared<std::unique_ptr<FuzzPlayer>>(std::make_unique<FuzzPlayer>(game, seed));
  FuzzPlayer* p = holder->get();
  p->nonsense = nonsense;
  p->endChance = endChance;
  // A third of the games paste now and then, from a stream of their own.
  std::mt19937 pasting(seed ^ 0x1b873593u);
  if (draw::chance(pasting, 0.3)) {
    p->pastesLeft = draw::between(pasting, 1, kMostPastes);
    p->pasteChance = draw::real(pasting, 0.01, 0.1);
  }
  game.answer = [p] { return p->answer(); };
  game.mainLoopKey = [p] { return p->mainLoopKey(); };
  return *p;
}

// The board a fuzzed game saved, read back as a continued game ("Y" to "Is this a
// continuation of a prior game") and played on for a while with every check on.
void resume(std::uint32_t seed, CheckedReport& r, double nonsense) {
  GameSetup setup;
  setup.seed = seed ^ 0x2545f491u;
  setup.setupLines = {"Y", "Y"};
  Limits limits = fuzzLimits();
  limits.maxSteps = 100;
  std::shared_ptr<std::unique_ptr<FuzzPlayer>> player;
  std::vector<std::string> differences;
  CheckedReport again;
  try {
    again = playChecked(setup, limits, [&](WholeGame& game) {
      game.backend.fileContents[kSavedGameName] = r.savedFile;
      fuzzAtTheKeyboard(game, player, setup.seed, nonsense, 0.02);
      game.setUp();
      compareWithSaved(*r.savedBoard, game.g, differences);
    });
  } catch (const SetupRefused& e) {
    r.violations.push_back("resumed: the saved board could not be read back: " + e.end.message);
    return;
  }
  r.resumed = true;
  r.violations.insert(r.violations.end(), differences.begin(), differences.end());
  for (const std::string& v : again.violations) r.violations.push_back("resumed: " + v);
  if (again.failed() && again.violations.empty()) {
    r.violations.push_back(std::string("resumed: ") + endingName(again.game.ending) + ": " + again.game.detail);
  }
  r.game.steps += again.game.steps;
  r.game.keys += again.game.keys;
  r.readBack += again.readBack;
  r.pastes += (*player)->pastes;
  r.pastedKeys += (*player)->pastedKeys;
  for (Question q : (*player)->pastedAt) r.pastedAt.insert(questionName(q));
}

}  // namespace

CheckedReport playFuzzGame(std::uint32_t seed) {
  std::mt19937 rng(seed ^ 0x9e3779b9u);
  const bool failingDisk = draw::chance(rng, 0.1);
  const double nonsense = draw::real(rng, 0.1, 0.7);
  const double endChance = draw::real(rng, 0.002, 0.03);
  std::shared_ptr<std::unique_ptr<FuzzPlayer>> player;
  CheckedReport r = playChecked(fuzzSetup(seed), fuzzLimits(), [&](WholeGame& game) {
    fuzzAtTheKeyboard(game, player, seed, nonsense, endChance);
    // A disk that refuses every save: the game says so and asks again.
    if (failingDisk) game.backend.failWritesWith = "No space left on device";
  });
  for (Question q : (*player)->asked) r.questions.insert(questionName(q));
  r.pastes = (*player)->pastes;
  r.pastedKeys = (*player)->pastedKeys;
  for (Question q : (*player)->pastedAt) r.pastedAt.insert(questionName(q));
  if (r.game.saved && !r.failed()) resume(seed, r, nonsense);
  return r;
}

void Tally::add(const CheckedReport& r) {
  ++games;
  turns += r.game.steps;
  keys += r.game.keys;
  departures += r.departures;
  goPasses += r.goPasses;
  saved += r.game.saved ? 1 : 0;
  resumed += r.resumed ? 1 : 0;
  readBack += r.readBack;
  pastes += r.pastes;
  pastedKeys += r.pastedKeys;
  questions.insert(r.questions.begin(), r.questions.end());
  pastedAt.insert(r.pastedAt.begin(), r.pastedAt.end());
  endings[endingName(r.game.ending)] += 1;
  if (r.failed()) {
    ++failed;
    if (failures.size() < 10) failures.push_back(r.summary());
    const std::string first =
        r.violations.empty() ? std::string(endingName(r.game.ending)) + ": " + r.game.detail : r.violations.front();
    std::cout << "FAILED seed " << r.game.seed << ": " << first << "\n";
  }
}

std::string Tally::line(const std::string& kind) const {
  std::ostringstream s;
  s << "TALLY " << kind << " games=" << games << " turns=" << turns << " keys=" << keys << " departures=" << departures
    << " go=" << goPasses << " saved=" << saved << " resumed=" << resumed << " read_back=" << readBack
    << " pastes=" << pastes << " pasted_keys=" << pastedKeys << " failed=" << failed;
  for (const auto& [ending, n] : endings) {
    std::string key = ending;
    std::replace(key.begin(), key.end(), ' ', '_');
    s << " " << key << "=" << n;
  }
  return s.str();
}

int boundedShare(int optimised) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kDivisor = 8;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  constexpr int kDivisor = 8;
#elif defined(NDEBUG)
  constexpr int kDivisor = 1;
#else
  constexpr int kDivisor = 6;
#endif
#elif defined(NDEBUG)
  constexpr int kDivisor = 1;
#else
  constexpr int kDivisor = 6;
#endif
  return std::max(1, optimised / kDivisor);
}

}  // namespace estatium::wholegame
