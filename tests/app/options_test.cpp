// SPDX-License-Identifier: MIT
// The command line as a script or a player types it.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app/options.h"

namespace estatium {
namespace {

// Checks the command-line parser by handing it argument lists and comparing the returned Options
// with what is expected, then checks the help and version texts directly. The lists hold only what
// follows the program's name, since a first word that is no option counts as a mistake. Accepted
// and refused command lines sit in separate tables, one row a case, and a loop parses each row
// afresh, so no state passes between cases.
Options parse(std::vector<std::string_view> args) { return parseOptions(args); }

TEST(Options, NoneGivenPlaysWithTheDisplayChosenAtRunTime) {
  const Options o = parse({});
  EXPECT_EQ(o.action, Options::Action::Play);
  EXPECT_EQ(o.display, Options::Display::Automatic);
  EXPECT_FALSE(o.mute);
  EXPECT_FALSE(o.wholeScale);
}

TEST(Options, EachOptionDoesWhatItSays) {
  struct Case {
    std::vector<std::string_view> args;
    Options::Action action;
    Options::Display display;
    bool mute;
    bool wholeScale;
  };
  using A = Options::Action;
  using D = Options::Display;
  // Of --version and --help the first given wins, so that pair expects Version. Parsing goes on
  // around --help, which is why --mute beside it is still recorded. Repeating --terminal is no
  // clash with itself.
  const Case cases[] = {
      {{"--help"}, A::Help, D::Automatic, false, false},
      {{"-h"}, A::Help, D::Automatic, false, false},
      {{"--version"}, A::Version, D::Automatic, false, false},
      {{"--terminal"}, A::Play, D::Terminal, false, false},
      {{"--window"}, A::Play, D::Window, false, false},
      {{"--mute"}, A::Play, D::Automatic, true, false},
      {{"--mute", "--window"}, A::Play, D::Window, true, false},
      {{"--terminal", "--terminal", "--mute"}, A::Play, D::Terminal, true, false},
      {{"--version", "--help"}, A::Version, D::Automatic, false, false},
      {{"--mute", "--help"}, A::Help, D::Automatic, true, false},
      {{"--"}, A::Play, D::Automatic, false, false},
      {{"--whole-scale"}, A::Play, D::Automatic, false, true},
      {{"--window", "--whole-scale", "--mute"}, A::Play, D::Window, true, true},
      // Without a window it has nothing to scale: a terminal ignores it.
      {{"--whole-scale", "--terminal"}, A::Play, D::Terminal, false, true},
  };
  for (const Case& c : cases) {
    const Options o = parse(c.args);
    // All rows share the same checks below, so the trace adds the row's arguments to a failure.
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(o.action, c.action);
    EXPECT_EQ(o.display, c.display);
    EXPECT_EQ(o.mute, c.mute);
    EXPECT_EQ(o.wholeScale, c.wholeScale);
    EXPECT_TRUE(o.mistake.empty());
  }
}

TEST(Options, OnlinePlayTakesItsValuesEitherWay) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view host, page, join;
  };
  // Only the first equals sign parts the name from the value: --join=join=abc gives "join=abc".
  const Case cases[] = {
      {{"--host", "http://127.0.0.1:4280"}, "http://127.0.0.1:4280", "", ""},
      {{"--host=http://h:1", "--page=http://p/x.html"}, "http://h:1", "http://p/x.html", ""},
      {{"--join", "http://p/#join=abc", "--terminal"}, "", "", "http://p/#join=abc"},
      {{"--join=join=abc"}, "", "", "join=abc"},
      {{"--join", "--mute"}, "", "", "--mute"},  // a value is taken as it stands
  };
  for (const Case& c : cases) {
    const Options o = parse(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    // A row refused by the parser prints its reason here.
    EXPECT_EQ(o.action, Options::Action::Play) << o.mistake;
    EXPECT_EQ(o.host, c.host);
    EXPECT_EQ(o.page, c.page);
    EXPECT_EQ(o.join, c.join);
  }
}

TEST(Options, AMistakeIsNamedInOneLineEvenBesideHelp) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view line;
  };
  // --hostess guards against matching --host by its beginning alone, and --whole-scale=2 against a
  // value given to a plain switch. An empty value, as in --host=, counts as none. After -- even
  // --mute is an argument. The clash message names --terminal first whatever the order typed.
  const Case cases[] = {
      {{"--colour"}, "unknown option '--colour'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-"}, "unknown option '-'"},
      {{"--help", "--nonsense"}, "unknown option '--nonsense'"},
      {{"ESTAT.DAT"}, "unexpected argument 'ESTAT.DAT'"},
      {{"--mute", ""}, "unexpected argument ''"},
      {{"--", "--mute"}, "unexpected argument '--mute'"},
      {{"--window", "--terminal"}, "--terminal and --window cannot be used together"},
      {{"--host"}, "--host needs the room service's URL"},
      {{"--host="}, "--host needs the room service's URL"},
      {{"--join"}, "--join needs a room's link"},
      {{"--host", "http://a", "--page"}, "--page needs the page's URL"},
      {{"--host", "http://a", "--join", "join=x"}, "--host and --join cannot be used together"},
      {{"--page", "http://p/"}, "--page goes with --host"},
      {{"--hostess"}, "unknown option '--hostess'"},
      {{"--whole-scale=2"}, "unknown option '--whole-scale=2'"},
  };
  for (const Case& c : cases) {
    const Options o = parse(c.args);
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(o.action, Options::Action::Mistake);
    EXPECT_EQ(o.mistake, c.line);
    EXPECT_EQ(o.mistake.find('\n'), std::string::npos);
  }
}

TEST(Options, TheHelpFitsTheScreenAndNamesWhatAPlayerLooksFor) {
  const std::string help = helpText();
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(help.rfind(usageText(), 0), 0u) << "the help opens with the usage";
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    // This must stop the test: npos + 1 wraps to 0, and the loop would start again from the first
    // line without end.
    ASSERT_NE(end, std::string::npos) << "the help ends with a newline";
    // The newline is not counted, so 79 bytes pass and 80 fail.
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    start = end + 1;
  }
  for (const char* word : {"--terminal", "--window", "--mute", "--whole-scale", "--help", "--version", "F10", "Escape",
                           "ESTAT.DAT", "current directory"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

TEST(Options, TheVersionIsTheProjectsOnOneLine) {
  EXPECT_EQ(versionText().rfind("estatium ", 0), 0u);
  EXPECT_EQ(versionText().back(), '\n');
  // An @ left in the text is taken as a placeholder that was never replaced.
  EXPECT_EQ(versionText().find('@'), std::string::npos) << "the version was not filled in";
}

}  // namespace
}  // namespace estatium
