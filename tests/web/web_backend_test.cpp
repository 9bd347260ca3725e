// SPDX-License-Identifier: MIT
// The web back end against a page of the test's own (the imports of web_imports.h): the
// page's events become the game's keys, the type-ahead drops the sixteenth key with one
// warning tone, the page going away is a hang-up, a page put away keeps the board aside and
// a game resumes it, an opened file is refused or starts the game again, waits ask for the
// blink alone, the frame reaches the canvas in the adapter's colours, and the stored files
// pass through whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/web_backend.h"
#include "platform/web/web_imports.h"

namespace {

// One call of estatium_web_wait with the arguments it had, so that a test can check how long the
// back end asked to wait and whether it let the wait be for blinking alone.
struct Wait {
  double ms;
  bool blinkOnly;
};

struct Tone {
  double hz;
  double seconds;
  bool beep;
};

// Who holds the saved games among the page's tabs.
enum class Holder { Nobody, ThisTab, OtherTab };

// The page: events come in batches, one batch a wait; the clock moves on by each wait.
struct FakePage {
  std::deque<std::vector<std::pair<estatium::PageEvent, std::string>>> batches;
  std::deque<std::pair<estatium::PageEvent, std::string>> ready;
  std::vector<Wait> waits;
  std::vector<Tone> tones;
  bool sounding = false;
  double clockMs = 1000;
  std::map<std::string, std::string> files;
  std::string unreadable;          // when set, reading fails with this reason
  std::string refuseWrites;        // when set, writing fails with this reason
  std::string refuseWritesOf;      // and when set too, only writing this file
  Holder holder = Holder::Nobody;  // of the saved games, among the page's tabs
  std::vector<std::string> notices;
  std::vector<std::pair<int, std::string>> endings;
  std::vector<int> endingHows;
  int gameStarts = 0;
  std::vector<std::string> keptAway;  // every board kept while put away
  std::optional<std::string> away;    // the board a page put away kept, as the page gives it
  int awayRefused = 0;
  std::vector<std::uint8_t> canvas = std::vector<std::uint8_t>(720 * 400 * 4, 0);
  int draws = 0;
  struct Lines {
    std::string asked;
    int caret;
    std::string menu;
  };
  std::vector<Lines> lines;  // what the screen asks, each time it was told
};

// The C imports take no context, so they reach the running test's page through this pointer,
// without a null check. SetUp sets it after the fixture's WebBackend is built and TearDown clears
// it before that is destroyed, so neither its constructor nor its destructor may call an import
// that reads it.
FakePage* page = nullptr;

// Lays out an answer as the imports return it: a 4-byte word, the 4-byte length, then the bytes,
// so an answer with no bytes takes 8. The memory comes from malloc and is not freed here; it
// passes to the caller.
std::uint8_t* block(std::int32_t word, const std::string& bytes) {
  auto* p = static_cast<std::uint8_t*>(std::malloc(8 + bytes.size()));
  const auto length = static_cast<std::int32_t>(bytes.size());
  std::memcpy(p, &word, 4);
  std::memcpy(p + 4, &length, 4);
  std::memcpy(p + 8, bytes.data(), bytes.size());
  return p;
}

// The glyph table the build made, read in binary so that no byte is changed. A file that does not
// open gives no bytes.
std::string builtTable() {
  std::ifstream in(ESTATIUM_GLYPH_TABLE_FILE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" {

void estatium_web_wait(double ms, int blinkOnly) {
  page->waits.push_back({ms, blinkOnly != 0});
  if (page->batches.empty()) {
    // A script run dry is a page going away, so that a test never waits for ever.
    page->ready.emplace_back(estatium::PageEvent::HangUp, "");
    return;
  }
  // New events go behind those not taken yet, so the order of arrival holds across waits.
  for (auto& event : page->batches.front()) page->ready.push_back(event);
  page->batches.pop_front();
  // The clock gets the whole wait even when the batch brought events. A wait of zero or less
  // leaves it where it is.
  if (ms > 0) page->clockMs += ms;
}

// Null tells the back end that nothing is left to take; otherwise the block's word is the event's
// kind and its bytes are the event's text.
std::uint8_t* estatium_web_take_event(void) {
  if (page->ready.empty()) return nullptr;
  const auto event = page->ready.front();
  page->ready.pop_front();
  return block(static_cast<std::int32_t>(event.first), event.second);
}

// The source is the whole frame, not a cut-out, so one offset serves both sides. For x 18 and y 16
// it is (16 * 720 + 18) * 4 = 46152. Pixels outside the rectangle keep what they had.
void estatium_web_draw(const std::uint8_t* rgba, int x, int y, int w, int h) {
  for (int r = y; r < y + h; ++r) {
    const std::size_t at = (static_cast<std::size_t>(r) * 720 + static_cast<std::size_t>(x)) * 4;
    std::memcpy(page->canvas.data() + at, rgba + at, static_cast<std::size_t>(w) * 4);
  }
  ++page->draws;
}

void estatium_web_tone(double hz, double seconds, int beep) { page->tones.push_back({hz, seconds, beep != 0}); }
int estatium_web_sounding(void) { return page->sounding ? 1 : 0; }
double estatium_web_now(void) { return page->clockMs; }
// Seconds since midnight: 46800 + 300 + 9 = 47109, which the time test expects back as 13:05:09.
int estatium_web_time_of_day(void) { return 13 * 3600 + 5 * 60 + 9; }

// The block's word tells the cases apart: 0 with the contents, 1 for no such file, 2 with the
// reason of a failure. The failure is looked at first, so it covers files that exist as well.
std::uint8_t* estatium_web_file_read(const char* name) {
  if (!page->unreadable.empty()) return block(2, page->unreadable);
  const auto found = page->files.find(name);
  return found == page->files.end() ? block(1, "") : block(0, found->second);
}

char* estatium_web_file_write(const char* name, const std::uint8_t* bytes, int length) {
  if (!page->refuseWrites.empty() && (page->refuseWritesOf.empty() || page->refuseWritesOf == name)) {
    return strdup(page->refuseWrites.c_str());
  }
  page->files[name] = std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  return nullptr;
}

std::uint8_t* estatium_web_glyph_table(void) { return block(0, builtTable()); }
int estatium_web_claim(void) {
  if (page->holder == Holder::OtherTab) return 0;
  page->holder = Holder::ThisTab;
  return 1;
}
void estatium_web_release_claim(void) {
  if (page->holder == Holder::ThisTab) page->holder = Holder::Nobody;
}
void estatium_web_ended(int exitCode, const char* message, int how) {
  page->endings.emplace_back(exitCode, message);
  page->endingHows.push_back(how);
}
void estatium_web_game_starts(void) { ++page->gameStarts; }
void estatium_web_notice(const char* text) { page->notices.emplace_back(text); }
std::uint8_t* estatium_web_panel_room(void) { return block(0, std::string(28, '\0')); }
void estatium_web_draw_panel(const std::uint8_t*, int, int, int, int, int, int) {}
std::uint8_t* estatium_web_away_read(void) { return page->away ? block(0, *page->away) : block(1, ""); }
char* estatium_web_away_keep(const std::uint8_t* bytes, int length) {
  page->keptAway.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  return nullptr;
}
void estatium_web_away_refused(void) {
  ++page->awayRefused;
  page->away.reset();
}
void estatium_web_lines(const char* asked, int caret, const char* menu) { page->lines.push_back({asked, caret, menu}); }
}

namespace estatium {
namespace {

class WebBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { page = &fake; }
  void TearDown() override { page = nullptr; }

  // The events of one wait.
  void then(std::vector<std::pair<PageEvent, std::string>> events) { fake.batches.push_back(std::move(events)); }
  // The text is the key's name, then, each after a tab, its place on the keyboard and the letters
  // of the modifiers held, as in "@\tKeyQ\tca".
  static std::pair<PageEvent, std::string> key(const std::string& name) { return {PageEvent::Key, name}; }

  FakePage fake;
  std::string opened;   // the file the opener was given
  std::string refusal;  // what the opener answers
  // Stores the file unless refusal is set, as the page's program does.
  WebBackend::SavedGameOpener opener() {
    // The lambda holds the fixture's address, so it sees a refusal set after the back end was
    // built. A non-empty answer is the reason the file was not taken.
    return [this](FileStore& files, const std::string& bytes) {
      // Noted before the refusal is looked at, so a test can check the bytes of a refused file
      // too.
      opened = bytes;
      if (!refusal.empty()) return refusal;
      try {
        files.replace("ESTAT.DAT", bytes);
      } catch (const FileError& e) {
        // A failed write becomes a refusal, so it reaches the player as a notice and the game goes
        // on instead of ending on the exception.
        return std::string(e.what());
      }
      return std::string();
    };
  }
  WebBackend web{opener()};
};

bool isKey(const Key& k, const Key& expected) {
  return k.kind == expected.kind && k.ch == expected.ch && k.scanCode == expected.scanCode;
}

TEST_F(WebBackendTest, ThePagesKeysTapsAndTypingBecomeTheGamesKeys) {
  Screen menu;
  const std::u32string entries = U"<F1>NXT <F2>BUY HOUSES <F3>ROLL";
  // The entries start at columns 1, 9 and 24 of row 25, so the tap at "25 26" falls on the 3 of
  // <F3>. The menu has to be presented before the tap, which is read against the screen shown.
  for (std::size_t i = 0; i < entries.size(); ++i) menu.at(25, static_cast<int>(i) + 1).ch = entries[i];
  web.present(menu);
  // Ten events make eight keys: Escape and 7 join into one, Shift gives none, and the newline
  // after é adds none, so a single '\r' comes before the @.
  then({key("F10\tF10\t"),
        key("y\tKeyY\t"),
        {PageEvent::Text, "é\n"},
        key("Enter\tNumpadEnter\t"),
        key("@\tKeyQ\tca"),
        {PageEvent::Tap, "25 26"},
        key("Escape\tEscape\t"),
        key("7\tDigit7\t"),
        key("Shift\tShiftLeft\t"),
        key("F2")});
  EXPECT_TRUE(isKey(web.waitKey(), Key::function(10)));
  EXPECT_TRUE(isKey(web.waitKey(), Key::character('y')));
  EXPECT_TRUE(isKey(web.waitKey(), Key::character(static_cast<char>(0x82)))) << "é, as its byte of the PC's set";
  EXPECT_TRUE(isKey(web.waitKey(), Key::character('\r'))) << "the keypad's Enter";
  EXPECT_TRUE(isKey(web.waitKey(), Key::character('@'))) << "AltGr (Ctrl with Alt) types a character";
  EXPECT_TRUE(isKey(web.waitKey(), Key::function(3))) << "a tap on <F3>ROLL";
  EXPECT_TRUE(isKey(web.waitKey(), Key::function(7))) << "Escape then 7";
  EXPECT_TRUE(isKey(web.waitKey(), Key::function(2))) << "Shift is no key of the game's; a name alone will do";
}

// The screen's rows from row 1, the cursor where it is said to stand.
Screen screenOf(const std::vector<std::u32string>& rows, int cursorRow, int cursorCol) {
  Screen s;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i)
      s.at(static_cast<int>(r) + 1, static_cast<int>(i) + 1).ch = rows[r][i];
  }
  s.cursorRow = cursorRow;
  s.cursorCol = cursorCol;
  return s;
}

TEST_F(WebBackendTest, ATapAnswersPressAnyKeyAsAKeyDoes) {
  std::vector<std::u32string> rows(25);
  rows[21] = U"PRESS ANY KEY TO CONTINUE...";
  rows[24] = U"<F1>NXT <F2>BUY HOUSES <F3>ROLL";
  web.present(screenOf(rows, 22, 29));
  then({{PageEvent::Tap, "10 40"}, {PageEvent::Tap, "25 10"}});
  EXPECT_TRUE(isKey(web.waitKey(), Key::character(' ')));
  EXPECT_TRUE(isKey(web.waitKey(), Key::function(2)));
  // At a question a tap off the menu types nothing.
  rows[21] = U"";
  rows[22] = U"May I play too? ";
  web.present(screenOf(rows, 23, 17));
  then({{PageEvent::Tap, "10 40"}, key("N")});
  EXPECT_TRUE(isKey(web.waitKey(), Key::character('N')));
}

TEST_F(WebBackendTest, ThePageIsToldWhatTheScreenAsksAsTheGameWaitsForAKey) {
  std::vector<std::u32string> rows(25);
  rows[22] = U"Are You Playing on a Color Computer (Y-N)? ";
  web.present(screenOf(rows, 23, 44));
  EXPECT_TRUE(fake.lines.empty()) << "told while the game only draws";
  then({key("y")});
  (void)web.waitKey();
  ASSERT_EQ(fake.lines.size(), 1u);
  EXPECT_EQ(fake.lines[0].asked, "Are You Playing on a Color Computer (Y-N)?");
  EXPECT_EQ(fake.lines[0].caret, 43);
  EXPECT_EQ(fake.lines[0].menu, "");
  // A key typed ahead is taken at once: nothing is asked.
  then({key("a"), key("b")});
  (void)web.waitKey();
  (void)web.waitKey();
  EXPECT_EQ(fake.lines.size(), 2u);
  rows[22] = U"TRADE WITH WHO...? \u00e9";
  rows[24] = U"<F3>ROLL <F9>SND <F10>END";
  web.present(screenOf(rows, 23, 21));
  then({key("F3")});
  (void)web.waitKey();
  ASSERT_EQ(fake.lines.size(), 3u);
  EXPECT_EQ(fake.lines[2].asked, "TRADE WITH WHO...? \xC3\xA9") << "in UTF-8";
  EXPECT_EQ(fake.lines[2].caret, 20);
  EXPECT_EQ(fake.lines[2].menu, "F3=ROLL\nF9=SND\nF10=END\n");
}

TEST_F(WebBackendTest, AnEscapeAloneReachesTheGameWhenItsSecondIsOver) {
  then({key("Escape")});
  // Without these the script would run dry before the second was over, and the hang-up would come
  // in place of the Escape.
  for (int i = 0; i < 8; ++i) then({});  // waits until the second is over
  EXPECT_TRUE(isKey(web.waitKey(), Key::character(27)));
  // With fewer than two waits the loop below would check nothing.
  ASSERT_GE(fake.waits.size(), 2u);
  // Wait 0 is the one that brings the Escape, so the rule starts with the wait after it.
  for (std::size_t i = 1; i < fake.waits.size(); ++i) {
    // A page nobody sees skips the waits for blinking alone: the Escape would never come.
    EXPECT_FALSE(fake.waits[i].blinkOnly) << "wait " << i << " is for the Escape's second too";
  }
}

TEST_F(WebBackendTest, TheSixteenthKeyTypedAheadIsDroppedWithOneWarningTone) {
  std::vector<std::pair<PageEvent, std::string>> flood;
  // Keys a to t: a to o fill the fifteen places and the five from p on are dropped, yet one tone
  // is expected, not five.
  for (int i = 0; i < 20; ++i) flood.push_back(key(std::string(1, static_cast<char>('a' + i))));
  then(flood);
  // A sleep takes in the page's events but hands no key to the game, so they pile up.
  web.sleep(0.5);
  ASSERT_EQ(fake.tones.size(), 1u);
  EXPECT_EQ(fake.tones[0].hz, KeyBuffer::kWarningHz);
  EXPECT_EQ(fake.tones[0].seconds, KeyBuffer::kWarningSeconds);
  EXPECT_TRUE(fake.tones[0].beep);
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(isKey(web.pollKey(), Key::character(static_cast<char>('a' + i))));
  EXPECT_TRUE(web.pollKey().empty());
}

TEST_F(WebBackendTest, NoWarningToneSoundsOverTheGamesOwn) {
  fake.sounding = true;
  // Two keys more than the buffer holds, so only the tone already sounding keeps the warning back.
  std::vector<std::pair<PageEvent, std::string>> flood(17, key("x"));
  then(flood);
  web.sleep(0.5);
  EXPECT_TRUE(fake.tones.empty());
}

TEST_F(WebBackendTest, ThePageGoingAwayIsAHangUp) {
  then({key("a"), {PageEvent::HangUp, ""}});
  try {
    web.sleep(1);
    FAIL() << "no hang-up";
  } catch (const PlatformExit& exit) {
    EXPECT_TRUE(exit.hungUp);
    // 128 plus 1, the number of SIGHUP: the usual exit code of a program ended by a hang-up.
    EXPECT_EQ(exit.exitCode, 129);
  }
}

// Put away (hidden, frozen), the page keeps the board the game gives at once, and again
// each time it changes until the page is shown; never while another tab holds the saved
// games, nor when the game has no board to keep.
TEST_F(WebBackendTest, APagePutAwayKeepsTheBoardAsItChangesUntilItIsShown) {
  std::optional<std::string> board = "turn 1";
  web.keepWhileAway([&board] { return board; });
  ASSERT_TRUE(web.files().claim());
  // One wait a sleep, with the page's events of that wait.
  const auto wait = [this](WebBackend& tab, std::vector<std::pair<PageEvent, std::string>> events) {
    then(std::move(events));
    tab.sleep(0.01);
  };
  wait(web, {key("a")});
  EXPECT_TRUE(fake.keptAway.empty()) << "kept in sight";

  wait(web, {{PageEvent::PutAway, ""}});
  wait(web, {});
  EXPECT_EQ(fake.keptAway, (std::vector<std::string>{"turn 1"})) << "kept once, as it did not change";
  board = "turn 2";
  wait(web, {});
  wait(web, {{PageEvent::PutAway, ""}});
  EXPECT_EQ(fake.keptAway, (std::vector<std::string>{"turn 1", "turn 2", "turn 2"}))
      << "kept as it changed, and again when frozen";

  wait(web, {{PageEvent::Wake, ""}});
  board = "turn 3";
  wait(web, {});
  EXPECT_EQ(fake.keptAway.size(), 3u) << "kept while shown again";

  fake.keptAway.clear();
  board.reset();
  wait(web, {{PageEvent::PutAway, ""}});
  EXPECT_TRUE(fake.keptAway.empty()) << "no game in play";

  WebBackend other(opener());
  other.keepWhileAway([] { return std::optional<std::string>("the other tab's"); });
  fake.holder = Holder::OtherTab;
  EXPECT_FALSE(other.files().claim());
  wait(other, {{PageEvent::PutAway, ""}});
  EXPECT_TRUE(fake.keptAway.empty()) << "kept by a tab that plays without saving";

  web.keepWhileAway(nullptr);
  wait(web, {{PageEvent::PutAway, ""}});
  EXPECT_TRUE(fake.keptAway.empty()) << "kept with no game";
}

// A game that reads the saved game resumes the board a page put away kept, when the reader
// takes it; one it refuses is forgotten. A copy aside takes the saved game itself.
TEST_F(WebBackendTest, TheBoardKeptAwayIsResumedInPlaceOfTheSavedGame) {
  const auto isSaved = [](const std::string& bytes) { return bytes.starts_with("saved"); };
  fake.files["ESTAT.DAT"] = "saved with F10";
  EXPECT_EQ(web.files().read("ESTAT.DAT"), "saved with F10") << "no board kept away";
  fake.away = "saved while away";
  EXPECT_EQ(web.files().read("ESTAT.DAT"), "saved with F10") << "the back end was not told what it stands for";

  web.resumeAwayBoardAs("ESTAT.DAT", isSaved);
  EXPECT_EQ(web.files().read("ESTAT.DAT"), "saved while away");
  EXPECT_FALSE(web.files().read("ESTAT.BAK"));
  ASSERT_TRUE(web.files().claim());
  EXPECT_EQ(web.files().copyAside("ESTAT.DAT", "ESTAT.BAK", isSaved).kind, FileStore::CopyOutcome::Kind::Copied);
  EXPECT_EQ(fake.files["ESTAT.BAK"], "saved with F10") << "the copy aside is the saved game's";
  EXPECT_EQ(fake.awayRefused, 0);

  fake.away = "damaged";
  EXPECT_EQ(web.files().read("ESTAT.DAT"), "saved with F10");
  EXPECT_EQ(fake.awayRefused, 1);
  EXPECT_FALSE(fake.away) << "the damaged board is still offered";
}

TEST_F(WebBackendTest, AFileTheReaderRefusesIsNotOpenedAndTheGameGoesOn) {
  refusal = "ESTAT.DAT line 3: not a number";
  fake.files["ESTAT.DAT"] = "the stored game";
  // The n after the file shows that a refusal does not stop the events behind it.
  then({{PageEvent::Open, "damaged"}, key("n")});
  EXPECT_TRUE(isKey(web.waitKey(), Key::character('n')));
  EXPECT_EQ(opened, "damaged");
  ASSERT_FALSE(fake.notices.empty());
  EXPECT_EQ(fake.notices.back(), "Not opened: ESTAT.DAT line 3: not a number");
  EXPECT_EQ(fake.files["ESTAT.DAT"], "the stored game");
}

TEST_F(WebBackendTest, AFileTheReaderTakesIsStoredAndTheGameStartsAgain) {
  then({key("a"), {PageEvent::Open, "a good file"}});
  EXPECT_THROW(
      {
        try {
          web.sleep(1);
        } catch (const PlatformExit& exit) {
          // EXPECT_THROW checks the type alone, so the flag is looked at here and the exception
          // thrown on for it to see.
          EXPECT_FALSE(exit.hungUp) << "the board in play is not kept";
          throw;
        }
      },
      PlatformExit);
  EXPECT_EQ(fake.files["ESTAT.DAT"], "a good file");
  EXPECT_TRUE(web.pollKey().empty()) << "keys typed before belong to the game that ended";
}

TEST_F(WebBackendTest, AWaitForAKeyAsksForTheBlinkAloneAndASleepForItsTime) {
  // The first wait brings nothing, so waitKey has to wait again before the k arrives.
  then({});
  then({key("k")});
  web.waitKey();
  ASSERT_FALSE(fake.waits.empty());
  EXPECT_TRUE(fake.waits[0].blinkOnly) << "the cursor's blink is all a waiting game needs";
  // The extra millisecond leaves room for rounding.
  EXPECT_LE(fake.waits[0].ms, kCursorHalfPeriod * 1000 + 1);

  // Drops the waits of waitKey, which would fail the check on the sleep's own.
  fake.waits.clear();
  // Three waits at most may make up the sleep; a fourth would find the script dry and hang up.
  then({});
  then({});
  then({});
  web.sleep(0.6);
  ASSERT_FALSE(fake.waits.empty());
  for (const Wait& w : fake.waits) EXPECT_FALSE(w.blinkOnly);
}

TEST_F(WebBackendTest, TheFrameReachesTheCanvasInTheAdaptersColours) {
  Screen s;
  // A full block shows only its foreground, colour 12, and the space after it only its background,
  // colour 14, so one pixel of each cell is enough to tell the colour.
  s.at(2, 3) = Cell{U'█', 12, 1, false};
  s.at(2, 4) = Cell{U' ', 7, 14, false};
  web.present(s);
  ASSERT_GT(fake.draws, 0);
  // The middle of a cell of 9 by 16 pixels. Row 2, column 3 gives y = 16 + 8 = 24 and x = 18 + 4 =
  // 22, so the byte offset is (24 * 720 + 22) * 4 = 69208.
  auto pixel = [&](int row, int col) {
    const std::size_t at =
        ((static_cast<std::size_t>(row - 1) * 16 + 8) * 720 + static_cast<std::size_t>(col - 1) * 9 + 4) * 4;
    return std::vector<int>(fake.canvas.begin() + static_cast<std::ptrdiff_t>(at),
                            fake.canvas.begin() + static_cast<std::ptrdiff_t>(at) + 4);
  };
  EXPECT_EQ(pixel(2, 3), (std::vector<int>{0xFF, 0x55, 0x55, 0xFF}));
  EXPECT_EQ(pixel(2, 4), (std::vector<int>{0xFF, 0xFF, 0x55, 0xFF}));
  // An untouched cell is painted as well: the canvas began with alpha 0, and only drawing makes it
  // opaque.
  EXPECT_EQ(pixel(1, 1), (std::vector<int>{0, 0, 0, 0xFF}));

  const int before = fake.draws;
  web.present(s);
  EXPECT_EQ(fake.draws, before) << "nothing changed, nothing drawn";
  then({{PageEvent::Redraw, ""}});
  web.sleep(0.01);
  EXPECT_GT(fake.draws, before) << "a redraw asked for paints again";
}

TEST_F(WebBackendTest, TheLastScreenStaysUntilANewGameIsAskedFor) {
  // This batch holds no NewGame, so the last screen must outlast it, Enter included.
  then({key("a"), key("Enter")});
  // The b comes behind the request in the same batch and must be dropped too.
  then({{PageEvent::NewGame, ""}, key("b")});
  web.holdLastScreen(0, "the winner");
  ASSERT_EQ(fake.endings.size(), 1u);
  EXPECT_EQ(fake.endings[0], (std::pair<int, std::string>{0, "the winner"}));
  EXPECT_TRUE(web.pollKey().empty()) << "keys at the last screen are no answers to the next game";
}

TEST_F(WebBackendTest, StoredFilesPassThroughWholeAndFailuresSayWhy) {
  // The length is given because a string made from the literal alone would end at its zero byte.
  // The bytes also hold a line end and 0x1A, which a text-mode copy could change or stop at.
  const std::string bytes("line\r\n\x82\x1A\0end", 11);
  web.files().replace("ESTAT.DAT", bytes);
  EXPECT_EQ(fake.files["ESTAT.DAT"], bytes);
  EXPECT_EQ(web.files().read("ESTAT.DAT"), bytes);
  // A missing file is an empty result, not an exception; only a failed read throws, as the last
  // check shows.
  EXPECT_FALSE(web.files().read("ESTAT.BAK"));

  fake.refuseWrites = "the browser's storage for this page is full";
  try {
    web.files().replace("ESTAT.DAT", "new");
    FAIL() << "no failure";
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), "cannot write ESTAT.DAT: the browser's storage for this page is full");
  }
  // A write that fails leaves the earlier contents in place.
  EXPECT_EQ(fake.files["ESTAT.DAT"], bytes);

  fake.unreadable = "access denied";
  EXPECT_THROW(web.files().read("ESTAT.DAT"), FileError);
}

TEST_F(WebBackendTest, WhileAnotherTabHoldsTheSavedGamesNothingIsWritten) {
  fake.holder = Holder::OtherTab;
  EXPECT_FALSE(web.files().claim());
  EXPECT_THROW(web.files().replace("ESTAT.DAT", "board"), FileError);
  // The exception alone would not show that nothing had reached the store before it was thrown.
  EXPECT_TRUE(fake.files.empty());
  fake.holder = Holder::Nobody;
  EXPECT_TRUE(web.files().claim()) << "the other tab has gone";
  web.files().replace("ESTAT.DAT", "board");
  EXPECT_EQ(fake.files["ESTAT.DAT"], "board");
}

// A game that ended holds the saved games no longer: a tab opened meanwhile takes them
// (and this tab's next game gets the question), or this tab's next game takes them again.
TEST_F(WebBackendTest, AGameThatEndedLetsTheSavedGamesGo) {
  // Both passes use the same back end, so the second also shows that a tab can claim again after
  // its game has ended.
  for (const bool otherTabOpened : {false, true}) {
    SCOPED_TRACE(otherTabOpened ? "another tab opened at the last screen" : "no other tab");
    fake.holder = Holder::Nobody;
    ASSERT_TRUE(web.files().claim());
    then({{PageEvent::NewGame, ""}});
    web.holdLastScreen(0, "");
    EXPECT_EQ(fake.holder, Holder::Nobody) << "the ended game still holds the saved games";
    // Stands for a tab that takes the saved games between the end of one game here and the start
    // of the next.
    if (otherTabOpened) fake.holder = Holder::OtherTab;
    EXPECT_EQ(web.files().claim(), !otherTabOpened);
  }
}

// A file opened in a tab writes once the saved games are that tab's: at its own last
// screen, or after the tab that held them at its start has let them go; never while
// another tab's game holds them.
TEST_F(WebBackendTest, AFileOpenedIsStoredWhenNoOtherTabsGameHoldsTheSavedGames) {
  struct Case {
    const char* what;
    bool endedHere;  // this tab's game ended and its last screen stands
    Holder atOpen;   // who holds the saved games as the file is opened
    bool stored;
  };
  const Case cases[] = {
      {"at this tab's last screen", true, Holder::Nobody, true},
      {"at this tab's last screen, another tab's game playing", true, Holder::OtherTab, false},
      {"the tab that held them at this one's start has ended", false, Holder::Nobody, true},
      {"the tab that held them at this one's start plays on", false, Holder::OtherTab, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A back end of its own for each case, so that no claim or ended game is carried over from the
    // case before.
    WebBackend tab(opener());
    fake.files.clear();
    fake.notices.clear();
    // The holder as this tab starts: its claim succeeds just in the cases where its own game is to
    // end here.
    fake.holder = c.endedHere ? Holder::Nobody : Holder::OtherTab;
    EXPECT_EQ(tab.files().claim(), c.endedHere);
    if (c.endedHere) {
      then({{PageEvent::NewGame, ""}});
      tab.holdLastScreen(0, "");
    }
    // Changed only after the start is played out, so a stored file shows that the write claims the
    // saved games anew and does not go by the first answer.
    fake.holder = c.atOpen;
    then({{PageEvent::Open, "a good file"}});
    bool restarted = false;
    try {
      tab.sleep(0.01);
    } catch (const PlatformExit&) {
      restarted = true;
    }
    // A restart and a stored file go together: a file that could not be written must leave the tab
    // running.
    EXPECT_EQ(restarted, c.stored);
    EXPECT_EQ(fake.files.contains("ESTAT.DAT"), c.stored);
    if (!c.stored) {
      ASSERT_FALSE(fake.notices.empty());
      EXPECT_EQ(fake.notices.back(),
                "Not opened: cannot write ESTAT.DAT: a game is already being played in another tab of this page");
    } else {
      // Writing the file took the claim and the restart did not give it up, so no other tab can
      // step in between.
      EXPECT_EQ(fake.holder, Holder::ThisTab);
      EXPECT_TRUE(tab.files().claim()) << "the game started for the file has the saved games";
    }
  }
}

TEST_F(WebBackendTest, ASavedGameIsCopiedAsideOnlyWhenItIsOne) {
  // The caller decides what counts as a saved game; here it is a file that begins with "saved".
  const auto isSaved = [](const std::string& bytes) { return bytes.starts_with("saved"); };
  EXPECT_EQ(web.files().copyAside("ESTAT.DAT", "ESTAT.BAK", isSaved).kind, FileStore::CopyOutcome::Kind::NoFile);
  fake.files["ESTAT.DAT"] = "junk";
  const auto refused = web.files().copyAside("ESTAT.DAT", "ESTAT.BAK", isSaved);
  EXPECT_EQ(refused.kind, FileStore::CopyOutcome::Kind::NotCopied);
  // The refused file must leave no copy behind, since a copy of junk could replace a good one.
  EXPECT_FALSE(fake.files.contains("ESTAT.BAK"));
  fake.files["ESTAT.DAT"] = "saved board";
  EXPECT_EQ(web.files().copyAside("ESTAT.DAT", "ESTAT.BAK", isSaved).kind, FileStore::CopyOutcome::Kind::Copied);
  EXPECT_EQ(fake.files["ESTAT.BAK"], "saved board");
}

// The saved game is not replaced when the copy of it could not be stored: in a full
// browser store a smaller file would still fit, and the game saved before would be lost.
TEST_F(WebBackendTest, ASavedGameWhoseCopyCouldNotBeStoredIsNotReplaced) {
  const auto isSaved = [](const std::string&) { return true; };
  fake.files["ESTAT.DAT"] = "saved board";
  fake.refuseWrites = "the browser's storage for this page is full";
  fake.refuseWritesOf = "ESTAT.BAK";
  EXPECT_THROW(web.files().copyAside("ESTAT.DAT", "ESTAT.BAK", isSaved), FileError);
  try {
    web.files().replace("ESTAT.DAT", "new");
    FAIL() << "the saved game was replaced";
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), "cannot write ESTAT.DAT: the browser's storage for this page is full");
  }
  EXPECT_EQ(fake.files["ESTAT.DAT"], "saved board");
  EXPECT_FALSE(fake.files.contains("ESTAT.BAK"));

  fake.refuseWrites.clear();
  EXPECT_EQ(web.files().copyAside("ESTAT.DAT", "ESTAT.BAK", isSaved).kind, FileStore::CopyOutcome::Kind::Copied);
  web.files().replace("ESTAT.DAT", "new");
  EXPECT_EQ(fake.files["ESTAT.DAT"], "new") << "once there is room, the next save is written";
}

// The page's line after a game says whether the board was saved in it, or whether the
// game ended because another tab holds the saved games.
TEST_F(WebBackendTest, TheEndingSaysWhetherTheBoardWasSaved) {
  struct Case {
    const char* what;
    bool copied;  // the saved game before was copied aside
    bool written;
    bool playedElsewhere;
    int how;
  };
  const Case cases[] = {
      {"nothing written", false, false, false, kEstatiumGameOver},
      {"the board written", true, true, false, kEstatiumBoardSaved},
      {"the board before copied aside, the board itself refused", true, false, false, kEstatiumGameOver},
      {"another tab holds the saved games", false, false, true, kEstatiumPlayedElsewhere},
  };
  const auto isSaved = [](const std::string&) { return true; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake.endingHows.clear();
    fake.holder = Holder::Nobody;
    fake.files["ESTAT.DAT"] = "board before";
    web.gameStarts();
    ASSERT_TRUE(web.files().claim());
    if (c.copied) (void)web.files().copyAside("ESTAT.DAT", "ESTAT.BAK", isSaved);
    fake.refuseWrites = c.written ? "" : "the browser's storage for this page is full";
    fake.refuseWritesOf = "ESTAT.DAT";
    if (c.copied) {
      try {
        web.files().replace("ESTAT.DAT", "board");
      } catch (const FileError&) {
        EXPECT_FALSE(c.written);
      }
    }
    fake.refuseWrites.clear();
    then({{PageEvent::NewGame, ""}});
    web.holdLastScreen(c.playedElsewhere ? 1 : 0, "", c.playedElsewhere);
    ASSERT_EQ(fake.endingHows.size(), 1u);
    EXPECT_EQ(fake.endingHows[0], c.how);
  }
  EXPECT_EQ(fake.gameStarts, 4);
}

TEST_F(WebBackendTest, TheTimeOfDayIsThePagesLocalTime) {
  const TimeOfDay t = web.timeOfDay();
  EXPECT_EQ(t.hours, 13);
  EXPECT_EQ(t.minutes, 5);
  EXPECT_EQ(t.seconds, 9);
}

}  // namespace
}  // namespace estatium
