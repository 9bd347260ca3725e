// SPDX-License-Identifier: MIT
#include "platform/terminal/output_thread.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/shared/signals.h"

namespace estatium {

namespace {

// How long output may take once an end signal came.
constexpr int kGraceMs = 1000;

}  // namespace

OutputThread::OutputThread() {
  if (::pipe(donePipe_) == 0) {
    for (int fd : donePipe_) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  } else {
    donePipe_[0] = donePipe_[1] = -1;
  }
  // The signals go to the game's thread, which waits beside them; this one only writes.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &before);
  thread_ = std::thread([this] { serve(); });
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

OutputThread::~OutputThread() {
  if (stuck_) {
    // Blocked in a write that may never return; the process ends without it.
    thread_.detach();
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
  for (int fd : donePipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void OutputThread::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || work_ != nullptr; });
    if (quit_) return;
    const std::function<void()>* work = work_;
    lock.unlock();
    (*work)();
    lock.lock();
    work_ = nullptr;
    const char byte = 1;
    (void)!::write(donePipe_[1], &byte, 1);
  }
}

bool OutputThread::run(const std::function<void()>& work) {
  if (stuck_) return false;
  if (donePipe_[0] < 0) {
    work();
    return true;
  }
  {
    const std::lock_guard lock(mutex_);
    work_ = &work;
  }
  wake_.notify_one();
  // Once the program is ending, the output still gets a moment to finish: a terminal that
  // reads takes it at once.
  bool ending = signals::endArrived();
  for (;;) {
    pollfd fds[2] = {{donePipe_[0], POLLIN, 0}, {signals::wakeFd(), POLLIN, 0}};
    const int ready = ::poll(fds, ending ? 1 : 2, ending ? kGraceMs : -1);
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      char byte;
      (void)!::read(donePipe_[0], &byte, 1);
      return true;
    }
    if (ending && ready == 0) break;
    if (signals::endArrived()) ending = true;
    // Other signals stay noted for the loop that takes them.
    if (fds[1].revents & POLLIN) signals::quietWake();
  }
  stuck_ = true;
  return false;
}

}  // namespace estatium
