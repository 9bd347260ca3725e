// SPDX-License-Identifier: MIT
#include "platform/shared/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/terminal/terminal_platform.h"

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

TEST(Signals, EachEndHasItsExitCodeAndTheHangUpsKeepTheBoard) {
  struct Case {
    unsigned end;
    int exitCode;
    bool keepsBoard;
  };
  for (const Case& c : {Case{signals::kInterrupt, 130, false}, Case{signals::kTerminate, 143, true},
                        Case{signals::kHangUp, 129, true}, Case{signals::kQuit, 131, false}, Case{0, 0, false}}) {
    EXPECT_EQ(signals::exitCodeFor(c.end), c.exitCode) << c.end;
    EXPECT_EQ(signals::keepsBoard(c.end), c.keepsBoard) << c.end;
  }
}

TEST(Signals, EndsNotedTogetherAreRankedSoThatKeepingTheBoardWins) {
  // How a login ends (SIGTERM and SIGHUP), a hang-up and an end beside it, Ctrl-C and a
  // hang-up together: the game takes them at once, and the hang-up or SIGTERM decides.
  struct Case {
    std::vector<int> raised;
    unsigned end;
  };
  const Case cases[] = {
      {{SIGTERM, SIGHUP}, signals::kHangUp}, {{SIGHUP, SIGTERM}, signals::kHangUp},
      {{SIGINT, SIGHUP}, signals::kHangUp},  {{SIGINT, SIGTERM}, signals::kTerminate},
      {{SIGPIPE, SIGINT}, signals::kHangUp}, {{SIGQUIT, SIGINT}, signals::kInterrupt},
      {{SIGWINCH, SIGQUIT}, signals::kQuit}, {{SIGWINCH, SIGCONT}, 0},
  };
  for (const Case& c : cases) {
    signals::install(nullptr);
    for (int sig : c.raised) ::raise(sig);
    EXPECT_EQ(signals::endArrived(), c.end != 0);
    EXPECT_EQ(signals::endOf(signals::take()), c.end) << "raised first: " << strsignal(c.raised[0]);
    EXPECT_EQ(signals::endArrived(), c.end != 0) << "taking leaves it known that the program is ending";
    signals::uninstall();
    EXPECT_FALSE(signals::endArrived()) << "a new start forgets the end";
  }
}

TEST(Signals, AnEndAfterTheOneTakenIsLetPass) {
  EXPECT_EXIT(
      {
        signals::install(nullptr);
        ::raise(SIGHUP);
        (void)signals::take();
        signals::ignoreLateEnds();
        signals::uninstall();
        for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE}) ::raise(sig);
        ::_exit(129);
      },
      ::testing::ExitedWithCode(129), "");
}

// Runs body in a death test that must end by the signal sig, with standard output sent
// to a file; what was written there.
template <typename Body>
std::string outputOfDeathBy(int sig, Body body) {
  const std::string file = ::testing::TempDir() + "estatium-end-" + std::to_string(::getpid());
  const auto run = [&] {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    body();
  };
  EXPECT_EXIT(run(), ::testing::KilledBySignal(sig), "") << strsignal(sig);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(file.c_str());
  return text;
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

TEST(Signals, EverySignalThatEndsTheProgramResetsTheTerminalFirst) {
  // The crashes, and the signals whose default action ends the program without a crash.
  for (const int sig : {SIGSEGV, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGPROF, SIGRTMIN + 2}) {
    const std::string written = outputOfDeathBy(sig, [sig] {
      signals::install(nullptr);
      signals::setResetBytes("RESET-BYTES\n");
      ::raise(sig);
    });
    EXPECT_EQ(written, "RESET-BYTES\n") << strsignal(sig);
  }
}

TEST(Signals, ASignalSomeoneElseHandlesOrIgnoresStaysHis) {
  ::signal(SIGUSR1, SIG_IGN);
  ::signal(
      SIGUSR2, +[](int) {});
  signals::install(nullptr);
  EXPECT_EQ(handlerOf(SIGUSR1), SIG_IGN);
  ::raise(SIGUSR2);  // still answered by its own handler
  signals::uninstall();
  ::signal(SIGUSR1, SIG_DFL);
  ::signal(SIGUSR2, SIG_DFL);
}

TEST(Signals, ASecondCtrlCEndsAtOnceEvenWhenTheTerminalTakesNoMore) {
  // Standard output is a pipe nobody reads, full to the brim: the reset bytes cannot be
  // written, and the end does not wait for them. A hang there would end in the alarm.
  EXPECT_EXIT(
      {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) ::_exit(2);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::fcntl(STDOUT_FILENO, F_SETFL, O_NONBLOCK);
        const char block[4096] = {};
        while (::write(STDOUT_FILENO, block, sizeof block) > 0) {
        }
        ::fcntl(STDOUT_FILENO, F_SETFL, 0);
        ::alarm(20);
        signals::install(nullptr);
        signals::setResetBytes("RESET-BYTES\n");
        ::raise(SIGINT);
        ::raise(SIGINT);
        ::_exit(3);
      },
      ::testing::ExitedWithCode(130), "");
}

TEST(Signals, ABoundedWriteGivesUpOnAFullPipeAndKeepsItsMode) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const std::string lots(1 << 20, 'x');
  signals::writeBounded(pipeFds[1], lots.data(), lots.size(), 50);
  EXPECT_EQ(::fcntl(pipeFds[1], F_GETFL) & O_NONBLOCK, 0) << "blocking again afterwards";
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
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
  if (saved)
    ::setenv("TERM", keep.c_str(), 1);
  else
    ::unsetenv("TERM");
  EXPECT_EQ(handlerOf(SIGINT), SIG_DFL) << "the handlers are put back after a refusal";
}

}  // namespace
}  // namespace estatium
