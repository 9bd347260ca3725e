// SPDX-License-Identifier: MIT
// The lock on a directory's saved games as players of a shared directory see it: each
// player's game is a child process running as a user of its own.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/shared/posix_file_store.h"

namespace estatium {
namespace {

// Two users of the machine; they need no entry in the password file.
constexpr uid_t kFirstPlayer = 65534;
constexpr uid_t kSecondPlayer = 65533;

bool isRoot() { return ::geteuid() == 0; }

// A game of another process: its steps run in a child as user (when one is given, else
// as this one) under the umask given, the first at once and each next one when asked,
// and what each reports comes back; "" when all went as it should. The child never waits
// long: a claim that blocks is reported as such.
class Player {
 public:
  using Step = std::function<std::string()>;
  Player(std::optional<uid_t> user, mode_t umask, const Step& first, const std::vector<Step>& later = {}) {
    int toParent[2];
    int toChild[2];
    if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) {
      report_ = "no pipe";
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toParent[0]);
      ::close(toChild[1]);
      ::alarm(20);
      const bool became = !user || (::setgroups(0, nullptr) == 0 && ::setgid(*user) == 0 && ::setuid(*user) == 0);
      const std::string notBecome = std::string("cannot become the player: ") + std::strerror(errno);
      ::umask(umask);
      const auto run = [&](const Step& step) {
        std::string said = notBecome;
        if (became) {
          try {
            said = step();
          } catch (const std::exception& e) {
            said = std::string("threw: ") + e.what();
          }
        }
        said.push_back('\n');
        (void)!::write(toParent[1], said.data(), said.size());
      };
      run(first);
      char c;
      for (const Step& step : later) {
        if (::read(toChild[0], &c, 1) != 1) break;
        run(step);
      }
      // The game runs on, its store alive, until the parent ends it.
      for (;;) ::pause();
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    fromChild_ = toParent[0];
    toChild_ = toChild[1];
    report_ = heard();
  }
  ~Player() { end(); }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // What the first step reported.
  const std::string& report() const { return report_; }
  // What the next step reports.
  std::string next() {
    const char go = 1;
    if (::write(toChild_, &go, 1) != 1) return "the player's game is gone";
    return heard();
  }
  // Ends the game as a signal would; its lock goes with it.
  void end() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      ::close(fromChild_);
      ::close(toChild_);
    }
    pid_ = -1;
  }

 private:
  std::string heard() {
    std::string got;
    char c = 0;
    while (::read(fromChild_, &c, 1) == 1 && c != '\n') got.push_back(c);
    return c == '\n' ? got : "the player's game ended before it said anything: " + got;
  }
  pid_t pid_ = -1;
  int fromChild_ = -1;
  int toChild_ = -1;
  std::string report_;
};

// The store of a player's game, alive for as long as its process runs, as a game's is.
PosixFileStore& gameIn(const std::string& dir) { return *new PosixFileStore(dir); }

// What a player's game does at its start and at F10, told as a report.
std::string claimAndSave(PosixFileStore& store, bool expectTaken) {
  const bool claimed = store.claim();
  if (claimed && expectTaken) return "found the saved games free";
  if (!claimed && !expectTaken) return "found the saved games taken";
  try {
    store.replace("ESTAT.DAT", "game of " + std::to_string(::getuid()));
    if (expectTaken) return "saved while the saved games were taken";
  } catch (const FileError& e) {
    const std::string refusal = std::string("cannot write ESTAT.DAT: ") + kClaimedElsewhere;
    if (!expectTaken || e.what() != refusal) return std::string("save failed: ") + e.what();
  }
  return "";
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A sticky directory that everybody may write (as /tmp is), in a fresh directory that
// everybody may pass through; removed with what it holds.
class SharedDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/estatium-shared-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    top_ = tmpl;
    shared_ = top_ + "/shared";
    lock_ = shared_ + "/" + kLockFileName;
    ASSERT_EQ(::chmod(top_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(shared_.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared_.c_str(), 01777), 0);
  }
  void TearDown() override { ASSERT_EQ(::system(("rm -rf '" + top_ + "'").c_str()), 0); }
  std::string top_;
  std::string shared_;
  std::string lock_;
};

TEST_F(SharedDirectoryTest, APlayerWithANarrowUmaskHoldsTheSavedGamesForEveryPlayer) {
  if (!isRoot()) GTEST_SKIP() << "two users of the machine are needed: run as root";
  const std::string dir = shared_;
  auto first = std::make_unique<Player>(kFirstPlayer, 077, [&] {
    PosixFileStore& store = gameIn(dir);
    return claimAndSave(store, false);
  });
  ASSERT_EQ(first->report(), "");
  const std::string firstGame = contents(shared_ + "/ESTAT.DAT");
  struct stat st {};
  ASSERT_EQ(::lstat(lock_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, kLockFileMode) << "others must be able to open the lock file";

  // The second player is told, and his save is refused while the first game runs.
  Player second(kSecondPlayer, 022, [&] {
    PosixFileStore& store = gameIn(dir);
    return claimAndSave(store, true);
  });
  EXPECT_EQ(second.report(), "");
  EXPECT_EQ(contents(shared_ + "/ESTAT.DAT"), firstGame);

  // Once the first game has ended, the second player takes the saved games, read-only
  // as his lock file is, and holds them against the first player's next game.
  first->end();
  Player secondAgain(kSecondPlayer, 022, [&] {
    PosixFileStore& store = gameIn(dir);
    return store.claim() ? std::string() : "found the saved games taken";
  });
  EXPECT_EQ(secondAgain.report(), "");
  Player firstAgain(kFirstPlayer, 077, [&] {
    PosixFileStore& store = gameIn(dir);
    return store.claim() ? "found the saved games free" : std::string();
  });
  EXPECT_EQ(firstAgain.report(), "");
}

TEST_F(SharedDirectoryTest, ALockFileLeftPrivateByAnEarlierGameIsOpenedUpByItsOwnersNextGame) {
  if (!isRoot()) GTEST_SKIP() << "two users of the machine are needed: run as root";
  const std::string lock = lock_;
  const std::string dir = shared_;
  Player earlier(kFirstPlayer, 077, [&] {
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    return fd >= 0 && ::close(fd) == 0 ? std::string() : std::string("cannot make it: ") + std::strerror(errno);
  });
  ASSERT_EQ(earlier.report(), "");
  Player first(kFirstPlayer, 077, [&] {
    PosixFileStore& store = gameIn(dir);
    return store.claim() ? std::string() : "found the saved games taken";
  });
  ASSERT_EQ(first.report(), "");
  struct stat st {};
  ASSERT_EQ(::lstat(lock_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644);
  Player second(kSecondPlayer, 022, [&] {
    PosixFileStore& store = gameIn(dir);
    return store.claim() ? "found the saved games free" : std::string();
  });
  EXPECT_EQ(second.report(), "");
}

TEST_F(SharedDirectoryTest, WhereNoLockFileCanBeMadeNoGameIsInPlayAndEachSaveAsksAgain) {
  // A directory the first player may not write: no lock file, none can be made, so nobody
  // holds a lock; he is not told of a game, and his save names what is wrong. Once the
  // directory is opened up and another player's game holds the lock, his next save is
  // refused.
  if (!isRoot()) GTEST_SKIP() << "two users of the machine are needed: run as root";
  const std::string dir = top_ + "/closed";
  ASSERT_EQ(::mkdir(dir.c_str(), 0555), 0);
  ASSERT_EQ(::chown(dir.c_str(), kFirstPlayer, kFirstPlayer), 0);
  PosixFileStore* store = nullptr;  // set, and used, in the first player's process
  Player first(kFirstPlayer, 022,
               [&] {
                 store = &gameIn(dir);
                 if (!store->claim()) return std::string("found the saved games taken");
                 try {
                   store->replace("ESTAT.DAT", "first");
                   return std::string("saved in a directory he may not write");
                 } catch (const FileError& e) {
                   return std::string(e.what()) == "cannot write ESTAT.DAT: Permission denied" ? std::string()
                                                                                               : e.what();
                 }
               },
               {[&] { return claimAndSave(*store, true); }});
  ASSERT_EQ(first.report(), "");
  ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
  Player second(kSecondPlayer, 022, [&] {
    PosixFileStore& mine = gameIn(dir);
    return claimAndSave(mine, false);
  });
  ASSERT_EQ(second.report(), "");
  EXPECT_EQ(first.next(), "");
}

// Makes a socket file at path.
int makeSocket(const std::string& path) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  const int bound = ::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  ::close(s);
  return bound;
}

struct Snapshot {
  bool present = false;
  struct stat st {};
  std::string bytes;
};
Snapshot snapshotOf(const std::string& path) {
  Snapshot s;
  s.present = ::lstat(path.c_str(), &s.st) == 0;
  if (s.present && S_ISREG(s.st.st_mode)) s.bytes = contents(path);
  return s;
}
void expectUnchanged(const Snapshot& before, const std::string& path, const std::string& what) {
  const Snapshot after = snapshotOf(path);
  ASSERT_EQ(after.present, before.present) << what << ": " << path;
  if (!before.present) return;
  EXPECT_EQ(after.st.st_ino, before.st.st_ino) << what << ": " << path;
  EXPECT_EQ(after.st.st_mode, before.st.st_mode) << what << ": " << path;
  EXPECT_EQ(after.st.st_uid, before.st.st_uid) << what << ": " << path;
  EXPECT_EQ(after.st.st_size, before.st.st_size) << what << ": " << path;
  const auto when = [](const timespec& t) { return std::pair(t.tv_sec, t.tv_nsec); };
  EXPECT_EQ(when(after.st.st_mtim), when(before.st.st_mtim)) << what << ": " << path;
  EXPECT_EQ(when(after.st.st_ctim), when(before.st.st_ctim)) << what << ": " << path;
  EXPECT_EQ(after.bytes, before.bytes) << what << ": " << path;
}

TEST_F(SharedDirectoryTest, ALockThatCannotBeHonouredCountsAsAGameInPlay) {
  // Whatever stands under the lock file's name that is no file of its own the player may
  // open may hide a game in play: the player is told, and his saves are refused. Nothing
  // it names is followed, created, opened or changed. Run as root, the first player
  // plants it and the second meets it; otherwise one user does both.
  const std::optional<uid_t> planter = isRoot() ? std::optional<uid_t>(kFirstPlayer) : std::nullopt;
  const std::optional<uid_t> claimant = isRoot() ? std::optional<uid_t>(kSecondPlayer) : std::nullopt;
  const std::string notes = shared_ + "/notes";
  const std::string nowhere = shared_ + "/nowhere";
  struct Case {
    const char* what;
    std::function<int(const std::string&)> plant;
    bool needsTwoUsers;
  };
  const Case cases[] = {
      {"a link to a file the planter can read",
       [&](const std::string& p) { return ::symlink(notes.c_str(), p.c_str()); }, false},
      {"a link to nothing", [&](const std::string& p) { return ::symlink(nowhere.c_str(), p.c_str()); }, false},
      {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666); }, false},
      {"a directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0777); }, false},
      {"a socket", makeSocket, false},
      {"a file the player cannot read",
       [](const std::string& p) {
         const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
         return fd < 0 ? -1 : ::close(fd);
       },
       true},
  };
  for (const Case& c : cases) {
    if (c.needsTwoUsers && !claimant) continue;
    const std::string lock = lock_;
    Player planted(planter, 022, [&] {
      std::ofstream(notes) << "the planter's notes";
      return c.plant(lock) == 0 ? std::string() : std::string("cannot plant it: ") + std::strerror(errno);
    });
    ASSERT_EQ(planted.report(), "") << c.what;
    const Snapshot lockBefore = snapshotOf(lock_);
    const Snapshot notesBefore = snapshotOf(notes);

    const std::string dir = shared_;
    Player player(claimant, 022, [&] {
      PosixFileStore& store = gameIn(dir);
      return claimAndSave(store, true);
    });
    EXPECT_EQ(player.report(), "") << c.what;
    player.end();

    expectUnchanged(lockBefore, lock_, c.what);
    expectUnchanged(notesBefore, notes, c.what);
    EXPECT_FALSE(exists(nowhere)) << c.what << ": the link was followed";
    EXPECT_FALSE(exists(shared_ + "/ESTAT.DAT")) << c.what;
    ASSERT_EQ(::system(("rm -rf '" + lock_ + "' '" + notes + "'").c_str()), 0);
  }
}

TEST_F(SharedDirectoryTest, TheLockFileIsOpenToAllWhateverTheUmask) {
  const std::string dir = shared_;
  Player player(std::nullopt, 077, [&] {
    PosixFileStore& store = gameIn(dir);
    return store.claim() ? std::string() : "found the saved games taken";
  });
  ASSERT_EQ(player.report(), "");
  struct stat st {};
  ASSERT_EQ(::lstat(lock_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, kLockFileMode);
}

int flockErrno = 0;
int failingFlock(int, int) {
  errno = flockErrno;
  return -1;
}

TEST(LockFileLocks, ALockTheFileSystemCannotTakeForThisPlayerCountsAsAGameInPlay) {
  // Where locks stand for writes alone (a network file system locks only files opened
  // for writing), another's lock file cannot be locked: a game may be in play there.
  // Where the file system keeps no locks at all, nobody's game is ever told.
  char tmpl[] = "/tmp/estatium-lock-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  struct Case {
    int err;
    bool claimed;
  };
  const Case cases[] = {{EWOULDBLOCK, false}, {EBADF, false}, {ENOLCK, true}};
  for (const Case& c : cases) {
    flockErrno = c.err;
    FileSystemCalls calls = FileSystemCalls::real();
    calls.flock = failingFlock;
    PosixFileStore store(dir, calls);
    EXPECT_EQ(store.claim(), c.claimed) << std::strerror(c.err);
  }
  ::unlink((dir + "/" + kLockFileName).c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
}  // namespace estatium
