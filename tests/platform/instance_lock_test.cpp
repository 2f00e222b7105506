#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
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
  EXPECT_EQ(lock.Refused(), std::vector<std::string>{root + "/" + c.refused + ": " + c.why});
  EXPECT_EQ(lock.Path(), "") << "the place was used";
  // No place: the start goes on without a lock, and no id can be read to end a process with.
  EXPECT_TRUE(lock.Acquire());
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(lock.OwnerPid(), 0);
  lock.Release();
  EXPECT_EQ(Tree(root), before) << "something in or behind the place changed";
}

TEST_F(InstanceLockTest, PlacesOtherUsersCanReachAreNotUsed) {
  const std::string file = FileName();
  const Refusal cases[] = {
      {"a folder others can write", [](const std::string& r) { MakeFolder(r + "/place", 0777); }, "place",
       "writable by others (mode 0777)"},
      {"a folder the group can write", [](const std::string& r) { MakeFolder(r + "/place", 0770); }, "place",
       "writable by others (mode 0770)"},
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
         MakeFolder(r + "/place", 0755);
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

TEST_F(InstanceLockTest, AFolderOfTheUserAloneHoldsTheLockAndTheId) {
  struct Case {
    const char* what;
    mode_t folder;
    const char* before;  // the lock file left by an earlier copy, or null
  } cases[] = {
      {"a new place", 0700, nullptr},
      {"a folder others may read", 0755, nullptr},
      {"the file an earlier copy left", 0700, "4242\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string place = dir.Path() + "/place";
    MakeFolder(place, c.folder);
    if (c.before) WriteFile(place + "/" + FileName(), c.before, 0600);
    {
      plat::InstanceLock lock("lock-test");
      EXPECT_EQ(lock.Refused(), std::vector<std::string>{});
      EXPECT_EQ(lock.Path(), place + "/" + FileName());
      ASSERT_TRUE(lock.Acquire());
      EXPECT_TRUE(lock.Held());
      struct stat st;
      ASSERT_EQ(lstat(lock.Path().c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_mode & 077, 0u) << "the lock file is open to others";
      std::ifstream in(lock.Path());
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::to_string(getpid()) + "\n");
      // A second copy meets the lock held.
      plat::InstanceLock second("lock-test");
      EXPECT_EQ(second.Path(), lock.Path());
      EXPECT_FALSE(second.Acquire());
    }
    fs::remove_all(place);
  }
}

}  // namespace instance_lock_test
