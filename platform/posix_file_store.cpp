// SPDX-License-Identifier: MIT
#include "platform/posix_file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace estatium {

namespace {

int openFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

std::string describe(const char* what, const std::string& name, int err) {
  return std::string("cannot ") + what + " " + name + ": " + std::strerror(err);
}

std::string temporaryPrefix(const std::string& name) { return "." + name + "."; }

// Digits only, at least one, no sign: a number as this program writes it.
bool allDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

FileSystemCalls FileSystemCalls::real() {
  return {openFile, ::read, ::fstat, ::write, ::fsync, ::close, ::rename, ::unlink};
}

bool isPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

PosixFileStore::PosixFileStore(std::string directory, FileSystemCalls calls)
    : directory_(std::move(directory)), sys_(calls) {}

std::string PosixFileStore::pathOf(const std::string& name) const { return directory_ + "/" + name; }

std::optional<std::string> PosixFileStore::read(const std::string& name) {
  if (!isPlainFileName(name)) throw FileError("cannot read " + name + ": not a plain file name");
  // Without blocking, so that a FIFO opens at once, and without taking a terminal as
  // ours; what was opened is then looked at, not what the name meant a moment before.
  const int fd = sys_.open(pathOf(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw FileError(describe("read", name, errno));
  }
  const auto refuse = [&](const std::string& why) {
    sys_.close(fd);
    throw FileError("cannot read " + name + ": " + why);
  };
  struct stat st {};
  if (sys_.fstat(fd, &st) != 0) {
    const int err = errno;
    refuse(std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) refuse("it is not a regular file");
  const std::string tooLarge = "it is larger than a saved game can be";
  if (st.st_size > static_cast<off_t>(kLargestStoredFile)) refuse(tooLarge);
  std::string bytes;
  char buf[8192];
  for (;;) {
    const ssize_t n = sys_.read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      sys_.close(fd);
      throw FileError(describe("read", name, err));
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() > kLargestStoredFile) refuse(tooLarge);
  }
  sys_.close(fd);
  return bytes;
}

void PosixFileStore::replace(const std::string& name, const std::string& bytes) {
  if (!isPlainFileName(name)) throw FileError("cannot write " + name + ": not a plain file name");
  removeLeftovers(name);

  // A fresh name beside the target; O_EXCL never opens somebody else's file.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = pathOf(temporaryPrefix(name) + std::to_string(::getpid()) + "." + std::to_string(++counter_) + ".tmp");
    fd = sys_.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw FileError(describe("write", name, errno));

  const auto fail = [&](int err, bool open) {
    if (open) sys_.close(fd);
    sys_.unlink(temp.c_str());
    throw FileError(describe("write", name, err));
  };

  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = sys_.write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(n < 0 ? errno : EIO, true);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (sys_.fsync(fd) != 0) fail(errno, true);
  if (sys_.close(fd) != 0) fail(errno, false);
  if (sys_.rename(temp.c_str(), pathOf(name).c_str()) != 0) fail(errno, false);

  // The rename itself reaches the disk with the directory; a file system that cannot
  // flush a directory has still renamed the file, so that is no failure.
  const int dir = sys_.open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dir >= 0) {
    sys_.fsync(dir);
    sys_.close(dir);
  }
}

pid_t temporaryFileWriter(const std::string& entry, const std::string& name) {
  const std::string prefix = temporaryPrefix(name);
  const std::string suffix = ".tmp";
  if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
      entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return 0;
  }
  const std::string middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
  const auto dot = middle.find('.');
  if (dot == std::string::npos || !allDigits(middle.substr(0, dot)) || !allDigits(middle.substr(dot + 1))) return 0;
  if (dot > 9) return 0;  // beyond any process id
  return static_cast<pid_t>(std::stol(middle.substr(0, dot)));
}

void PosixFileStore::removeLeftovers(const std::string& name) {
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) return;  // the write that follows reports what is wrong
  std::vector<std::string> gone;
  while (const dirent* e = ::readdir(dir)) {
    const pid_t writer = temporaryFileWriter(e->d_name, name);
    // Our own, and those of another game still running, are left alone.
    if (writer > 0 && writer != ::getpid() && processGone(writer)) gone.emplace_back(e->d_name);
  }
  ::closedir(dir);
  for (const std::string& entry : gone) sys_.unlink(pathOf(entry).c_str());
}

}  // namespace estatium
