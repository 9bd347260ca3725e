// SPDX-License-Identifier: MIT
#include "platform/posix_file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace estatium {
namespace {

// A fresh directory for each test, removed with what it holds.
class PosixFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/estatium-store-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    for (const std::string& name : entries()) {
      const std::string path = dir_ + "/" + name;
      if (::unlink(path.c_str()) != 0) ::rmdir(path.c_str());
    }
    ::rmdir(dir_.c_str());
  }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    if (DIR* d = ::opendir(dir_.c_str())) {
      while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.insert(n);
      }
      ::closedir(d);
    }
    return names;
  }
  std::string contents(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::string dir_;
};

TEST_F(PosixFileStoreTest, ReplacedFileReadsBackWhole) {
  PosixFileStore store(dir_);
  EXPECT_FALSE(store.read("ESTAT.DAT").has_value()) << "a missing file is no error";
  std::string bytes = "AL   \r\n1500\r\n";
  bytes.push_back('\0');
  bytes += std::string(20000, 'x');  // longer than one read
  store.replace("ESTAT.DAT", bytes);
  EXPECT_EQ(store.read("ESTAT.DAT"), bytes);
  store.replace("ESTAT.DAT", "second");
  EXPECT_EQ(store.read("ESTAT.DAT"), "second");
  EXPECT_EQ(entries(), std::set<std::string>{"ESTAT.DAT"}) << "no temporary file is left behind";
}

TEST_F(PosixFileStoreTest, NamesThatLeaveTheDirectoryAreRefused) {
  PosixFileStore store(dir_);
  for (const std::string name : {"", ".", "..", "../ESTAT.DAT", "sub/ESTAT.DAT", "/etc/passwd"}) {
    EXPECT_THROW(store.replace(name, "x"), FileError) << name;
    EXPECT_THROW((void)store.read(name), FileError) << name;
  }
  EXPECT_TRUE(entries().empty());
}

TEST_F(PosixFileStoreTest, AnythingButARegularFileIsRefusedWithoutReadingIt) {
  // A device would be read for ever (or eat the keys), a FIFO would wait for a writer:
  // each is refused at once with one line.
  struct Case {
    const char* what;
    std::function<int(const std::string&)> make;
  };
  const Case cases[] = {
      {"a directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0755); }},
      {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644); }},
      {"a link to /dev/zero", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()); }},
      {"a link to /dev/null", [](const std::string& p) { return ::symlink("/dev/null", p.c_str()); }},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ + "/ESTAT.DAT";
    ASSERT_EQ(c.make(path), 0) << c.what;
    PosixFileStore store(dir_);
    try {
      (void)store.read("ESTAT.DAT");
      ADD_FAILURE() << c.what << " was read as the saved game";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "cannot read ESTAT.DAT: it is not a regular file") << c.what;
    }
    if (::unlink(path.c_str()) != 0) ::rmdir(path.c_str());
  }
}

TEST_F(PosixFileStoreTest, AFileLargerThanASavedGameCanBeIsRefused) {
  const std::string path = dir_ + "/ESTAT.DAT";
  PosixFileStore store(dir_);
  // The largest file is read whole; one byte more, or a sparse file of gigabytes, is not.
  { std::ofstream(path, std::ios::binary) << std::string(kLargestStoredFile, 'x'); }
  EXPECT_EQ(store.read("ESTAT.DAT")->size(), kLargestStoredFile);
  for (const off_t size : {static_cast<off_t>(kLargestStoredFile) + 1, off_t{3} << 30}) {
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
    try {
      (void)store.read("ESTAT.DAT");
      ADD_FAILURE() << "a file of " << size << " bytes was read";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "cannot read ESTAT.DAT: it is larger than a saved game can be");
    }
  }
}

// A file without end behind a size that says it is small, as some devices and system
// files report.
ssize_t endlessRead(int, void* buf, size_t n) {
  std::memset(buf, 'x', n);
  return static_cast<ssize_t>(n);
}

TEST_F(PosixFileStoreTest, AFileThatGrowsWhileItIsReadIsHeldToTheSameLimit) {
  { std::ofstream(dir_ + "/ESTAT.DAT") << "small"; }
  FileSystemCalls calls = FileSystemCalls::real();
  calls.read = endlessRead;
  PosixFileStore store(dir_, calls);
  try {
    (void)store.read("ESTAT.DAT");
    ADD_FAILURE() << "an endless file was read";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read ESTAT.DAT: it is larger than a saved game can be");
  }
}

// A process id that was in use a moment ago and is free now.
pid_t deadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(PosixFileStoreTest, ASaveRemovesTheTemporaryFilesOfSavesWhoseWriterIsGone) {
  const std::string dead = std::to_string(deadProcess());
  const std::string self = std::to_string(::getpid());
  const std::set<std::string> kept = {
      ".ESTAT.DAT.1.4.tmp",                 // a writer still running
      ".ESTAT.DAT." + self + ".9.tmp",      // this program's own
      ".OTHER.DAT." + dead + ".1.tmp",      // another file's
      "ESTAT.DAT." + dead + ".1.tmp",       // not a name the store makes
      ".ESTAT.DAT." + dead + ".x.tmp",
      ".ESTAT.DAT.-" + dead + ".1.tmp",
      ".ESTAT.DAT." + dead + ".1.tmp.keep",
  };
  for (const std::string& n : kept) std::ofstream(dir_ + "/" + n) << "x";
  std::ofstream(dir_ + "/.ESTAT.DAT." + dead + ".1.tmp") << "half a game";
  std::ofstream(dir_ + "/.ESTAT.DAT." + dead + ".12.tmp") << "";

  PosixFileStore store(dir_);
  store.replace("ESTAT.DAT", "new game");
  std::set<std::string> expected = kept;
  expected.insert("ESTAT.DAT");
  EXPECT_EQ(entries(), expected);
}

TEST(TemporaryFileWriter, ReadsTheProcessIdOfTheStoresOwnNamesOnly) {
  struct Case {
    const char* entry;
    pid_t writer;
  };
  const Case cases[] = {
      {".ESTAT.DAT.4242.1.tmp", 4242}, {".ESTAT.DAT.7.123.tmp", 7},
      {".ESTAT.DAT..1.tmp", 0},        {".ESTAT.DAT.42..tmp", 0},
      {".ESTAT.DAT.42.tmp", 0},        {".ESTAT.DAT.4 2.1.tmp", 0},
      {".ESTAT.DAT.+42.1.tmp", 0},     {".ESTAT.DAT.99999999999.1.tmp", 0},
      {"ESTAT.DAT", 0},                {".ESTAT.DAT.tmp", 0},
      {".ESTAT.BAK.42.1.tmp", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(temporaryFileWriter(c.entry, "ESTAT.DAT"), c.writer) << c.entry;
}

// Every system call as the real one, except the one a test makes fail.
int failingErrno = 0;
ssize_t failingWrite(int, const void*, size_t) {
  errno = failingErrno;
  return -1;
}
ssize_t shortWrite(int fd, const void* buf, size_t n) { return ::write(fd, buf, n > 3 ? 3 : n); }
int failingFsync(int) {
  errno = failingErrno;
  return -1;
}
int failingRename(const char*, const char*) {
  errno = failingErrno;
  return -1;
}

TEST_F(PosixFileStoreTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  PosixFileStore good(dir_);
  good.replace("ESTAT.DAT", "old game");

  struct Case {
    const char* what;
    FileSystemCalls calls;
    int err;
    const char* message;
  };
  FileSystemCalls noSpace = FileSystemCalls::real();
  noSpace.write = failingWrite;
  FileSystemCalls noSync = FileSystemCalls::real();
  noSync.fsync = failingFsync;
  FileSystemCalls noRename = FileSystemCalls::real();
  noRename.rename = failingRename;
  const Case cases[] = {
      {"write", noSpace, ENOSPC, "cannot write ESTAT.DAT: No space left on device"},
      {"fsync", noSync, EIO, "cannot write ESTAT.DAT: Input/output error"},
      {"rename", noRename, EACCES, "cannot write ESTAT.DAT: Permission denied"},
  };
  for (const Case& c : cases) {
    failingErrno = c.err;
    PosixFileStore store(dir_, c.calls);
    try {
      store.replace("ESTAT.DAT", "new game");
      ADD_FAILURE() << c.what << " failed but replace went on";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
    EXPECT_EQ(contents("ESTAT.DAT"), "old game") << c.what;
    EXPECT_EQ(entries(), std::set<std::string>{"ESTAT.DAT"}) << c.what;
  }
}

TEST_F(PosixFileStoreTest, ShortWritesAreCarriedOn) {
  FileSystemCalls calls = FileSystemCalls::real();
  calls.write = shortWrite;
  PosixFileStore store(dir_, calls);
  store.replace("ESTAT.DAT", "0123456789");
  EXPECT_EQ(contents("ESTAT.DAT"), "0123456789");
}

TEST_F(PosixFileStoreTest, ReplacingADirectoryFailsCleanly) {
  ASSERT_EQ(::mkdir((dir_ + "/ESTAT.DAT").c_str(), 0755), 0);
  PosixFileStore store(dir_);
  try {
    store.replace("ESTAT.DAT", "x");
    FAIL() << "a directory was replaced";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot write ESTAT.DAT: Is a directory");
  }
  EXPECT_EQ(entries(), std::set<std::string>{"ESTAT.DAT"});
}

TEST_F(PosixFileStoreTest, AMissingDirectoryIsAPlainError) {
  PosixFileStore store(dir_ + "/gone");
  try {
    store.replace("ESTAT.DAT", "x");
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot write ESTAT.DAT: No such file or directory");
  }
}

}  // namespace
}  // namespace estatium
