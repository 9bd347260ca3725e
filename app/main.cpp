// SPDX-License-Identifier: MIT
// ESTATIUM: reads the command line, opens the terminal or a window, and the speaker, runs
// the game, and restores them on every way out.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "core/game.h"
#include "platform/online/online_platform.h"
#include "platform/opening/desktop_message.h"
#include "platform/opening/platform_choice.h"
#include "platform/shared/platform_options.h"
#include "platform/shared/signals.h"
#include "turn/play_game.h"

namespace {

// How long the last line may wait for a terminal that takes no more output.
constexpr int kEndLineWaitMs = 1000;

// Writes text to a stream; false when it could not be written whole (a full disk, a
// closed pipe), which a script must be told of.
bool writeAll(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

// --help and --version: exit 0, or 1 when standard output would not take the text.
int printAndExit(const std::string& text) {
  if (writeAll(stdout, text)) return 0;
  std::fprintf(stderr, "estatium: cannot write to standard output\n");
  return 1;
}

// The one line the program ends with, on standard error.
void writeEndLine(const std::string& message) {
  const std::string line = message + "\n";
  estatium::signals::writeBounded(STDERR_FILENO, line.data(), line.size(), kEndLineWaitMs);
}

// A failure's line; started from a desktop launcher (no terminal to read it in), in a
// message box too.
void tellWhyItEnds(const std::string& line, bool withoutTerminal) {
  writeEndLine(line);
  if (withoutTerminal) estatium::showDesktopMessage(line);
}

// Waits for Enter (or the end of the input) at the terminal, before the screen starts.
void waitForEnter() {
  writeAll(stderr, "Send the links to your friends, then press Enter to start the game.\n");
  for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace estatium;
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const Options options = parseOptions(args);
  switch (options.action) {
    case Options::Action::Help: return printAndExit(helpText());
    case Options::Action::Version: return printAndExit(versionText());
    case Options::Action::Mistake:
      std::fprintf(stderr, "estatium: %s\n%s", options.mistake.c_str(), usageText().c_str());
      return 2;
    case Options::Action::Play: break;
  }

  const bool withoutTerminal = startedWithoutTerminal();
  ProgramEnd end;
  try {
    PlatformOptions platform;
    platform.mute = options.mute;
    platform.wholeScale = options.wholeScale;
    switch (options.display) {
      case Options::Display::Automatic: platform.choice = PlatformChoice::Automatic; break;
      case Options::Display::Terminal: platform.choice = PlatformChoice::Terminal; break;
      case Options::Display::Window: platform.choice = PlatformChoice::Window; break;
    }
    // Online play: a guest shows the host's game; a host opens the room before the screen
    // starts, so that its links can be read and copied.
    std::unique_ptr<online::NatsTransport> guestLine;
    std::optional<online::RoomLink> guestOf;
    std::unique_ptr<online::HostedRoom> room;
    if (!options.join.empty()) {
      std::string why;
      guestOf = online::readJoinLink(options.join, &why);
      if (!guestOf) throw online::RoomUnavailable("the link to join is not a room's link: " + why);
      guestLine = online::connectGuest(*guestOf);
    } else if (!options.host.empty()) {
      room = std::make_unique<online::HostedRoom>(options.host, options.page);
      writeAll(stderr, room->linksText());
      // The screen would cover the links at once: a person at a terminal copies them first.
      if (::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1) waitForEnter();
    }
    std::unique_ptr<Backend> backend = openPlatform(platform);
    if (guestOf) online::runGuest(*backend, *guestLine, *guestOf);
    Console console(room ? room->wrap(*backend) : *backend);
    Game game(console);
    end = playGame(game);
    // Leaving this block destroys the back end, on every way out: the terminal and the
    // audio device are restored before the last line is written.
  } catch (const online::RoomUnavailable& e) {
    end = {1, std::string("estatium: ") + e.what(), true};
  } catch (const PlatformUnavailable& e) {
    end = {1, std::string("estatium: ") + e.what(), true};
  } catch (const PlatformExit& exit) {
    // A quit, a signal or a hang-up: its line goes to standard error only.
    end = {exit.exitCode, exit.reason, false};
  } catch (const std::exception& e) {
    end = {70, std::string("estatium: internal error: ") + e.what(), true};
  }
  // A terminal nobody reads does not hold the end back.
  if (end.message.empty()) return end.exitCode;
  if (end.failed) {
    tellWhyItEnds(end.message, withoutTerminal);
  } else {
    writeEndLine(end.message);
  }
  return end.exitCode;
}
