// SPDX-License-Identifier: MIT
// The command line: read whole before anything else is opened, so that --help and
// --version work in pipes and scripts, and a mistake is reported before the terminal
// is touched.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace estatium {

struct Options {
  enum class Action { Play, Help, Version, Mistake };
  enum class Display { Automatic, Terminal, Window };

  Action action = Action::Play;
  Display display = Display::Automatic;
  bool mute = false;        // no sound at all, not even the warning beeps or the bell
  bool wholeScale = false;  // the window scales its screen by whole numbers only
  std::string host;         // --host: the room service to open a room for this game with
  std::string page;         // --page: the page the links of that room open
  std::string join;         // --join: the link of a room's seat to join as a guest
  std::string mistake;      // for Action::Mistake: one line saying what is wrong
};

// The options given after the program's name.
Options parseOptions(std::span<const std::string_view> args);

// The usage lines, printed after a mistake and at the top of the help.
std::string usageText();
// Everything --help prints: usage, options, the keys in brief, the saved game.
std::string helpText();
// What --version prints.
std::string versionText();

}  // namespace estatium
