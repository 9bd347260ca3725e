// SPDX-License-Identifier: MIT
// The terminal's output runs on a thread of its own, so that a terminal nobody reads (a
// stalled connection, a paused client) blocks only that thread: the game's thread waits
// for each piece of output beside the signals, and an end signal acts at once.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace estatium {

class OutputThread {
 public:
  OutputThread();
  // Waits for the thread, unless it is stuck in a write: then it is left to the end of
  // the program.
  ~OutputThread();
  OutputThread(const OutputThread&) = delete;
  OutputThread& operator=(const OutputThread&) = delete;

  // Runs work on the output thread and waits until it is done; once an end signal is
  // noted (signals::endArrived()), for a moment more at most. False when the work did not
  // finish in that moment: it may never finish, and nothing may touch the terminal's
  // library again. Runs nothing once stuck.
  bool run(const std::function<void()>& work);
  // True once output did not finish after an end signal.
  bool stuck() const { return stuck_; }

 private:
  void serve();

  std::mutex mutex_;
  std::condition_variable wake_;
  const std::function<void()>* work_ = nullptr;
  bool quit_ = false;
  int donePipe_[2] = {-1, -1};  // a byte for each piece of work done
  bool stuck_ = false;
  std::thread thread_;
};

}  // namespace estatium
