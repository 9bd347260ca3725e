// SPDX-License-Identifier: MIT
// Where a terminal puts the panel beside the screen, and the remembered choice to show it:
// the rooms of terminals of many sizes, and the settings file read as untrusted; how often
// a back end paints it again.
#include "platform/shared/panel_place.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/shared/panel_pace.h"

namespace estatium {
namespace {

// Painted again as the game changes it, at most twenty times a second; at once before a
// wait; never without a change.
TEST(PanelPace, AtMostTwentyTimesASecondAndAtOnceBeforeAWait) {
  PanelPace pace;
  EXPECT_FALSE(pace.due(0, true)) << "no change: nothing to paint";
  pace.mark();
  EXPECT_TRUE(pace.due(0)) << "the first change";
  pace.painted(0);
  EXPECT_FALSE(pace.due(1, true)) << "painted, and no change since";
  pace.mark();
  EXPECT_FALSE(pace.due(0.04)) << "a change too soon after the last painting";
  EXPECT_TRUE(pace.due(0.04, true)) << "a wait paints it at once";
  EXPECT_TRUE(pace.due(0.05)) << "a twentieth of a second later";
}

struct RoomCase {
  int cols, rows;
  PanelRoom room;
};

TEST(PanelPlace, TheRoomOfATerminalOfEachSize) {
  using P = PanelRoom::Place;
  const std::vector<RoomCase> cases = {
      {80, 25, {}},                                               // exactly the screen: untouched
      {113, 25, {}},                                              // 33 columns beside: too few for the ring
      {114, 25, {P::side, 25, 34, 0}},                            // enough columns
      {120, 40, {P::side, 40, 40, 0}},                            // wider and taller: at the side
      {80, 35, {}},                                               // 10 rows under: too few
      {80, 36, {P::below, 11, 80, 0}},                            // enough rows
      {100, 50, {P::below, 25, 100, 0}},                          // taller, not wide enough for the side
      {79, 60, {}},                                               // too narrow for the screen itself
      {1000, 500, {P::side, kPanelMostRows, kPanelMostCols, 0}},  // held to the most
      {80, 500, {P::below, kPanelMostRows, 80, 0}},
  };
  for (const RoomCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    EXPECT_EQ(terminalPanelRoom(c.cols, c.rows, 0), c.room);
  }
  EXPECT_EQ(terminalPanelRoom(120, 40, 7).scrollBack, 7);
}

class PanelSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("estatium-panel-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "config" / "estatium" / "panel").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void write(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    std::ofstream(path_, std::ios::binary) << text;
  }
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(PanelSettingTest, ShownUntilHiddenAndTheChoiceKept) {
  EXPECT_TRUE(panelShownSetting(path_));  // no file: shown
  EXPECT_TRUE(panelShownSetting(std::nullopt));
  ASSERT_TRUE(rememberPanelShown(path_, false));  // makes the folders
  EXPECT_FALSE(panelShownSetting(path_));
  ASSERT_TRUE(rememberPanelShown(path_, true));
  EXPECT_TRUE(panelShownSetting(path_));
  EXPECT_FALSE(rememberPanelShown(std::nullopt, false));
  // Nothing left behind but the file.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path_).parent_path()))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"panel"});
}

TEST_F(PanelSettingTest, AnythingButHiddenIsNoChoice) {
  for (const std::string& text :
       std::vector<std::string>{"hidden", "HIDDEN\n", "hidden\nhidden\n", std::string(4096, 'x'), ""}) {
    write(text);
    EXPECT_TRUE(panelShownSetting(path_)) << text.substr(0, 20);
  }
  // A folder, a FIFO and a link in the file's place are not read.
  std::filesystem::remove(path_);
  std::filesystem::create_directory(path_);
  EXPECT_TRUE(panelShownSetting(path_));
  std::filesystem::remove(path_);
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  EXPECT_TRUE(panelShownSetting(path_));  // and never waits
  std::filesystem::remove(path_);
  const std::string target = (dir_ / "elsewhere").string();
  std::ofstream(target) << "hidden\n";
  std::filesystem::create_symlink(target, path_);
  EXPECT_TRUE(panelShownSetting(path_));
  // A place that cannot be written: the choice is not kept, and nothing breaks.
  std::filesystem::remove(path_);
  EXPECT_FALSE(rememberPanelShown((dir_ / "elsewhere" / "panel").string(), false));
}

TEST(PanelPlace, TheSettingsFileFromTheEnvironment) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::string savedConfig = config ? config : "", savedHome = home ? home : "";
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(panelSettingPath(), "/cfg/estatium/panel");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: as if unset
  ::setenv("HOME", "/home/al", 1);
  EXPECT_EQ(panelSettingPath(), "/home/al/.config/estatium/panel");
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  EXPECT_EQ(panelSettingPath(), std::nullopt);
  if (config) ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  if (home) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace estatium
