// SPDX-License-Identifier: MIT
#include "platform/shared/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace estatium::signals {

namespace {

// The signals noted for the loop; SIGPIPE is a write to a terminal that vanished.
constexpr int kNoted[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT, SIGPIPE};
// Crashes: handled even when something else had taken them.
constexpr int kFatal[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// The other signals whose default action ends the program; taken only while they have it.
constexpr int kOtherEnds[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                              SIGXCPU, SIGPOLL, SIGSYS,  SIGPWR,    SIGSTKFLT};
constexpr int kMostHandled = 64;

std::atomic<unsigned> noted{0};
std::atomic<bool> anEndArrived{false};
bool lateEndsIgnored = false;
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

bool isEnd(int sig) {
  for (const int end : kEndSignals) {
    if (sig == end) return true;
  }
  return false;
}
int wakePipe[2] = {-1, -1};

// Filled before the handlers can need them; read by the handlers only.
char resetBytes[512];
std::atomic<std::size_t> resetLength{0};
termios originalMode;
std::atomic<bool> haveOriginalMode{false};

struct sigaction previous[kMostHandled];
int previousSignal[kMostHandled];
int previousCount = 0;
bool altStackSet = false;
char altStack[64 * 1024];

// How long a crash waits for a terminal that takes no more of the reset bytes.
constexpr int kResetWaitMs = 500;

unsigned flagFor(int sig) {
  switch (sig) {
    case SIGINT: return kInterrupt;
    case SIGTERM: return kTerminate;
    case SIGHUP:
    case SIGPIPE: return kHangUp;
    case SIGQUIT: return kQuit;
    case SIGWINCH: return kResize;
    case SIGTSTP: return kSuspend;
    case SIGCONT: return kContinue;
    default: return 0;
  }
}

// Async-signal-safe: plain writes, tcsetattr and tcflush only.
void emergencyRestore() {
  const int saved = errno;
  writeBounded(STDOUT_FILENO, resetBytes, resetLength.load(), kResetWaitMs);
  if (haveOriginalMode.load()) ::tcsetattr(STDIN_FILENO, TCSANOW, &originalMode);
  // Keys typed ahead are not for the shell that comes back.
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  errno = saved;
}

void onNoted(int sig) {
  const unsigned flag = flagFor(sig);
  if ((flag & kEnds) != 0) anEndArrived = true;
  const unsigned before = noted.fetch_or(flag);
  // A second Ctrl-C while the first is still unanswered means the program is stuck:
  // end at once.
  if (sig == SIGINT && (before & kInterrupt) != 0) {
    emergencyRestore();
    ::_exit(130);
  }
  const int saved = errno;
  const char byte = 1;
  if (wakePipe[1] >= 0) (void)!::write(wakePipe[1], &byte, 1);
  errno = saved;
}

void onFatal(int sig) {
  emergencyRestore();
  // SA_RESETHAND has put the default action back; SA_NODEFER lets it act at once.
  ::raise(sig);
}

enum class Taking { Always, UnlessIgnored, OnlyFromDefault };

void handle(int sig, void (*handler)(int), int flags, Taking taking) {
  if (previousCount == kMostHandled) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  previousSignal[previousCount] = sig;
  ::sigaction(sig, &sa, &previous[previousCount]);
  // An end that was ignored when the program started (nohup, a background job) stays
  // ignored, as the one who started it asked; a signal someone else handles stays his.
  const bool ignored = previous[previousCount].sa_handler == SIG_IGN;
  const bool byDefault = previous[previousCount].sa_handler == SIG_DFL;
  if ((taking == Taking::UnlessIgnored && ignored) || (taking == Taking::OnlyFromDefault && !byDefault)) {
    ::sigaction(sig, &previous[previousCount], nullptr);
  }
  ++previousCount;
}

}  // namespace

void install(const termios* original) {
  if (original != nullptr) {
    originalMode = *original;
    haveOriginalMode = true;
  }
  if (wakePipe[0] < 0 && ::pipe(wakePipe) == 0) {
    for (int fd : wakePipe) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  // A crash from a runaway recursion still gets the terminal reset.
  stack_t ss;
  ss.ss_sp = altStack;
  ss.ss_size = sizeof altStack;
  ss.ss_flags = 0;
  altStackSet = ::sigaltstack(&ss, nullptr) == 0;

  previousCount = 0;
  for (int sig : kNoted) {
    const bool mayBeIgnored = sig != SIGWINCH && sig != SIGTSTP && sig != SIGCONT;
    handle(sig, onNoted, 0, mayBeIgnored ? Taking::UnlessIgnored : Taking::Always);
  }
  for (int sig : kFatal) handle(sig, onFatal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK, Taking::Always);
  for (int sig : kOtherEnds) handle(sig, onFatal, SA_RESETHAND | SA_NODEFER, Taking::OnlyFromDefault);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
    handle(sig, onFatal, SA_RESETHAND | SA_NODEFER, Taking::OnlyFromDefault);
}

void uninstall() {
  for (int i = previousCount - 1; i >= 0; --i) {
    // Ends let pass stay so: put back, a late one would still end the program by it.
    if (lateEndsIgnored && isEnd(previousSignal[i])) continue;
    ::sigaction(previousSignal[i], &previous[i], nullptr);
  }
  lateEndsIgnored = false;
  previousCount = 0;
  if (altStackSet) {
    stack_t ss;
    std::memset(&ss, 0, sizeof ss);
    ss.ss_flags = SS_DISABLE;
    ::sigaltstack(&ss, nullptr);
    altStackSet = false;
  }
  resetLength = 0;
  haveOriginalMode = false;
  noted = 0;
  anEndArrived = false;
}

void setResetBytes(const std::string& bytes) {
  const std::size_t n = bytes.size() < sizeof resetBytes ? bytes.size() : sizeof resetBytes;
  resetLength = 0;
  std::memcpy(resetBytes, bytes.data(), n);
  resetLength = n;
}

void restoreTerminal() { emergencyRestore(); }

int wakeFd() { return wakePipe[0]; }

void quietWake() {
  char buf[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], buf, sizeof buf) > 0) {
  }
}

unsigned take() {
  quietWake();
  return noted.exchange(0);
}

unsigned endOf(unsigned n) {
  for (const unsigned end : {kHangUp, kTerminate, kInterrupt, kQuit}) {
    if (n & end) return end;
  }
  return 0;
}

bool endArrived() { return anEndArrived.load(); }

void ignoreLateEnds() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  // A handler, not SIG_IGN: it does not outlive the program into what it starts.
  sa.sa_handler = [](int) {};
  sigemptyset(&sa.sa_mask);
  lateEndsIgnored = true;
  for (const int sig : kEndSignals) {
    struct sigaction now;
    ::sigaction(sig, nullptr, &now);
    if (now.sa_handler != SIG_IGN) ::sigaction(sig, &sa, nullptr);
  }
}

int exitCodeFor(unsigned end) {
  switch (end) {
    case kInterrupt: return 130;
    case kTerminate: return 143;
    case kHangUp: return 129;
    case kQuit: return 131;
    default: return 0;
  }
}

bool keepsBoard(unsigned end) { return end == kHangUp || end == kTerminate; }

void writeBounded(int fd, const char* bytes, std::size_t length, int waitMs) {
  const int saved = errno;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) {
    errno = saved;
    return;
  }
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  // The wait is counted in the polls' own timeouts: no clock is read in a handler.
  constexpr int kStepMs = 10;
  int waited = 0;
  while (length > 0) {
    const ssize_t w = ::write(fd, bytes, length);
    if (w > 0) {
      bytes += w;
      length -= static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN && waited < waitMs) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, kStepMs);
      waited += kStepMs;
      continue;
    }
    break;
  }
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, flags);
  errno = saved;
}

void stopSelf() {
  struct sigaction ours;
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTSTP, &dfl, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigset_t old;
  ::sigprocmask(SIG_UNBLOCK, &unblock, &old);
  ::raise(SIGTSTP);  // stopped here until fg
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace estatium::signals
