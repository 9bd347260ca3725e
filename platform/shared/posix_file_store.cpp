// SPDX-License-Identifier: MIT
#include "platform/shared/posix_file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace estatium {

namespace {

int openFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int renameWithoutReplacing(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

std::string describe(const char* what, const std::string& name, int err) {
  return std::string("cannot ") + what + " " + name + ": " + std::strerror(err);
}

std::string temporaryPrefix(const std::string& name) { return "." + name + "."; }

// Digits only, at least one, no sign: a number as this program writes it.
bool allDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A write beyond the file-size limit (ulimit -f) ends the program by default; ignored, the
// write fails with EFBIG instead and is reported as a full disk is. A handler someone
// installed is left as it is.
void letWritesBeyondTheSizeLimitFail() {
  struct sigaction now {};
  if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
}

constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
const std::string kTooLarge = "it is larger than a saved game can be";

}  // namespace

FileSystemCalls FileSystemCalls::real() {
  return {openFile, ::read,  ::fstat,  ::write,  ::fsync, ::close, ::rename,
          ::unlink, ::lstat, ::fchmod, ::fchown, ::flock, ::link,  renameWithoutReplacing};
}

bool isPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

PosixFileStore::PosixFileStore(std::string directory, FileSystemCalls calls)
    : directory_(std::move(directory)), sys_(calls) {}

PosixFileStore::~PosixFileStore() {
  if (lockFd_ >= 0) sys_.close(lockFd_);
}

std::string PosixFileStore::pathOf(const std::string& name) const { return directory_ + "/" + name; }

std::string PosixFileStore::placeOf(const std::string& name) const {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(pathOf(name), error);
  if (error) return pathOf(name);
  return absolute.lexically_normal().string();
}

std::optional<std::string> PosixFileStore::read(const std::string& name) {
  if (!isPlainFileName(name)) throw FileError("cannot read " + name + ": not a plain file name");
  // Without blocking, so that a FIFO opens at once, and without taking a terminal as
  // ours; what was opened is then looked at, not what the name meant a moment before.
  const int fd = sys_.open(pathOf(name).c_str(), kReadFlags, 0);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw FileError(describe("read", name, errno));
  }
  struct stat st {};
  if (sys_.fstat(fd, &st) != 0) {
    const int err = errno;
    sys_.close(fd);
    throw FileError(describe("read", name, err));
  }
  if (!S_ISREG(st.st_mode)) {
    sys_.close(fd);
    throw FileError("cannot read " + name + ": it is not a regular file");
  }
  return readOpened(fd, name);
}

std::string PosixFileStore::readOpened(int fd, const std::string& name) {
  const auto refuse = [&](const std::string& why) {
    sys_.close(fd);
    throw FileError("cannot read " + name + ": " + why);
  };
  struct stat st {};
  if (sys_.fstat(fd, &st) != 0) {
    const int err = errno;
    refuse(std::strerror(err));
  }
  if (st.st_size > static_cast<off_t>(kLargestStoredFile)) refuse(kTooLarge);
  std::string bytes;
  char buf[8192];
  for (;;) {
    const ssize_t n = sys_.read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      refuse(std::strerror(err));
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() > kLargestStoredFile) refuse(kTooLarge);
  }
  sys_.close(fd);
  return bytes;
}

bool PosixFileStore::claim() {
  if (claim_ != Claim::NotTaken) return true;
  // A lock needs no write access: every player in a shared directory opens the one lock
  // file, read-only where it is another's. Whatever stands under its name that cannot be
  // locked as a file of its own (a link, a FIFO, a directory, a socket, a file this user
  // may not read) may hide a game in play, so it counts as held; nothing is followed,
  // opened that is no regular file, or created through it.
  const std::string path = pathOf(kLockFileName);
  for (int attempt = 0; attempt < 10; ++attempt) {
    struct stat named {};
    int fd = -1;
    if (sys_.lstat(path.c_str(), &named) != 0) {
      // O_EXCL creates a file of our own or nothing. Readable by all whatever the umask,
      // so that every player of a shared directory sees the lock.
      fd = sys_.open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                     kLockFileMode);
      if (fd < 0 && errno == EEXIST) continue;
      // No lock file, and none can be made: nobody holds a lock here, and a write here
      // fails for itself. Asked again at the next write.
      if (fd < 0) return true;
      sys_.fchmod(fd, kLockFileMode);
    } else {
      if (!S_ISREG(named.st_mode)) return false;
      constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
      fd = sys_.open(path.c_str(), O_RDWR | kFlags, 0);
      if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        fd = sys_.open(path.c_str(), O_RDONLY | kFlags, 0);
      }
      if (fd < 0 && errno == ENOENT) continue;
      if (fd < 0) return false;
    }
    struct stat st {};
    if (sys_.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      sys_.close(fd);
      return false;
    }
    // A lock file of ours that others may not read (an earlier game's, made under a
    // narrow umask) is opened up; a file linked elsewhere too is left as it is.
    if (st.st_uid == ::geteuid() && st.st_nlink == 1 && (st.st_mode & 0444) != 0444) {
      sys_.fchmod(fd, (st.st_mode & 0777) | 0444);
    }
    if (sys_.flock(fd, LOCK_EX | LOCK_NB) == 0) {
      lockFd_ = fd;
      claim_ = Claim::Held;
      return true;
    }
    const int err = errno;
    sys_.close(fd);
    // Held elsewhere (asked again at the next write), or a lock this descriptor cannot
    // take (a file system that locks only files open for writing).
    if (err == EWOULDBLOCK || err == EINTR || err == EBADF) return false;
    claim_ = Claim::NoLocks;  // a file system without locks
    return true;
  }
  return false;  // the name keeps changing under us
}

void PosixFileStore::failWriting(const std::string& name, int err, Temporary& temp) {
  sys_.unlink(temp.path.c_str());
  if (temp.fd >= 0) sys_.close(temp.fd);
  temp.fd = -1;
  throw FileError(describe("write", name, err));
}

PosixFileStore::Temporary PosixFileStore::writeTemporary(const std::string& name, const std::string& bytes,
                                                         const std::optional<Permissions>& keep) {
  letWritesBeyondTheSizeLimitFail();
  removeLeftovers(name);

  // A fresh name beside the target; O_EXCL never opens somebody else's file, nor follows a
  // link. A file that will take another's permissions is private until it has them.
  Temporary temp;
  for (int attempt = 0; attempt < 100 && temp.fd < 0; ++attempt) {
    temp.path = pathOf(temporaryPrefix(name) + std::to_string(::getpid()) + "." + std::to_string(++counter_) + ".tmp");
    temp.fd = sys_.open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, keep ? 0600 : 0666);
    if (temp.fd < 0) {
      if (errno == EEXIST) continue;
      throw FileError(describe("write", name, errno));
    }
    // Locked for as long as it is written, so that no cleaner takes it for a leftover; a
    // cleaner that came between the open and the lock has removed the name, and another
    // is taken.
    struct stat opened {};
    struct stat named {};
    const bool locked = sys_.flock(temp.fd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR);
    if (!locked || sys_.fstat(temp.fd, &opened) != 0 || sys_.lstat(temp.path.c_str(), &named) != 0 ||
        !sameFile(opened, named)) {
      sys_.close(temp.fd);
      temp.fd = -1;
    }
  }
  if (temp.fd < 0) throw FileError(describe("write", name, EEXIST));

  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = sys_.write(temp.fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failWriting(name, n < 0 ? errno : EIO, temp);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (keep) {
    // The group first (a change of owner may clear mode bits); where the file cannot have
    // the old group, its group may do what everybody may.
    mode_t mode = keep->mode & 0777;
    struct stat now {};
    if (sys_.fstat(temp.fd, &now) == 0 && now.st_gid != keep->group &&
        sys_.fchown(temp.fd, static_cast<uid_t>(-1), keep->group) != 0) {
      mode = (mode & 0707) | ((mode & 07) << 3);
    }
    if (sys_.fchmod(temp.fd, mode) != 0) failWriting(name, errno, temp);
  }
  if (sys_.fsync(temp.fd) != 0) failWriting(name, errno, temp);
  return temp;
}

void PosixFileStore::writeReplacing(const std::string& name, const std::string& bytes,
                                    const std::optional<Permissions>& keep) {
  if (!isPlainFileName(name)) throw FileError("cannot write " + name + ": not a plain file name");
  if (!claim()) throw FileError("cannot write " + name + ": " + kClaimedElsewhere);
  Temporary temp = writeTemporary(name, bytes, keep);
  // Renamed while still locked: a name that a cleaner may take is never left unlocked.
  if (sys_.rename(temp.path.c_str(), pathOf(name).c_str()) != 0) failWriting(name, errno, temp);
  // Written and flushed before the rename: what close may still report changes nothing.
  sys_.close(temp.fd);
  syncDirectory();
}

void PosixFileStore::syncDirectory() {
  // The rename itself reaches the disk with the directory; a file system that cannot
  // flush a directory has still renamed the file, so that is no failure.
  const int dir = sys_.open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dir >= 0) {
    sys_.fsync(dir);
    sys_.close(dir);
  }
}

void PosixFileStore::replace(const std::string& name, const std::string& bytes) {
  // A regular file replaced hands on its permissions; a link is replaced, never followed.
  std::optional<Permissions> keep;
  struct stat old {};
  if (isPlainFileName(name) && sys_.lstat(pathOf(name).c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    keep = Permissions{old.st_mode, old.st_gid};
  }
  writeReplacing(name, bytes, keep);
}

FileStore::CopyOutcome PosixFileStore::copyAside(const std::string& from, const std::string& to,
                                                 const std::function<bool(const std::string&)>& accept) {
  using Kind = CopyOutcome::Kind;
  if (!isPlainFileName(from)) throw FileError("cannot read " + from + ": not a plain file name");
  const int fd = sys_.open(pathOf(from).c_str(), kReadFlags | O_NOFOLLOW, 0);
  if (fd < 0) {
    if (errno == ENOENT) return {Kind::NoFile, ""};
    if (errno == ELOOP) return {Kind::NotCopied, "it is a link"};
    throw FileError(describe("read", from, errno));
  }
  struct stat st {};
  if (sys_.fstat(fd, &st) != 0) {
    const int err = errno;
    sys_.close(fd);
    throw FileError(describe("read", from, err));
  }
  if (!S_ISREG(st.st_mode)) {
    sys_.close(fd);
    return {Kind::NotCopied, "it is not a regular file"};
  }
  std::string bytes;
  try {
    bytes = readOpened(fd, from);
  } catch (const FileError& e) {
    if (std::string(e.what()).ends_with(kTooLarge)) return {Kind::NotCopied, kTooLarge};
    throw;
  }
  if (!accept(bytes)) return {Kind::NotCopied, "it is no saved game"};
  writeReplacing(to, bytes, Permissions{st.st_mode, st.st_gid});
  return {Kind::Copied, ""};
}

std::string PosixFileStore::createNew(const std::function<std::string(int)>& nameFor, const std::string& bytes) {
  const std::string first = nameFor(1);
  if (!isPlainFileName(first)) throw FileError("cannot write " + first + ": not a plain file name");
  Temporary temp = writeTemporary(first, bytes, std::nullopt);
  for (int n = 1; n <= 1000; ++n) {
    const std::string name = n == 1 ? first : nameFor(n);
    if (!isPlainFileName(name)) failWriting(name, EINVAL, temp);
    // link() never replaces what stands under the name; where the file system has no
    // links, a rename that replaces nothing does the same.
    const bool linked = sys_.link(temp.path.c_str(), pathOf(name).c_str()) == 0;
    const bool renamed =
        !linked && errno != EEXIST && sys_.renameNoReplace(temp.path.c_str(), pathOf(name).c_str()) == 0;
    if (linked || renamed) {
      if (linked) sys_.unlink(temp.path.c_str());
      sys_.close(temp.fd);
      syncDirectory();
      return name;
    }
    if (errno != EEXIST) failWriting(name, errno, temp);
  }
  failWriting(first, EEXIST, temp);
}

bool isTemporaryFileOf(const std::string& entry, const std::string& name) {
  const std::string prefix = temporaryPrefix(name);
  const std::string suffix = ".tmp";
  if (entry.size() <= prefix.size() + suffix.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
      entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  const std::string middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
  const auto dot = middle.find('.');
  return dot != std::string::npos && allDigits(middle.substr(0, dot)) && allDigits(middle.substr(dot + 1));
}

void PosixFileStore::removeLeftovers(const std::string& name) {
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) return;  // the write that follows reports what is wrong
  std::vector<std::string> candidates;
  while (const dirent* e = ::readdir(dir)) {
    if (isTemporaryFileOf(e->d_name, name)) candidates.emplace_back(e->d_name);
  }
  ::closedir(dir);
  // One is left over when its lock can be taken: its writer, in whatever process or
  // namespace, is gone. A link or anything but a regular file is nobody's leftover.
  for (const std::string& entry : candidates) {
    const std::string path = pathOf(entry);
    const int fd = sys_.open(path.c_str(), kReadFlags | O_NOFOLLOW, 0);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    if (sys_.fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && sys_.flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        sys_.lstat(path.c_str(), &named) == 0 && sameFile(opened, named)) {
      sys_.unlink(path.c_str());
    }
    sys_.close(fd);
  }
}

}  // namespace estatium
