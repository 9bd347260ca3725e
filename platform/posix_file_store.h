// SPDX-License-Identifier: MIT
// The saved game on a POSIX file system: plain file names in one directory (the current
// one unless told otherwise), replaced whole through a temporary file and rename(), so
// that a failed write leaves the old file as it was.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

#include <optional>
#include <string>

#include "platform/backend.h"

namespace estatium {

// The largest file the store reads. A saved game the reader accepts is under 80 KB (292
// lines of at most 255 characters); anything larger is no saved game at all.
inline constexpr std::size_t kLargestStoredFile = 256 * 1024;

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

  static FileSystemCalls real();
};

class PosixFileStore : public FileStore {
 public:
  explicit PosixFileStore(std::string directory = ".", FileSystemCalls calls = FileSystemCalls::real());

  // Nothing for a missing file; FileError ("cannot read NAME: reason") for any other failure,
  // and for anything that is not a regular file or is larger than kLargestStoredFile.
  // Nothing ever waits: a FIFO or a device is refused, never read.
  std::optional<std::string> read(const std::string& name) override;
  // Writes a new file beside the old one, flushes it to the disk and renames it over the
  // old one. FileError ("cannot write NAME: reason") when that fails; the old file stays.
  // Temporary files of earlier saves whose writer is gone (killed before its rename) are
  // removed first.
  void replace(const std::string& name, const std::string& bytes) override;

 private:
  std::string pathOf(const std::string& name) const;
  void removeLeftovers(const std::string& name);
  std::string directory_;
  FileSystemCalls sys_;
  unsigned counter_ = 0;
};

// True for a name that stays in the directory: not empty, no slash, no NUL, not "." or "..".
bool isPlainFileName(const std::string& name);

// The process id in the name of a temporary file that replace() writes for name
// (".NAME.PID.COUNT.tmp"), or 0 when the name is not of that form.
pid_t temporaryFileWriter(const std::string& entry, const std::string& name);

}  // namespace estatium
