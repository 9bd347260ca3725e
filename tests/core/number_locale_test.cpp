// SPDX-License-Identifier: MIT
// Numbers mean the same in every locale: those on the screen, in the saved game and typed
// at a question keep the point as their decimal mark while the process runs in a locale
// whose mark is a comma, as a terminal's user may have it. Each locale is made with
// localedef into a directory of the test's own, found through LOCPATH.
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "console/number_format.h"
#include "core/saved_game.h"
#include "tests/support/test_game.h"

namespace estatium {
namespace {

using testing::TestGame;

struct CommaLocale {
  const char* definition;  // the source localedef reads, with the UTF-8 character map
  const char* name;
};

void PrintTo(const CommaLocale& c, std::ostream* os) { *os << c.name; }

// Switches the whole process to a locale made for the test, and back to "C" afterwards.
class CommaLocaleTest : public ::testing::TestWithParam<CommaLocale> {
 protected:
  static void SetUpTestSuite() {
    directory_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("estatium-locales-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*directory_);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(*directory_, ignored);
    delete directory_;
    directory_ = nullptr;
  }

  void SetUp() override {
    const CommaLocale& c = GetParam();
    const std::filesystem::path made = *directory_ / c.name;
    if (!std::filesystem::exists(made / "LC_NUMERIC")) {
      // localedef may warn (and exit 1) and still make the locale: what it made counts.
      const std::string command =
          "localedef -i " + std::string(c.definition) + " -f UTF-8 '" + made.string() + "' >/dev/null 2>&1";
      [[maybe_unused]] const int status = std::system(command.c_str());
    }
    if (!std::filesystem::exists(made / "LC_NUMERIC")) {
      GTEST_SKIP() << "localedef could not make " << c.name << " (are localedef and the locale definitions, "
                   << "Debian's locales package, installed?)";
    }
    ::setenv("LOCPATH", directory_->c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, c.name), nullptr) << "the locale made in " << made;
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << c.name << " should write numbers with a comma";
  }

  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
  }

  // The same in the C locale, then the test's locale again.
  template <class F>
  static auto inTheCLocale(F f) {
    std::setlocale(LC_ALL, "C");
    auto result = f();
    std::setlocale(LC_ALL, GetParam().name);
    return result;
  }

  static inline std::filesystem::path* directory_ = nullptr;
};

TEST_P(CommaLocaleTest, TheScreensNumbersAreWrittenWithAPoint) {
  struct Case {
    double value;
    const char* bare;
    const char* field;  // the value in "$#######"
  };
  for (const Case& c :
       {Case{1417.5, " 1417.5 ", "$   1418"}, Case{-25.25, "-25.25 ", "$    -25"}, Case{0.5, " .5 ", "$      1"},
        Case{82.5, " 82.5 ", "$     83"}, Case{1e30, " 1E+30 ", "$%1E+30"}, Case{-3.4e38, "-3.4E+38 ", "$%-3.4E+38"}}) {
    EXPECT_EQ(formatNumber(c.value), c.bare) << c.value;
    EXPECT_EQ(formatUsing("$#######", c.value), c.field) << c.value;
  }
  // Beyond fifteen digits, printed whole when its field holds it.
  EXPECT_EQ(formatUsing("#################", 1e16), "10000000272564224");
}

TEST_P(CommaLocaleTest, TypedAmountsReadAsInTheCLocale) {
  EXPECT_EQ(parseNumberAnswer("82.5"), 82.5f);
  EXPECT_EQ(parseNumberAnswer(" -0.25 "), -0.25f);
  EXPECT_EQ(parseNumberAnswer("1.5E3"), 1500.0f);
  EXPECT_EQ(parseNumberAnswer(".5"), 0.5f);
  EXPECT_EQ(parseNumberAnswer("1,5"), std::nullopt);  // a comma is never a decimal mark
  EXPECT_EQ(valueOf("2.5"), 2.5f);
  EXPECT_EQ(valueOf(" 1500.5 "), 1500.5f);
  EXPECT_EQ(valueOf("1,5"), 1.0f);
}

TEST_P(CommaLocaleTest, ASavedBoardWithCentsIsWrittenAndReadBackAsInTheCLocale) {
  TestGame t{{"AL", "BO", "PC"}};
  t.g.player[1].cash = 1417.5f;  // after buying back a utility's mortgage
  t.g.player[2].cash = -25.25f;
  t.g.player[3].cash = 1500.5f;
  t.g.freeParkingPot = 82.5f;

  const std::string written = encodeSavedGame(t.g);
  const std::string inC = inTheCLocale([&] { return encodeSavedGame(t.g); });
  EXPECT_EQ(written, inC);
  EXPECT_NE(written.find("\r\n 1417.5 "), std::string::npos);
  EXPECT_EQ(written.find(','), std::string::npos);
  EXPECT_NE(written.find("\r\n 82.5 \r\n\x1A"), std::string::npos);

  // The file written in the C locale (a dot in "1500.5") reads back whole, cents included.
  TestGame resumed;
  ASSERT_NO_THROW(decodeSavedGame(resumed.g, inC));
  testing::expectReadBackExactly(resumed.g, t.g);
  EXPECT_EQ(resumed.g.player[3].cash, 1500.5f);
  EXPECT_EQ(resumed.g.freeParkingPot, 82.5f);
}

INSTANTIATE_TEST_SUITE_P(Locales, CommaLocaleTest,
                         ::testing::Values(CommaLocale{"de_DE", "de_DE.UTF-8"}, CommaLocale{"fr_FR", "fr_FR.UTF-8"}),
                         [](const auto& info) { return std::string(info.param.definition); });

}  // namespace
}  // namespace estatium
