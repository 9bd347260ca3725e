// SPDX-License-Identifier: MIT
// The saved game on a POSIX file system: plain file names in one directory (the current
// one unless told otherwise), replaced whole through a temporary file and rename(), so
// that a failed write leaves the old file as it was. One program at a time writes there:
// the store's claim is an advisory lock (flock) on a lock file beside the saved game,
// held until the program ends.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

#include <functional>
#include <optional>
#include <string>

#include "platform/shared/backend.h"

namespace estatium {

// The largest file the store reads. A saved game the reader accepts is under 80 KB (292
// lines of at most 255 characters); anything larger is no saved game at all.
inline constexpr std::size_t kLargestStoredFile = 256 * 1024;

// The file beside the saved game whose lock claims the directory's saved games.
inline constexpr const char* kLockFileName = ".estatium.lock";
// Its permissions, whatever the umask: every player of a shared directory must be able to
// open it to see the lock. Nothing is ever written in it.
inline constexpr mode_t kLockFileMode = 0644;

// Why a write is refused while another program holds the claim.
inline constexpr const char* kClaimedElsewhere = "a game is already being played in this directory";

// The system calls the store makes, so that a test can make one of them fail.
struct FileSystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buf, size_t n);
  int (*fstat)(int fd, struct stat* st);
  ssize_t (*write)(int fd, const void* buf, size_t n);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*lstat)(const char* path, struct stat* st);
  int (*fchmod)(int fd, mode_t mode);
  int (*fchown)(int fd, uid_t owner, gid_t group);
  int (*flock)(int fd, int operation);
  int (*link)(const char* from, const char* to);
  // rename() that fails with EEXIST rather than replace anything.
  int (*renameNoReplace)(const char* from, const char* to);

  static FileSystemCalls real();
};

class PosixFileStore : public FileStore {
 public:
  explicit PosixFileStore(std::string directory = ".", FileSystemCalls calls = FileSystemCalls::real());
  ~PosixFileStore() override;
  PosixFileStore(const PosixFileStore&) = delete;
  PosixFileStore& operator=(const PosixFileStore&) = delete;

  // Nothing for a missing file; FileError ("cannot read NAME: reason") for any other failure,
  // and for anything that is not a regular file or is larger than kLargestStoredFile.
  // Nothing ever waits: a FIFO or a device is refused, never read.
  std::optional<std::string> read(const std::string& name) override;
  // Writes a new file beside the old one, flushes it to the disk and renames it over the
  // old one, whose permissions (and group, where it can) it takes; a new file has those
  // the umask leaves. FileError ("cannot write NAME: reason") when that fails; the old
  // file stays. Temporary files of earlier saves that nobody writes any more (their
  // writer killed before its rename) are removed first: each writer locks its own.
  void replace(const std::string& name, const std::string& bytes) override;
  CopyOutcome copyAside(const std::string& from, const std::string& to,
                        const std::function<bool(const std::string&)>& accept) override;
  // The lock on kLockFileName, taken without waiting: false while another program holds
  // it, and while anything stands under that name that cannot be locked (a link, a FIFO,
  // a directory, a socket, a file this user may not open), for a game may be hiding
  // behind it. True where there is no lock file and none can be made (nobody holds a
  // lock, and a write fails for itself) and where the file system keeps no locks.
  bool claim() override;
  // The directory made absolute (from the current one when it is relative), then the name;
  // the name as the store sees it when the current directory cannot be told.
  std::string placeOf(const std::string& name) const override;

  // Writes bytes as a new file under the first name of nameFor(1), nameFor(2), ... that
  // is free: whole under a temporary name first, then linked in place, so that a name
  // never shows half a file and nothing that stands there, a link least of all, is
  // followed or replaced. Its name; FileError ("cannot write NAME: reason") when it fails.
  std::string createNew(const std::function<std::string(int)>& nameFor, const std::string& bytes);

 private:
  // The permissions a file written is given: those of a file it stands in for.
  struct Permissions {
    mode_t mode = 0;
    gid_t group = 0;
  };
  struct Temporary {
    std::string path;
    int fd = -1;
  };
  std::string pathOf(const std::string& name) const;
  void removeLeftovers(const std::string& name);
  std::string readOpened(int fd, const std::string& name);
  // A temporary file for name holding bytes, flushed, locked and still open; it is
  // removed again when this fails.
  Temporary writeTemporary(const std::string& name, const std::string& bytes, const std::optional<Permissions>& keep);
  void writeReplacing(const std::string& name, const std::string& bytes, const std::optional<Permissions>& keep);
  [[noreturn]] void failWriting(const std::string& name, int err, Temporary& temp);
  void syncDirectory();

  std::string directory_;
  FileSystemCalls sys_;
  unsigned counter_ = 0;
  enum class Claim { NotTaken, Held, NoLocks };
  Claim claim_ = Claim::NotTaken;
  int lockFd_ = -1;
};

// True for a name that stays in the directory: not empty, no slash, no NUL, not "." or "..".
bool isPlainFileName(const std::string& name);

// True for the name of a temporary file that a write of name makes (".NAME.PID.COUNT.tmp").
bool isTemporaryFileOf(const std::string& entry, const std::string& name);

}  // namespace estatium
