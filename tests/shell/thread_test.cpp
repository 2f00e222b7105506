#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/thread_queue.h"
#include "shell/log.h"
#include "shell/strings.h"
#include "shell/thread.h"
#include "support/temp_dir.h"

using namespace plat;

namespace {

// A body like the program's wait loops: poll the queue, drop everything but WM_QUIT.
std::atomic<int> polls{0};
std::atomic<int> startMessages{0};
unsigned PollingLoop(void*) {
  for (;;) {
    MSG m;
    if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) return 1;
      if (m.message == WM_APP) ++startMessages;
      continue;
    }
    ++polls;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A thread that never looks at its queue until the test lets it go.
std::atomic<bool> releaseStuck{false};
unsigned StuckLoop(void*) {
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
  while (!releaseStuck) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 1;
}

// Like StuckLoop with a flag of its own, and a little work left after it is let go that says so
// as the very last thing before the thread ends.
std::atomic<bool> releaseLate{false};
std::atomic<bool> lateWorkDone{false};
unsigned EndsLateLoop(void*) {
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
  while (!releaseLate) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Long enough that a wait that does not wait is caught returning first.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  lateWorkDone = true;
  return 1;
}

unsigned EndsAtOnce(void*) { return 1; }

class ThreadTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    StartFreshReport();
    polls = 0;
    startMessages = 0;
  }
  void TearDown() override { LogSetFile(0, "EC_Game.txt"); }
};

TEST_F(ThreadTest, IdleObjectExitsSilentlyAndSuspendsTrivially) {
  LogSetFile(1, "EC_Game.txt");
  cThread th;
  EXPECT_TRUE(th.Suspend());
  EXPECT_TRUE(th.Resume());
  th.Exit();
  th.WaitEnd();
  EXPECT_EQ(dir.Read("EC_Game.txt"), "");
  EXPECT_EQ(ReadReport(), "");
}

TEST_F(ThreadTest, HandshakeDeliversOneStartMessageAndExitEndsAPollingThread) {
  LogSetFile(1, "EC_Game.txt");
  cThread th;
  ASSERT_EQ(th.StartWithHandshake(PollingLoop, nullptr), 1);
  EXPECT_TRUE(th.Suspend());
  EXPECT_TRUE(th.Resume());
  while (startMessages == 0) std::this_thread::yield();
  EXPECT_TRUE(th.IsRunning());
  th.Exit();
  EXPECT_FALSE(th.IsRunning());
  EXPECT_EQ(startMessages, 1);
  EXPECT_EQ(dir.Read("EC_Game.txt"), "Exit A\r\nExit B\r\nExit C\r\nExit D\r\nExit E\r\n");
  EXPECT_EQ(ReadReport(), "");
  // The object can be started again.
  ASSERT_EQ(th.StartWithHandshake(PollingLoop, nullptr), 1);
  th.Exit();
  EXPECT_EQ(startMessages, 2);
}

TEST_F(ThreadTest, AStuckThreadIsReportedOnlyWhenItOutlastsTheWaitForIt) {
  releaseStuck = false;
  cThread th;
  ASSERT_EQ(th.StartWithHandshake(StuckLoop, nullptr), 1);
  th.Exit();
  EXPECT_FALSE(th.IsRunning());
  // Exit gave up on it, but a slow thread is not a stuck one: nothing is said yet.
  EXPECT_EQ(ReadReport(), "");
  std::string line;
  StrFormat(line, "スレッドが終了しません (id %u)\r\n", static_cast<unsigned>(th.ThreadId()));
  EXPECT_FALSE(th.WaitLetGoFor(50));
  EXPECT_EQ(ReadReport(), line);
  releaseStuck = true;  // the left thread ends by itself
  th.WaitLetGo();
}

TEST_F(ThreadTest, AThreadThatEndsWithinTheWaitAfterExitGaveUpIsNotReported) {
  releaseLate = false;
  lateWorkDone = false;
  cThread th;
  ASSERT_EQ(th.StartWithHandshake(EndsLateLoop, nullptr), 1);
  th.Exit();
  std::thread release([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    releaseLate = true;
  });
  EXPECT_TRUE(th.WaitLetGoFor(120000));
  release.join();
  EXPECT_TRUE(lateWorkDone);
  EXPECT_EQ(ReadReport(), "");
}

TEST_F(ThreadTest, WaitLetGoReturnsOnlyOnceAThreadExitGaveUpOnHasEnded) {
  releaseLate = false;
  lateWorkDone = false;
  cThread th;
  ASSERT_EQ(th.StartWithHandshake(EndsLateLoop, nullptr), 1);
  th.Exit();
  EXPECT_FALSE(th.IsRunning());  // idle: the thread was let go of
  releaseLate = true;
  th.WaitLetGo();
  EXPECT_TRUE(lateWorkDone);
  th.WaitLetGo();  // nothing left: returns at once
}

TEST_F(ThreadTest, WaitEndReturnsWhenTheThreadReturns) {
  cThread th;
  ASSERT_EQ(th.StartWithHandshake(EndsAtOnce, nullptr), 1);  // ends before making its queue
  th.WaitEnd();
  EXPECT_FALSE(th.IsRunning());
  th.Exit();  // idle now: nothing to do
}

TEST_F(ThreadTest, StartingAgainNeverLosesARunningThread) {
  cThread th;
  ASSERT_EQ(th.StartWithHandshake(PollingLoop, nullptr), 1);
  plat::DWORD first = th.ThreadId();
  EXPECT_EQ(th.Start(PollingLoop, nullptr), 0);  // still running: refused
  EXPECT_EQ(th.ThreadId(), first);
  th.Exit();
  ASSERT_EQ(th.Start(EndsAtOnce, nullptr), 1);
  while (th.IsRunning()) std::this_thread::yield();
  ASSERT_EQ(th.Start(EndsAtOnce, nullptr), 1);  // the ended one, never waited for, is released
  th.WaitEnd();
}

TEST_F(ThreadTest, ExitWhileTheStarterWaitsReleasesTheThreadOnce) {
  cThread th;
  ASSERT_EQ(th.StartWithHandshake(PollingLoop, nullptr), 1);
  std::thread starter([&] { th.WaitEnd(); });
  th.Exit();
  starter.join();
  EXPECT_FALSE(th.IsRunning());
}

TEST_F(ThreadTest, FailingStartIsReportedAndEndsTheHandshake) {
  FailNextThreadCreations(1);
  cThread th;
  EXPECT_EQ(th.StartWithHandshake(PollingLoop, nullptr), 0);
  EXPECT_FALSE(th.IsRunning());
  EXPECT_EQ(ReadReport(), "スレッドの作成に失敗しました！\r\n");
}

}  // namespace
