// ESTATIUM: opens the terminal and the speaker, runs the game, and restores both on every
// way out.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "core/game.h"
#include "turn/setup.h"
#include "platform/platform.h"

int main() {
  using namespace estatium;
  std::string message;
  int exitCode = 0;
  try {
    std::unique_ptr<Backend> backend = openPlatform();
    try {
      Console console(*backend);
      Game game(console);
      startUp(game);
    } catch (const ProgramEnd& end) {
      exitCode = end.exitCode;
      message = end.message;
    } catch (const PlatformExit& exit) {
      exitCode = exit.exitCode;
      message = exit.reason;
    } catch (const std::exception& e) {
      exitCode = 70;
      message = std::string("estatium: internal error: ") + e.what();
    }
    // The back end is destroyed here: the terminal and the audio device are restored.
  } catch (const PlatformUnavailable& e) {
    std::fprintf(stderr, "estatium: %s\n", e.what());
    return 1;
  } catch (const PlatformExit& exit) {
    exitCode = exit.exitCode;
    message = exit.reason;
  }
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  return exitCode;
}
