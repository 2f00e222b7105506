#include <algorithm>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "platform/editor_link.h"
#include "platform/instance_lock.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "play/scene_manager.h"
#include "shell/app_init.h"
#include "shell/game_main.h"
#include "shell/game_threads.h"
#include "shell/globals.h"
#include "shell/main_window.h"
#include "support/temp_dir.h"
#include "programs/window_only_init.h"

namespace {

std::mutex noticeLock;
std::vector<std::pair<unsigned, int>> notices;

// The entry's part of start-up without a project: the window attached and shown, and the folder
// that Window.dat goes to. The whole start-up on a project is driven by the end-to-end tests. No
// game mode either: a title without its pictures would end the run as a failure.
bool WindowOnlyInit(const std::string&, int showCommand) {
  SceneManager.nFrameRate = 60;
  SceneManager.nMode = -1;
  ShowWindowAsStartUpDoes(showCommand);
  return true;
}

// A worker that stays away from its queue until the close handling has given up on it, and then
// still has a little work to finish: the shutdown must not release anything before it is done.
std::atomic<bool> workerDone{false};
unsigned EndsAfterTheCloseGaveUp(void*) {
  plat::MSG m;
  plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_NOREMOVE);
  // The close handling's Exit holds the object until it lets go of the thread: from then on the
  // object is idle.
  while (thRanking.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  workerDone = true;
  return 1;
}

class GameMainTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    StartFreshReport();
    plat::ClearMessageBoxAnswers();
    plat::ResetClosingForTests();
    setenv("PLAYER_LOCK_DIR", dir.Path().c_str(), 1);
    setenv("PLAYER_CLOSE_AFTER_FRAMES", "3", 1);
    unsetenv("PLAYER_SHOW_COMMAND");
    notices.clear();
    plat::SetEditorNoticeReceiver([](plat::DWORD data, std::int32_t payload) {
      std::lock_guard<std::mutex> g(noticeLock);
      notices.emplace_back(data, payload);
    });
  }
  void TearDown() override {
    plat::SetEditorNoticeReceiver(nullptr);
    // A failed start leaves its window to the end of the process; here the next test follows.
    if (plat::IsWindow(MainWnd.m_hWnd)) plat::DestroyWindow(MainWnd.m_hWnd);
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
    unsetenv("PLAYER_LOCK_DIR");
    unsetenv("PLAYER_CLOSE_AFTER_FRAMES");
    unsetenv("PLAYER_SHOW_COMMAND");
    plat::ResetClosingForTests();
    SceneManager.nMode = kModeTitle;  // as the program starts
  }

  // The lock file of the user in the test's lock folder: ゲーム-UID.lock.
  std::string LockPath() const {
    return dir.Path() + "/" + plat::Cp932ToUtf8("ゲーム") + "-" + std::to_string(geteuid()) + ".lock";
  }

  // Another copy of the program: a child process that holds the lock (a record lock on the whole
  // file, as the program takes it).
  pid_t StartOtherCopy() {
    const std::string path = LockPath();
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
      struct flock lock = {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0 || write(ready[1], "x", 1) < 0) _exit(2);
      for (;;) pause();
    }
    char c;
    if (read(ready[0], &c, 1) != 1) return -1;
    close(ready[0]);
    close(ready[1]);
    return pid;
  }
};

// Whether this process holds the lock, as another process sees it: the kernel names the holder.
// (Asked from a child: a record lock never keeps out its own process, and a descriptor of the file
// closed here would drop it.)
bool ThisProcessHoldsTheLock(const std::string& path) {
  const pid_t self = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    _exit(fd >= 0 && fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK && lock.l_pid == self ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(GameMainTest, TestPlayTellsTheEditorItStartedAndEnded) {
  setenv("PLAYER_SHOW_COMMAND", "5", 1);
  EXPECT_EQ(RunGame("", WindowOnlyInit), 0);
  EXPECT_EQ(notices, (std::vector<std::pair<unsigned, int>>{{CD_TESTPLAY_START, 1}, {CD_TESTPLAY_END, 1}}));
  EXPECT_EQ(ReadReport().rfind("App : ver 819\r\n", 0), 0u);
  EXPECT_EQ(dir.Read("user_data/Window.dat").size(), 32u);
}

TEST_F(GameMainTest, ShutdownWaitsForAWorkerTheCloseHandlingGaveUpOn) {
  workerDone = false;
  ASSERT_EQ(thRanking.StartWithHandshake(EndsAfterTheCloseGaveUp, nullptr), 1);
  EXPECT_EQ(RunGame("", WindowOnlyInit), 0);
  EXPECT_TRUE(workerDone);
  EXPECT_FALSE(thRanking.IsRunning());
  // It ended within the shutdown's grace: it was slow, not stuck, and the report does not say so.
  const std::string report = ReadReport();
  EXPECT_EQ(report.find("スレッドが終了しません"), std::string::npos) << report;
}

TEST_F(GameMainTest, AGameThreadThatIgnoresQuitEndsTheProcessAfterTheGrace) {
  // The whole program with a game thread that never reads its queue after asking for the close.
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* argv[] = {const_cast<char*>(STUCK_GAME_THREAD_PATH), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, STUCK_GAME_THREAD_PATH, &io, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&io);
  int status = 0;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > limit) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the process was still there 120 s after it started";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": " << dir.Read("stderr.txt");
  EXPECT_EQ(WEXITSTATUS(status), kExitThreadRunning) << dir.Read("stderr.txt");
  EXPECT_FALSE(dir.Read("close_time").empty()) << "the game thread never asked for the close";
  const std::string report = ReadReport();
  EXPECT_NE(report.find("スレッドが終了しません"), std::string::npos) << report;
  EXPECT_NE(report.find("App : ended with a thread still running\r\n"), std::string::npos) << report;
  // The close saved the placement whole before the end; the sanitizers (in their build) say nothing.
  EXPECT_EQ(dir.Read("user_data/Window.dat").size(), 32u);
  EXPECT_EQ(dir.Read("stderr.txt"), "");
}

TEST_F(GameMainTest, FailedStartSendsOnlyTheEndNoticeWithZeroAndSaysSo) {
  setenv("PLAYER_SHOW_COMMAND", "5", 1);
  EXPECT_NE(RunGame("", [](const std::string&, int) { return false; }), 0);
  EXPECT_EQ(notices, (std::vector<std::pair<unsigned, int>>{{CD_TESTPLAY_START, 1}, {CD_TESTPLAY_END, 0}}));
  // The version line, the seven lines describing the machine, then the failure.
  const std::string report = ReadReport();
  EXPECT_EQ(report.rfind("App : ver 819\r\nOS : ", 0), 0u) << report;
  EXPECT_NE(report.find("\r\nHD Free : "), std::string::npos) << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 9) << report;
  const std::string tail = "\r\nApp : start failed (initialisation)\r\n";
  EXPECT_EQ(report.compare(report.size() - tail.size(), tail.size(), tail), 0) << report;
}

TEST_F(GameMainTest, AnOrdinaryStartTellsNoEditor) {
  EXPECT_EQ(RunGame("", WindowOnlyInit), 0);
  EXPECT_TRUE(notices.empty());
}

TEST_F(GameMainTest, DoubleStartAnsweredNoLeavesTheFirstCopyRunning) {
  pid_t other = StartOtherCopy();
  ASSERT_GT(other, 0);
  plat::PushMessageBoxAnswer(plat::IDNO);
  EXPECT_EQ(RunGame("", WindowOnlyInit), 0);
  auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "二重起動");
  EXPECT_EQ(boxes[0].type, plat::MB_YESNO);
  int status = 0;
  EXPECT_EQ(waitpid(other, &status, WNOHANG), 0) << "the first copy must still run";
  kill(other, SIGKILL);
  waitpid(other, &status, 0);
  EXPECT_FALSE(dir.Exists("user_data/Window.dat"));
}

TEST_F(GameMainTest, DoubleStartWithNobodyToAnswerKeepsTheRunningCopyAndFails) {
  // Display-less, no scripted answer: the question's default (Yes) must not end the running copy.
  pid_t other = StartOtherCopy();
  ASSERT_GT(other, 0);
  EXPECT_EQ(RunGame("", WindowOnlyInit), kExitAfterError);
  EXPECT_TRUE(plat::GetMessageBoxLog().empty()) << "nobody could have answered the question";
  int status = 0;
  EXPECT_EQ(waitpid(other, &status, WNOHANG), 0) << "the running copy must still run";
  kill(other, SIGKILL);
  waitpid(other, &status, 0);
  const std::string report = ReadReport();
  const std::string lockPath = LockPath();
  EXPECT_NE(report.find("既に起動しています！ (" + plat::Utf8ToCp932(lockPath) + ")\r\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("App : start failed (already running)\r\n"), std::string::npos) << report;
  EXPECT_FALSE(dir.Exists("user_data/Window.dat"));
}

// After Yes the new copy holds the lock for its life, as the first did: a third copy meets it.
std::string lockHeldForTest;
bool heldDuringTheRun = false;
bool InitThatLooksAtTheLock(const std::string& commandLine, int showCommand) {
  heldDuringTheRun = ThisProcessHoldsTheLock(lockHeldForTest);
  return WindowOnlyInit(commandLine, showCommand);
}

TEST_F(GameMainTest, DoubleStartAnsweredYesEndsTheFirstCopyAndStartsHoldingTheLock) {
  pid_t other = StartOtherCopy();
  ASSERT_GT(other, 0);
  plat::PushMessageBoxAnswer(plat::IDYES);
  lockHeldForTest = LockPath();
  heldDuringTheRun = false;
  EXPECT_EQ(RunGame("", InitThatLooksAtTheLock), 0);
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(heldDuringTheRun) << "the new copy ran without the lock";
  EXPECT_EQ(dir.Read("user_data/Window.dat").size(), 32u);
  EXPECT_EQ(plat::GetMessageBoxLog().size(), 1u) << "only the question";
}

}  // namespace
