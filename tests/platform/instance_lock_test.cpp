#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/instance_lock.h"
#include "support/temp_dir.h"

namespace instance_lock_test {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // nobody

// The lock file's name in its folder: the lock's name and the user id.
std::string FileName() { return "lock-test-" + std::to_string(geteuid()) + ".lock"; }

void WriteFile(const std::string& path, const std::string& bytes, mode_t mode) {
  std::ofstream(path, std::ios::binary) << bytes;
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

void MakeFolder(const std::string& path, mode_t mode) {
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;  // whatever the umask
}

void GiveToOtherUser(const std::string& path) { ASSERT_EQ(lchown(path.c_str(), kOtherUser, kOtherUser), 0) << path; }

// Everything under a folder as it stands: type, owner, mode, content or link target.
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    struct stat st;
    if (lstat(e.path().c_str(), &st) != 0) continue;
    std::ostringstream what;
    what << std::oct << st.st_mode << std::dec << " uid " << st.st_uid;
    if (S_ISLNK(st.st_mode)) what << " -> " << fs::read_symlink(e.path()).string();
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(e.path(), std::ios::binary);
      what << " [" << std::string(std::istreambuf_iterator<char>(in), {}) << "]";
    }
    tree[e.path().lexically_relative(root).string()] = what.str();
  }
  return tree;
}

class InstanceLockTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override { setenv("PLAYER_LOCK_DIR", (dir.Path() + "/place").c_str(), 1); }
  void TearDown() override { unsetenv("PLAYER_LOCK_DIR"); }
};

// Another copy of the program: a child process that takes the lock with an InstanceLock of its own
// and keeps it until it is ended. A record lock belongs to a process, so the copy that meets it
// must be another process.
class OtherCopy {
 public:
  OtherCopy() {
    int ready[2];
    if (pipe(ready) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(ready[0]);
      plat::InstanceLock lock("lock-test");
      const char held = lock.Acquire() && lock.Held() ? 'y' : 'n';
      if (write(ready[1], &held, 1) != 1) _exit(2);
      for (;;) pause();
    }
    close(ready[1]);
    char held = 0;
    if (m_pid > 0 && read(ready[0], &held, 1) == 1) m_holds = held == 'y';
    close(ready[0]);
  }
  ~OtherCopy() { End(); }
  pid_t Pid() const { return m_pid; }
  bool Holds() const { return m_holds; }
  void End() {
    if (m_pid > 0) kill(m_pid, SIGKILL);
    Wait();
  }
  // Waits for the copy to end; its wait status.
  int Wait() {
    int status = 0;
    if (m_pid > 0) waitpid(m_pid, &status, 0);
    m_pid = -1;
    return status;
  }

 private:
  pid_t m_pid = -1;
  bool m_holds = false;
};

// A place planted in the folder "place" (or named by a link of that name): the lock is not made
// there, nothing planted and nothing it leads to changes, and the refusal names the place and why.
struct Refusal {
  const char* what;
  std::function<void(const std::string& root)> plant;
  std::string refused;  // relative to the test's folder
  std::string why;
};

void ExpectRefused(const std::string& root, const Refusal& c) {
  SCOPED_TRACE(c.what);
  c.plant(root);
  if (::testing::Test::HasFatalFailure()) return;
  const auto before = Tree(root);
  plat::InstanceLock lock("lock-test");
  // No place: the start goes on without a lock, and there is no process to end.
  EXPECT_TRUE(lock.Acquire());
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(lock.Refused(), std::vector<std::string>{root + "/" + c.refused + ": " + c.why});
  EXPECT_EQ(lock.Path(), "") << "the place was used";
  EXPECT_EQ(lock.OwnerPid(), 0);
  EXPECT_FALSE(lock.EndOwner());
  lock.Release();
  EXPECT_EQ(Tree(root), before) << "something in or behind the place changed";
}

TEST_F(InstanceLockTest, PlacesOtherUsersCanReachAreNotUsed) {
  const std::string file = FileName();
  const Refusal cases[] = {
      {"a folder others can write", [](const std::string& r) { MakeFolder(r + "/place", 0777); }, "place",
       "open to others (mode 0777)"},
      {"a folder the group can write", [](const std::string& r) { MakeFolder(r + "/place", 0770); }, "place",
       "open to others (mode 0770)"},
      // Whoever may enter the folder may give the lock file a second name where the system lets
      // anyone link a file they cannot write; the next copy would refuse the file and go elsewhere.
      {"a folder others may read and enter", [](const std::string& r) { MakeFolder(r + "/place", 0755); }, "place",
       "open to others (mode 0755)"},
      {"a folder others may only enter", [](const std::string& r) { MakeFolder(r + "/place", 0701); }, "place",
       "open to others (mode 0701)"},
      {"a folder that is a link to a folder of the user",
       [](const std::string& r) {
         MakeFolder(r + "/mine", 0700);
         ASSERT_EQ(symlink("mine", (r + "/place").c_str()), 0);
       },
       "place", "a symbolic link"},
      {"a file in place of the folder", [](const std::string& r) { WriteFile(r + "/place", "x", 0600); }, "place",
       "not a folder"},
      {"a lock file that is a link to a file of the user",
       [&](const std::string& r) {
         MakeFolder(r + "/place", 0700);
         WriteFile(r + "/precious", "precious\n", 0600);
         ASSERT_EQ(symlink("../precious", (r + "/place/" + file).c_str()), 0);
       },
       "place/" + file, "a symbolic link"},
      {"a lock file that is a link to nothing yet",
       [&](const std::string& r) {
         MakeFolder(r + "/place", 0700);
         ASSERT_EQ(symlink("../made", (r + "/place/" + file).c_str()), 0);
       },
       "place/" + file, "a symbolic link"},
      {"a FIFO in place of the lock file",
       [&](const std::string& r) {
         MakeFolder(r + "/place", 0700);
         ASSERT_EQ(mkfifo((r + "/place/" + file).c_str(), 0600), 0);
       },
       "place/" + file, "not a regular file"},
      {"a lock file others may open",
       [&](const std::string& r) {
         MakeFolder(r + "/place", 0700);
         WriteFile(r + "/place/" + file, "1\n", 0644);
       },
       "place/" + file, "open to others (mode 0644)"},
      {"a lock file with a second name",
       [&](const std::string& r) {
         MakeFolder(r + "/place", 0700);
         WriteFile(r + "/precious", "precious\n", 0600);
         ASSERT_EQ(link((r + "/precious").c_str(), (r + "/place/" + file).c_str()), 0);
       },
       "place/" + file, "a file with 2 names"},
  };
  for (const Refusal& c : cases) {
    ExpectRefused(dir.Path(), c);
    fs::remove_all(dir.Path());
    fs::create_directory(dir.Path());
  }
}

TEST_F(InstanceLockTest, PlacesOfAnotherUserAreNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a folder or a file of another user";
  const std::string file = FileName();
  const std::string other = "owned by uid " + std::to_string(kOtherUser);
  const Refusal cases[] = {
      {"a folder of another user, with a lock file they made and filled",
       [&](const std::string& r) {
         MakeFolder(r + "/place", 0700);
         WriteFile(r + "/place/" + file, "1\n", 0600);
         GiveToOtherUser(r + "/place/" + file);
         GiveToOtherUser(r + "/place");
       },
       "place", other},
      {"a lock file of another user in the user's folder",
       [&](const std::string& r) {
         MakeFolder(r + "/place", 0700);
         WriteFile(r + "/place/" + file, "1\n", 0600);
         GiveToOtherUser(r + "/place/" + file);
       },
       "place/" + file, other},
      {"a link of another user to a folder of the user",
       [&](const std::string& r) {
         MakeFolder(r + "/mine", 0700);
         ASSERT_EQ(symlink("mine", (r + "/place").c_str()), 0);
         GiveToOtherUser(r + "/place");
       },
       "place", "a symbolic link"},
  };
  for (const Refusal& c : cases) {
    ExpectRefused(dir.Path(), c);
    fs::remove_all(dir.Path());
    fs::create_directory(dir.Path());
  }
}

// A file system mounted on the place shows whatever owner and mode it likes (a user's FUSE mount):
// it is used only where nobody but root may write in the folder around it, as the system's session
// folders under /run/user. The mount is made in a mount namespace of a child process, which takes
// it along when it ends.
TEST_F(InstanceLockTest, AMountedPlaceIsUsedOnlyInAFolderOfRootAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can mount a file system";
  const std::string place = dir.Path() + "/place";
  struct Case {
    const char* what;
    mode_t around;  // the mode of the folder the place is in (root's)
    std::string refused;
  } cases[] = {
      {"in a folder anyone may write in", 01777, place + ": a mount point"},
      {"in a folder of root alone", 0755, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeFolder(place, 0700);
    ASSERT_EQ(chmod(dir.Path().c_str(), c.around), 0);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(out[0]);
      // 3: no mount can be made here (a container without the right).
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tmpfs", place.c_str(), "tmpfs", 0, "mode=0700") != 0)
        _exit(3);
      plat::InstanceLock lock("lock-test");
      const bool free = lock.Acquire();
      std::string said = lock.Refused().empty() ? "" : lock.Refused()[0];
      said += lock.Held() ? "\nheld" : "\nnot held";
      _exit(free && write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 2);
    }
    close(out[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "no mount can be made here";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(said, c.refused + (c.refused.empty() ? "\nheld" : "\nnot held"));
    EXPECT_EQ(Tree(place), (std::map<std::string, std::string>{})) << "the lock was made beneath the mount";
    ASSERT_EQ(chmod(dir.Path().c_str(), 0700), 0);
    fs::remove_all(place);
  }
}

// The id of the running copy is the kernel's, whatever the file holds: an earlier copy's id, or one
// a process put there. Nothing is written in the file. Once the running copy has ended, the lock is
// taken.
TEST_F(InstanceLockTest, TheRunningCopyIsTheProcessTheKernelSaysHoldsTheLock) {
  struct Case {
    const char* what;
    const char* before;  // what the lock file holds before the first copy starts, or null
  } cases[] = {
      {"a new place", nullptr},
      {"the file an earlier copy left", "4242\n"},
      {"a file naming this process", "this"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string place = dir.Path() + "/place";
    const std::string file = place + "/" + FileName();
    MakeFolder(place, 0700);
    std::string before;
    if (c.before) {
      before = std::string(c.before) == "this" ? std::to_string(getpid()) + "\n" : c.before;
      WriteFile(file, before, 0600);
    }
    OtherCopy first;
    ASSERT_GT(first.Pid(), 0);
    ASSERT_TRUE(first.Holds());
    struct stat st;
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << "the lock file is open to others";
    {
      plat::InstanceLock lock("lock-test");
      EXPECT_FALSE(lock.Acquire());
      EXPECT_FALSE(lock.Held());
      EXPECT_EQ(lock.Refused(), std::vector<std::string>{});
      EXPECT_EQ(lock.Path(), file);
      EXPECT_EQ(lock.OwnerPid(), first.Pid());
      first.End();
      EXPECT_TRUE(lock.Acquire()) << "the lock of a copy that ended";
      EXPECT_TRUE(lock.Held());
      EXPECT_EQ(lock.Path(), file);
    }
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << "the lock file was written";
    fs::remove_all(place);
  }
}

// The answer Yes ends the process that held the lock when the question was asked, and no other:
// one that ended meanwhile is not looked for again by its id, which another process may have got.
TEST_F(InstanceLockTest, EndOwnerEndsTheHolderItMetAndNothingOnceItEnded) {
  MakeFolder(dir.Path() + "/place", 0700);
  OtherCopy first;
  ASSERT_TRUE(first.Holds());
  plat::InstanceLock lock("lock-test");
  ASSERT_FALSE(lock.Acquire());
  ASSERT_EQ(lock.OwnerPid(), first.Pid());
  EXPECT_TRUE(lock.EndOwner());
  const int status = first.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  // Ended already: told so, and nothing is signalled.
  EXPECT_TRUE(lock.EndOwner());
  EXPECT_TRUE(lock.AcquireWithin(5000));
  EXPECT_TRUE(lock.Held());
}

}  // namespace instance_lock_test
