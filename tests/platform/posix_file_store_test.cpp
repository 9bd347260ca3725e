// SPDX-License-Identifier: MIT
#include "platform/shared/posix_file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace estatium {
namespace {

// A fresh directory for each test, removed with what it holds.
class PosixFileStoreTest : public ::testing::Test {
 protected:
  // mkdtemp writes the unique name over the six X's, so the template has to be a writable array
  // and not a string literal. If it fails, the assertion stops the test before any path is built
  // on an empty dir_.
  void SetUp() override {
    char tmpl[] = "/tmp/estatium-store-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  // The lock file is unlinked by name because entries() leaves it out. The rest goes by unlink,
  // with rmdir for the directories that unlink refuses; this reaches one level deep, so a test
  // that fills a subdirectory would leave it behind.
  void TearDown() override {
    ::unlink((dir_ + "/" + kLockFileName).c_str());
    for (const std::string& name : entries()) {
      const std::string path = dir_ + "/" + name;
      if (::unlink(path.c_str()) != 0) ::rmdir(path.c_str());
    }
    ::rmdir(dir_.c_str());
  }
  // Hides the lock file, so that tests can compare the exact names a save leaves without counting
  // the store's own lock. A directory that cannot be opened gives an empty set, not a failure.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    if (DIR* d = ::opendir(dir_.c_str())) {
      while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != ".." && n != kLockFileName) names.insert(n);
      }
      ::closedir(d);
    }
    return names;
  }
  // Reads past the store, so a check on disk does not rest on the code under test. It follows
  // links, and a missing file comes back as an empty string.
  std::string contents(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::string dir_;
};

// Where the saved game is, named whole for the line the program ends with.
TEST_F(PosixFileStoreTest, APlaceIsNamedByItsFullPath) {
  EXPECT_EQ(PosixFileStore(dir_).placeOf("ESTAT.DAT"), dir_ + "/ESTAT.DAT");
  EXPECT_EQ(PosixFileStore(dir_ + "/./").placeOf("ESTAT.DAT"), dir_ + "/ESTAT.DAT");
  // With a null buffer getcwd allocates the string itself, hence the free below once it is copied.
  char* here = ::getcwd(nullptr, 0);
  ASSERT_NE(here, nullptr);
  const std::string before = here;
  std::free(here);
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  ASSERT_EQ(::mkdir("sub", 0700), 0);
  // Both places are asked for while dir_ is the working directory, and compared only after the
  // test has gone back: a relative store's answer depends on where the process stands.
  const std::string relative = PosixFileStore().placeOf("ESTAT.DAT");
  const std::string below = PosixFileStore("sub").placeOf("ESTAT.DAT");
  ASSERT_EQ(::chdir(before.c_str()), 0);
  EXPECT_EQ(relative, dir_ + "/ESTAT.DAT");
  EXPECT_EQ(below, dir_ + "/sub/ESTAT.DAT");
}

TEST_F(PosixFileStoreTest, ReplacedFileReadsBackWhole) {
  PosixFileStore store(dir_);
  EXPECT_FALSE(store.read("ESTAT.DAT").has_value()) << "a missing file is no error";
  std::string bytes = "AL   \r\n1500\r\n";
  // The NUL is pushed separately because building a string from a literal would stop at it. The
  // whole is 13 bytes of text, the NUL and 20000 x's, 20014 bytes, so neither line ends nor a NUL
  // may cut or change the content.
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
  // The empty name, the two directory entries, and names with a slash in them. Since read gives
  // nothing for a file that is merely missing, a throw from it shows that the name itself was
  // refused.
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
    // Puts the thing at the given path and returns 0 on success, as the system calls it wraps do.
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
      // A link to a device is refused with the same words as a directory or a FIFO; copyAside,
      // tested further down, reports a link as a link instead.
      EXPECT_EQ(std::string(e.what()), "cannot read ESTAT.DAT: it is not a regular file") << c.what;
    }
    // The name has to be free again before the next case makes its own entry there; unlink does
    // not remove the directory case, so rmdir does.
    if (::unlink(path.c_str()) != 0) ::rmdir(path.c_str());
  }
}

TEST_F(PosixFileStoreTest, AFileLargerThanASavedGameCanBeIsRefused) {
  const std::string path = dir_ + "/ESTAT.DAT";
  PosixFileStore store(dir_);
  // The largest file is read whole; one byte more, or a sparse file of gigabytes, is not.
  { std::ofstream(path, std::ios::binary) << std::string(kLargestStoredFile, 'x'); }
  // The limit is inclusive: a file of exactly kLargestStoredFile bytes is still accepted.
  EXPECT_EQ(store.read("ESTAT.DAT")->size(), kLargestStoredFile);
  // The second size is 3 * 2^30 = 3221225472 bytes. The shift is done in off_t because that value
  // does not fit a 32-bit int.
  for (const off_t size : {static_cast<off_t>(kLargestStoredFile) + 1, off_t{3} << 30}) {
    // truncate lengthens the file without writing data, so the huge case takes next to no disk
    // space.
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
  // Fills whatever buffer it is given and never returns 0, so a reader that waits for the end of
  // the file would not stop; only a count of the bytes taken in can end it.
  std::memset(buf, 'x', n);
  return static_cast<ssize_t>(n);
}

TEST_F(PosixFileStoreTest, AFileThatGrowsWhileItIsReadIsHeldToTheSameLimit) {
  { std::ofstream(dir_ + "/ESTAT.DAT") << "small"; }
  // Starts from the real calls and swaps one, so opening the file and asking its size still work
  // on the small file on disk.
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
  // The child ends at once and waitpid reaps it. Until it is reaped it would be a zombie and its
  // id would still count as in use.
  const pid_t child = ::fork();
  // _exit and not exit, so that the child does not run the test program's exit handlers or flush
  // its copied output buffers.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(PosixFileStoreTest, ASaveRemovesTheTemporaryFilesThatNobodyHoldsLocked) {
  // A temporary file is left over when its lock can be taken, whatever process id its name
  // carries: a writer in another pid namespace may carry any, a dead one's id may be reused.
  const std::string dead = std::to_string(deadProcess());
  const std::string self = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool locked;   // a writer holds it
    // Whether the save below is expected to delete it; a name that the store would not make stays
    // even when nobody holds it.
    bool removed;  // by the next save
  };
  const Case cases[] = {
      {".ESTAT.DAT." + dead + ".1.tmp", true, false},  // a writer elsewhere, under a free id
      {".ESTAT.DAT.1.4.tmp", false, true},             // nobody's, under an id in use
      {".ESTAT.DAT." + self + ".9.tmp", false, true},
      {".ESTAT.DAT." + dead + ".12.tmp", false, true},
      {".ESTAT.DAT.1.5.tmp", true, false},
      {".OTHER.DAT." + dead + ".1.tmp", false, false},  // another file's
      {"ESTAT.DAT." + dead + ".1.tmp", false, false},   // not a name the store makes
      {".ESTAT.DAT." + dead + ".x.tmp", false, false},
      {".ESTAT.DAT.-" + dead + ".1.tmp", false, false},
      {".ESTAT.DAT." + dead + ".1.tmp.keep", false, false},
  };
  // These descriptors stay open until the checks are done, because a flock lock goes when its open
  // file is closed.
  std::vector<int> held;
  for (const Case& c : cases) {
    std::ofstream(dir_ + "/" + c.name) << "half a game";
    if (c.locked) {
      // A separate open has a lock of its own, so the store's attempt on the same file conflicts
      // with it although both are in this process.
      const int fd = ::open((dir_ + "/" + c.name).c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << c.name;
      held.push_back(fd);
    }
  }
  // A link under a temporary name is nobody's leftover, and what it names is not touched.
  ASSERT_EQ(::symlink("ESTAT.BAK", (dir_ + "/.ESTAT.DAT.3.3.tmp").c_str()), 0);
  std::ofstream(dir_ + "/ESTAT.BAK") << "kept";

  PosixFileStore store(dir_);
  store.replace("ESTAT.DAT", "new game");
  // The new save, the backup and the link stay in any case. Of the ten names in the table three
  // are removed, so seven are added and ten entries are expected in all.
  std::set<std::string> expected = {"ESTAT.DAT", "ESTAT.BAK", ".ESTAT.DAT.3.3.tmp"};
  for (const Case& c : cases) {
    if (!c.removed) expected.insert(c.name);
  }
  EXPECT_EQ(entries(), expected);
  EXPECT_EQ(contents("ESTAT.BAK"), "kept");
  for (const int fd : held) ::close(fd);
}

TEST(TemporaryFileNames, AreTheStoresOwnNamesOnly) {
  struct Case {
    const char* entry;
    bool temporary;
  };
  const Case cases[] = {
      {".ESTAT.DAT.4242.1.tmp", true}, {".ESTAT.DAT.7.123.tmp", true}, {".ESTAT.DAT..1.tmp", false},
      {".ESTAT.DAT.42..tmp", false},   {".ESTAT.DAT.42.tmp", false},   {".ESTAT.DAT.4 2.1.tmp", false},
      {".ESTAT.DAT.+42.1.tmp", false}, {"ESTAT.DAT", false},           {".ESTAT.DAT.tmp", false},
      {".ESTAT.BAK.42.1.tmp", false},
  };
  // Both parts between the file's name and .tmp must be plain digits: 4242.1 passes, while an
  // empty part, a space, a plus sign or a missing number does not. The name in front has to match
  // too, so ESTAT.BAK's temporary is not ESTAT.DAT's.
  for (const Case& c : cases) EXPECT_EQ(isTemporaryFileOf(c.entry, "ESTAT.DAT"), c.temporary) << c.entry;
}

// Every system call as the real one, except the one a test makes fail.
int failingErrno = 0;
// Takes its error from failingErrno, so one plain function can stand in for whichever failure a
// case wants. A case must set that variable before it calls the store.
ssize_t failingWrite(int, const void*, size_t) {
  errno = failingErrno;
  return -1;
}
// Really writes, but at most 3 bytes a call: "0123456789" goes out as 3, 3, 3 and 1. A caller that
// took the first count for success would leave only "012".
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
  // This store ends with the statement and gives up its claim, so the stores made in the loop can
  // write to the same directory.
  PosixFileStore(dir_).replace("ESTAT.DAT", "old game");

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
  // The three steps at which a save can fail, each with its own error. The message must carry the
  // text of that error, so an errno overwritten during the clean-up would show here.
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
    // The old content must survive even a failure at the rename, when the new bytes have already
    // been written out in full.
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
    // A rename cannot put a file over a directory. The check after it shows that the temporary
    // file is gone again and the directory still stands.
    EXPECT_EQ(std::string(e.what()), "cannot write ESTAT.DAT: Is a directory");
  }
  EXPECT_EQ(entries(), std::set<std::string>{"ESTAT.DAT"});
}

TEST_F(PosixFileStoreTest, AMissingDirectoryIsAPlainError) {
  // The directory is never made, and the store is expected neither to create it nor to fail in its
  // constructor: the error comes with the write.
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

namespace estatium {
namespace {

// Uses lstat, so a link reports itself and not its target. The mask keeps the permission bits with
// setuid, setgid and sticky, and drops the file type.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST_F(PosixFileStoreTest, OneStoreAtATimeHoldsTheSavedGamesAndOnlyItWrites) {
  // A lock, not a process id: two stores of one process are two programs to each other.
  auto first = std::make_unique<PosixFileStore>(dir_);
  // The first store is held by pointer so that the test can end it halfway and so release its
  // claim.
  ASSERT_TRUE(first->claim());
  EXPECT_TRUE(first->claim()) << "held, not taken twice";
  first->replace("ESTAT.DAT", "the first game");
  PosixFileStore second(dir_);
  EXPECT_FALSE(second.claim());
  for (const char* name : {"ESTAT.DAT", "ESTAT.BAK"}) {
    try {
      second.replace(name, "the second game");
      ADD_FAILURE() << name << " was written by the second store";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("cannot write ") + name + ": " + kClaimedElsewhere);
    }
  }
  // The check passed in accepts any content, so the throw can come only from the missing claim.
  EXPECT_THROW(second.copyAside("ESTAT.DAT", "ESTAT.BAK", [](const std::string&) { return true; }), FileError);
  EXPECT_EQ(second.read("ESTAT.DAT"), "the first game") << "reading needs no claim";
  EXPECT_EQ(entries(), std::set<std::string>{"ESTAT.DAT"});
  // Once the first has ended, the second takes the claim at its next write.
  first.reset();
  // No claim() is called here: replace takes the claim by itself when it is free, although the
  // same store was refused before.
  second.replace("ESTAT.DAT", "the second game");
  EXPECT_EQ(contents("ESTAT.DAT"), "the second game");
  // The second store is still alive and holds the claim it took by writing, so a third one is
  // refused.
  EXPECT_FALSE(PosixFileStore(dir_).claim());
}

TEST_F(PosixFileStoreTest, AReplacedFileKeepsItsPermissionsAndANewOneHasTheUmasks) {
  // With 022 a new file asked for as 0666 becomes 0666 & ~022 = 0644. The old mask is put back at
  // the end because it belongs to the whole process.
  const mode_t umask = ::umask(022);
  {
    PosixFileStore store(dir_);
    store.replace("ESTAT.DAT", "first");
    EXPECT_EQ(modeOf(dir_ + "/ESTAT.DAT"), 0644u) << "a new file";
    // 0666 is the telling case: a mode merely passed to open would be cut to 0644 by the umask.
    // 0444 shows that a read-only file is still replaced and stays read-only.
    for (const mode_t mode : {0600, 0640, 0444, 0666}) {
      ASSERT_EQ(::chmod((dir_ + "/ESTAT.DAT").c_str(), mode), 0);
      store.replace("ESTAT.DAT", "again");
      EXPECT_EQ(modeOf(dir_ + "/ESTAT.DAT"), mode) << std::oct << mode;
    }
    // A link is replaced by a file of the store's own, not followed to take another's mode.
    ASSERT_EQ(::chmod((dir_ + "/ESTAT.DAT").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("ESTAT.DAT", (dir_ + "/ESTAT.LNK").c_str()), 0);
    store.replace("ESTAT.LNK", "through no link");
    // Had the link been followed, the mode would be the target's 0600; 0644 shows a new file under
    // the link's name.
    EXPECT_EQ(modeOf(dir_ + "/ESTAT.LNK"), 0644u);
    EXPECT_EQ(contents("ESTAT.DAT"), "again");
  }
  ::umask(umask);
}

TEST_F(PosixFileStoreTest, CopyAsideCopiesOnlyAFileOfItsOwnThatIsAcceptedWithItsPermissions) {
  // A link planted as the saved game must not carry another user's private file, or the
  // program's own environment, into the backup.
  const std::string secret = dir_ + "/secret";
  { std::ofstream(secret) << "a private key"; }
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  // A test for a prefix: rfind with position 0 can match only at the very start of the bytes.
  const auto accept = [](const std::string& bytes) { return bytes.rfind("GAME", 0) == 0; };
  using Kind = FileStore::CopyOutcome::Kind;
  struct Case {
    const char* what;
    // Returns nothing, so that ASSERT macros can be used inside. Such a failure leaves only the
    // lambda, and the loop goes on.
    std::function<void(const std::string&)> make;
    Kind kind;
    const char* reason;
  };
  // The oversized file begins with GAME, so that it is its length of kLargestStoredFile + 4 bytes
  // that refuses it and not the accept function.
  const Case cases[] = {
      {"nothing", [](const std::string&) {}, Kind::NoFile, ""},
      {"a link to a private file", [&](const std::string& p) { ASSERT_EQ(::symlink(secret.c_str(), p.c_str()), 0); },
       Kind::NotCopied, "it is a link"},
      {"a link to the environment",
       [](const std::string& p) { ASSERT_EQ(::symlink("/proc/self/environ", p.c_str()), 0); }, Kind::NotCopied,
       "it is a link"},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, Kind::NotCopied,
       "it is not a regular file"},
      {"a file the reader refuses", [](const std::string& p) { std::ofstream(p) << "no game"; }, Kind::NotCopied,
       "it is no saved game"},
      {"a file too large",
       [](const std::string& p) { std::ofstream(p) << "GAME" << std::string(kLargestStoredFile, 'x'); },
       Kind::NotCopied, "it is larger than a saved game can be"},
      {"a private saved game",
       [](const std::string& p) {
         std::ofstream(p) << "GAME 1";
         ASSERT_EQ(::chmod(p.c_str(), 0600), 0);
       },
       Kind::Copied, ""},
  };
  const std::string from = dir_ + "/ESTAT.DAT";
  for (const Case& c : cases) {
    { std::ofstream(dir_ + "/ESTAT.BAK") << "older"; }
    // The backup starts out as 0644, so a mode of 0600 after the copy must have come from the
    // saved game and not from the backup it replaces.
    ASSERT_EQ(::chmod((dir_ + "/ESTAT.BAK").c_str(), 0644), 0);
    c.make(from);
    PosixFileStore store(dir_);
    const FileStore::CopyOutcome outcome = store.copyAside("ESTAT.DAT", "ESTAT.BAK", accept);
    EXPECT_EQ(outcome.kind, c.kind) << c.what;
    EXPECT_EQ(outcome.reason, c.reason) << c.what;
    if (c.kind == Kind::Copied) {
      EXPECT_EQ(contents("ESTAT.BAK"), "GAME 1") << c.what;
      EXPECT_EQ(modeOf(dir_ + "/ESTAT.BAK"), 0600u) << c.what << ": the backup is as private as its game";
    } else {
      // A refused copy must leave the earlier backup untouched; one emptied before the source was
      // checked would fail here.
      EXPECT_EQ(contents("ESTAT.BAK"), "older") << c.what;
    }
    EXPECT_EQ(contents("secret"), "a private key") << c.what;
    ::unlink(from.c_str());
  }
}

TEST_F(PosixFileStoreTest, ABackupThatCannotBeReplacedIsAFailureOfItsOwn) {
  { std::ofstream(dir_ + "/ESTAT.DAT") << "GAME"; }
  ASSERT_EQ(::mkdir((dir_ + "/ESTAT.BAK").c_str(), 0755), 0);
  PosixFileStore store(dir_);
  try {
    (void)store.copyAside("ESTAT.DAT", "ESTAT.BAK", [](const std::string&) { return true; });
    ADD_FAILURE() << "a directory was replaced";
  } catch (const FileError& e) {
    // The message names the backup, not the saved game. A source that is refused comes back as an
    // outcome, but a backup that cannot be written is thrown.
    EXPECT_EQ(std::string(e.what()), "cannot write ESTAT.BAK: Is a directory");
  }
  EXPECT_EQ(entries(), (std::set<std::string>{"ESTAT.DAT", "ESTAT.BAK"}));
}

TEST_F(PosixFileStoreTest, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram) {
  // As ulimit -f sets it; by default the write beyond it would end the program (SIGXFSZ).
  PosixFileStore(dir_).replace("ESTAT.DAT", "old game");
  // The limit is set in a child because a lowered hard limit cannot be raised again without
  // privilege, and would bind the tests that follow.
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    // Soft and hard limit are both 2048 bytes, below the 3000 to be written, so the save gets at
    // most 2048 bytes out before a write fails.
    const rlimit limit{2048, 2048};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    PosixFileStore store(dir_);
    // The child reports by exit status: 0 for the expected message, 3 for another one, 4 if
    // replace returned as though it had worked. It leaves by _exit, so TearDown does not run twice
    // on the same directory.
    try {
      store.replace("ESTAT.DAT", std::string(3000, 'x'));
    } catch (const FileError& e) {
      ::_exit(std::string(e.what()) == "cannot write ESTAT.DAT: File too large" ? 0 : 3);
    }
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Checked first, since an exit status means something only for a child that ended by itself.
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(contents("ESTAT.DAT"), "old game");
  EXPECT_EQ(entries(), std::set<std::string>{"ESTAT.DAT"});
}

TEST_F(PosixFileStoreTest, ANewFileTakesTheFirstFreeNameAndNeverFollowsOrReplacesWhatStandsThere) {
  const std::string victim = dir_ + "/victim";
  { std::ofstream(victim) << "private"; }
  // Number 1 gives shot.png without a number, 2 gives shot-2.png, and so on upward.
  const auto nameFor = [](int n) { return n == 1 ? std::string("shot.png") : "shot-" + std::to_string(n) + ".png"; };
  // Taken: a file, a link to the victim, a link to nothing.
  { std::ofstream(dir_ + "/shot.png") << "the first picture"; }
  ASSERT_EQ(::symlink(victim.c_str(), (dir_ + "/shot-2.png").c_str()), 0);
  ASSERT_EQ(::symlink((dir_ + "/gone").c_str(), (dir_ + "/shot-3.png").c_str()), 0);
  PosixFileStore store(dir_);
  // The names for 1, 2 and 3 are taken, so 4 is the first free one. The dangling link counts as
  // taken although a test that follows links would call it missing.
  EXPECT_EQ(store.createNew(nameFor, "picture 4"), "shot-4.png");
  EXPECT_EQ(store.createNew(nameFor, "picture 5"), "shot-5.png");
  EXPECT_EQ(contents("shot.png"), "the first picture");
  EXPECT_EQ(contents("victim"), "private");
  // access follows links, so this shows that nothing was created through the dangling one.
  EXPECT_NE(::access((dir_ + "/gone").c_str(), F_OK), 0);
  EXPECT_EQ(contents("shot-4.png"), "picture 4");
  EXPECT_EQ(contents("shot-5.png"), "picture 5");
  EXPECT_EQ(entries(),
            (std::set<std::string>{"victim", "shot.png", "shot-2.png", "shot-3.png", "shot-4.png", "shot-5.png"}));
}

TEST_F(PosixFileStoreTest, ANewFileThatCannotBeWrittenLeavesNothing) {
  FileSystemCalls calls = FileSystemCalls::real();
  // The file is created under its name and only then does writing to it fail, which leaves
  // something to clear away.
  calls.write = [](int, const void*, size_t) -> ssize_t {
    errno = EFBIG;
    return -1;
  };
  PosixFileStore store(dir_, calls);
  try {
    (void)store.createNew([](int n) { return "shot-" + std::to_string(n) + ".png"; }, "picture");
    ADD_FAILURE() << "a failed write gave a file";
  } catch (const FileError& e) {
    // The name is the first one tried: a failed write ends the attempt and does not pass for a
    // taken name, which would lead on to shot-2.png.
    EXPECT_EQ(std::string(e.what()), "cannot write shot-1.png: File too large");
  }
  EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace estatium
