// SPDX-License-Identifier: MIT
#include "platform/terminal/signals.h"

#include <poll.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"

namespace estatium {
namespace {

bool wakeReadable() {
  pollfd p{signals::wakeFd(), POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

void (*handlerOf(int sig))(int) {
  struct sigaction sa;
  ::sigaction(sig, nullptr, &sa);
  return sa.sa_handler;
}

TEST(Signals, HandlersOnlyNoteAndWakeTheLoop) {
  signals::install(nullptr);
  (void)signals::take();
  ::raise(SIGWINCH);
  ::raise(SIGCONT);
  EXPECT_TRUE(wakeReadable());
  const unsigned noted = signals::take();
  EXPECT_EQ(noted, signals::kResize | signals::kContinue);
  EXPECT_FALSE(wakeReadable()) << "taking clears the wake-up";
  ::raise(SIGTERM);  // would end the test run without our handler
  EXPECT_EQ(signals::exitCodeFor(signals::take()), 143);
  signals::uninstall();
  EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
  EXPECT_EQ(handlerOf(SIGWINCH), SIG_DFL);
}

TEST(Signals, EachEndHasItsExitCode) {
  EXPECT_EQ(signals::exitCodeFor(signals::kInterrupt), 130);
  EXPECT_EQ(signals::exitCodeFor(signals::kTerminate), 143);
  EXPECT_EQ(signals::exitCodeFor(signals::kHangUp), 129);
  EXPECT_EQ(signals::exitCodeFor(signals::kQuit), 131);
  EXPECT_EQ(signals::exitCodeFor(signals::kResize | signals::kSuspend | signals::kContinue), 0);
  EXPECT_EQ(signals::exitCodeFor(signals::kResize | signals::kInterrupt), 130);
}

TEST(Signals, ACrashResetsTheTerminalAndStillCrashes) {
  // The reset bytes go to standard output before the default action ends the process.
  EXPECT_EXIT(
      {
        signals::install(nullptr);
        signals::setResetBytes("RESET-BYTES\n");
        ::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
}

TEST(Platform, NoUsableTerminalIsRefusedInOneLine) {
  const char* saved = std::getenv("TERM");
  const std::string keep = saved ? saved : "";
  ::setenv("TERM", "dumb", 1);
  try {
    (void)openTerminalPlatform();
    ADD_FAILURE() << "opened a platform on TERM=dumb";
  } catch (const PlatformUnavailable& e) {
    const std::string why = e.what();
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find('\n'), std::string::npos);
  }
  if (saved) ::setenv("TERM", keep.c_str(), 1); else ::unsetenv("TERM");
  EXPECT_EQ(handlerOf(SIGINT), SIG_DFL) << "the handlers are put back after a refusal";
}

}  // namespace
}  // namespace estatium
