#include "platform/posix_file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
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

TEST_F(PosixFileStoreTest, AFileThatCannotBeReadIsAnError) {
  ASSERT_EQ(::mkdir((dir_ + "/ESTAT.DAT").c_str(), 0755), 0);
  PosixFileStore store(dir_);
  try {
    (void)store.read("ESTAT.DAT");
    FAIL() << "a directory read as the saved game";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read ESTAT.DAT: Is a directory");
  }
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
