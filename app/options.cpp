// SPDX-License-Identifier: MIT
#include "app/options.h"

#include <optional>

#include "estatium_version.h"

namespace estatium {

// Turns the argument list into one Options value and supplies the texts that main prints for help,
// version and mistakes. The parser goes through the arguments once from left to right and returns
// at the first one it cannot accept; rules about pairs of options wait until the loop ends, so the
// order in which they were typed does not matter. Nothing is printed or opened here: the outcome
// travels in the action field, with a line of explanation when that is Mistake. The help text
// starts with the usage text, so the two stay in step.
Options parseOptions(std::span<const std::string_view> args) {
  Options o;
  bool terminal = false;
  bool window = false;
  // Returns a copy of o, so a caller can return the result directly; settings read before the
  // mistake remain in it.
  const auto mistake = [&o](std::string line) {
    o.action = Options::Action::Mistake;
    o.mistake = std::move(line);
    return o;
  };
  // Once set by --, even --mute counts as an unexpected argument, since the program takes no
  // positional ones.
  bool optionsEnded = false;
  // An option with a value takes it as --name=VALUE or from the next argument.
  const auto valueOf = [&args](std::size_t& i, std::string_view name) -> std::optional<std::string> {
    const std::string_view arg = args[i];
    // For --host=U the character at index 6 is '=' and the value starts at 7; --hosts has 's'
    // there and ends up as an unknown option.
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
      return std::string(arg.substr(name.size() + 1));
    if (arg != name) return std::nullopt;
    // A missing value becomes an empty string, not nullopt, so the caller reports it just like
    // --host= with nothing after it.
    if (i + 1 >= args.size()) return std::string();
    // Moves the loop's own index, so the value is not read again as an option: with --host U
    // --mute, i goes from 0 to 1 and the loop resumes at 2. The next argument is taken even if it
    // starts with a dash.
    return std::string(args[++i]);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    std::optional<std::string> value;
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (optionsEnded || arg.empty() || arg[0] != '-') {
      return mistake("unexpected argument '" + std::string(arg) + "'");
    } else if (arg == "-h" || arg == "--help") {
      // The first of --help and --version wins; a mistake anywhere still counts.
      if (o.action == Options::Action::Play) o.action = Options::Action::Help;
    } else if (arg == "--version") {
      if (o.action == Options::Action::Play) o.action = Options::Action::Version;
    } else if (arg == "--terminal") {
      terminal = true;
    } else if (arg == "--window") {
      window = true;
    } else if (arg == "--mute") {
      o.mute = true;
    } else if (arg == "--whole-scale") {
      o.wholeScale = true;
    } else if ((value = valueOf(i, "--host"))) {
      if (value->empty()) return mistake("--host needs the room service's URL");
      // A repeated option overwrites the earlier value. Empty values were refused above, so an
      // empty host means the option was not given.
      o.host = *value;
    } else if ((value = valueOf(i, "--page"))) {
      if (value->empty()) return mistake("--page needs the page's URL");
      o.page = *value;
    } else if ((value = valueOf(i, "--join"))) {
      if (value->empty()) return mistake("--join needs a room's link");
      o.join = *value;
    } else {
      return mistake("unknown option '" + std::string(arg) + "'");
    }
  }
  // These checks also run after --help or --version, so a conflicting pair turns either into a
  // mistake.
  if (terminal && window) return mistake("--terminal and --window cannot be used together");
  if (!o.host.empty() && !o.join.empty()) return mistake("--host and --join cannot be used together");
  if (!o.page.empty() && o.host.empty()) return mistake("--page goes with --host");
  if (terminal) o.display = Options::Display::Terminal;
  if (window) o.display = Options::Display::Window;
  return o;
}

std::string usageText() {
  // Ends with a newline because main prints it last after a mistake.
  return "Usage: estatium [--terminal | --window] [--mute] [--whole-scale]\n"
         "       estatium [--terminal | --window] [--mute] --host URL [--page URL]\n"
         "       estatium [--terminal | --window] [--mute] --join LINK\n"
         "       estatium --help | --version\n";
}

std::string helpText() {
  return usageText() +
         "\n"
         "ESTATIUM, the real-estate trading board game for one to four players and the\n"
         "computer, on an 80 x 25 colour text screen.\n"
         "\n"
         "Options:\n"
         "  --terminal     play in this terminal (the default when standard input is one)\n"
         "  --window       play in a window of its own\n"
         "  --mute         no sound at all: no tones, no warning beeps, no terminal bell\n"
         "  --whole-scale  in the window, scale the screen by whole numbers only (else it\n"
         "                 fills the window, at a sharp scale where no whole number does)\n"
         "  --host URL     play with friends elsewhere: open a room with the room service\n"
         "                 at URL, print a link for each seat and one for onlookers\n"
         "  --page URL     the page the room's links open (else bare join codes)\n"
         "  --join LINK    join a room as its link's seat (or onlooker); Ctrl-C leaves\n"
         "  -h, --help     show this help and exit\n"
         "  --version      show the version and exit\n"
         "\n"
         "Keys:\n"
         "  F1  next player         F2  buy houses and hotels   F3  roll the dice\n"
         "  F4  mortgage or sell    F5  trade                   F6  buy back a mortgage\n"
         "  F9  sound on or off     F10 end: save the board, or count the worths\n"
         "  Escape then a digit, or Alt+digit, stands for F1 to F10 (0 is F10) where the\n"
         "  terminal keeps a function key. Ctrl-C quits at once, without saving.\n"
         "\n"
         "The saved game is the file ESTAT.DAT in the current directory: F10 writes it,\n"
         "and a game started in the same directory continues it when asked to.\n"
         "\n"
         "The manual page estatium(6) tells more.\n";
}

std::string versionText() { return std::string("estatium ") + ESTATIUM_VERSION + "\n"; }

}  // namespace estatium
