#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace estatium::signals {

namespace {

constexpr int kNoted[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kFatal[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kAll = sizeof kNoted / sizeof kNoted[0] + sizeof kFatal / sizeof kFatal[0];

std::atomic<unsigned> noted{0};
int wakePipe[2] = {-1, -1};

// Filled before the handlers can need them; read by the handlers only.
char resetBytes[512];
std::atomic<std::size_t> resetLength{0};
termios originalMode;
std::atomic<bool> haveOriginalMode{false};

struct sigaction previous[kAll];
int previousSignal[kAll];
int previousCount = 0;
bool altStackSet = false;
char altStack[64 * 1024];

unsigned flagFor(int sig) {
  switch (sig) {
    case SIGINT: return kInterrupt;
    case SIGTERM: return kTerminate;
    case SIGHUP: return kHangUp;
    case SIGQUIT: return kQuit;
    case SIGWINCH: return kResize;
    case SIGTSTP: return kSuspend;
    case SIGCONT: return kContinue;
    default: return 0;
  }
}

void writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Async-signal-safe: plain writes, tcsetattr and tcflush only.
void emergencyRestore() {
  const int saved = errno;
  writeAll(STDOUT_FILENO, resetBytes, resetLength.load());
  if (haveOriginalMode.load()) ::tcsetattr(STDIN_FILENO, TCSANOW, &originalMode);
  // Keys typed ahead are not for the shell that comes back.
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  errno = saved;
}

void onNoted(int sig) {
  const unsigned flag = flagFor(sig);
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

void handle(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  previousSignal[previousCount] = sig;
  ::sigaction(sig, &sa, &previous[previousCount]);
  // An end that was ignored when the program started (nohup, a background job) stays
  // ignored, as the one who started it asked.
  const bool mayBeIgnored = sig == SIGINT || sig == SIGQUIT || sig == SIGHUP || sig == SIGTERM;
  if (mayBeIgnored && previous[previousCount].sa_handler == SIG_IGN) {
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
  for (int sig : kNoted) handle(sig, onNoted, 0);
  for (int sig : kFatal) handle(sig, onFatal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
}

void uninstall() {
  for (int i = previousCount - 1; i >= 0; --i) ::sigaction(previousSignal[i], &previous[i], nullptr);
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
}

void setResetBytes(const std::string& bytes) {
  const std::size_t n = bytes.size() < sizeof resetBytes ? bytes.size() : sizeof resetBytes;
  resetLength = 0;
  std::memcpy(resetBytes, bytes.data(), n);
  resetLength = n;
}

int wakeFd() { return wakePipe[0]; }

unsigned take() {
  char buf[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], buf, sizeof buf) > 0) {
  }
  return noted.exchange(0);
}

int exitCodeFor(unsigned n) {
  if (n & kInterrupt) return 130;
  if (n & kTerminate) return 143;
  if (n & kHangUp) return 129;
  if (n & kQuit) return 131;
  return 0;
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
