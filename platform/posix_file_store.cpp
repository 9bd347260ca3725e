#include "platform/posix_file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace estatium {

namespace {

int openFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

std::string describe(const char* what, const std::string& name, int err) {
  return std::string("cannot ") + what + " " + name + ": " + std::strerror(err);
}

}  // namespace

FileSystemCalls FileSystemCalls::real() {
  return {openFile, ::read, ::write, ::fsync, ::close, ::rename, ::unlink};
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
  const int fd = sys_.open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw FileError(describe("read", name, errno));
  }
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
  }
  sys_.close(fd);
  return bytes;
}

void PosixFileStore::replace(const std::string& name, const std::string& bytes) {
  if (!isPlainFileName(name)) throw FileError("cannot write " + name + ": not a plain file name");

  // A fresh name beside the target; O_EXCL never opens somebody else's file.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = pathOf("." + name + "." + std::to_string(::getpid()) + "." + std::to_string(++counter_) + ".tmp");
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

}  // namespace estatium
