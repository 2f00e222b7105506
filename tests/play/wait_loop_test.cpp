// Waits run as nested frame loops on the pause thread while the game thread blocks: ended by their
// frames or by button 1, by a close of the window, and without touching the game's own input.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/thread_queue.h"
#include "platform/window.h"
#include "play/wait_loops.h"
#include "shell/game_threads.h"
#include "wait_fixture.h"

namespace {

class PauseWait : public WaitFixture {};

TEST_F(PauseWait, AWaitOfFramesDrawsThemAndEnds) {
  scene->GameWait.Set(0, 0, 5, 0);
  RunAsGameThread([this] { RunPauseLoop(scene); });
  EXPECT_EQ(Presented(), 5);
  EXPECT_EQ(scene->GameWait.nFrames, -1);
  EXPECT_EQ(scene->bWaitRelease, 0);
  EXPECT_FALSE(thPause.IsRunning());
}

TEST_F(PauseWait, AButtonEndsTheWaitOnlyWhenPressedAfterTheDelay) {
  struct Case {
    const char* what;
    int kind;
    int noDelay;
    std::function<bool(int)> held;
    int endsIn;  // the frame in which the press is seen (it is not drawn)
  } cases[] = {
      {"a message ignores its first 10 frames", 1, 0, [](int f) { return f == 5 || f == 14; }, 14},
      {"held through the delay, released and pressed again", 1, 0, [](int f) { return f <= 15 || f >= 20; }, 20},
      {"a press at the 11th frame counts", 1, 0, [](int f) { return f >= 11; }, 11},
      {"a chained message has no delay", 1, 1, [](int f) { return f >= 2; }, 2},
      {"a picture wait has no delay", 3, 0, [](int f) { return f >= 3; }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frameKeys.Restart();
    StandInWindow::sounds.clear();
    scene->bWaitRelease = 0;
    Button1When(c.held);
    scene->GameWait.Set(c.kind, 1, 0, c.noDelay);
    RunAsGameThread([this] { RunPauseLoop(scene); });
    EXPECT_EQ(Presented(), c.endsIn - 1);
    EXPECT_EQ(scene->bWaitRelease, 1) << "play reads no button until all are released";
    EXPECT_EQ(Sounds(), std::vector<int>{c.kind == 1 ? 12 : 1});
  }
}

TEST_F(PauseWait, TheGameInputIsLeftAsItWas) {
  cInput& game = InputList[0];
  game.wButton = 0x4;
  game.wDir = 0x2;
  game.PushHistory();
  const int index = game.nHistoryIndex[1];
  Button1When([](int f) { return f >= 3; });
  scene->GameWait.Set(3, 1, 0, 0);
  RunAsGameThread([this] { RunPauseLoop(scene); });
  EXPECT_EQ(Presented(), 2);
  EXPECT_EQ(game.wButton, 0x4);
  EXPECT_EQ(game.wDir, 0x2);
  EXPECT_EQ(game.nHistoryIndex[1], index);
}

TEST_F(PauseWait, AClosedWindowEndsTheWait) {
  // Closed before: nothing runs.
  scene->bClose = 1;
  scene->GameWait.Set(0, 0, 50, 0);
  RunAsGameThread([this] { RunPauseLoop(scene); });
  EXPECT_EQ(Presented(), 0);
  // The close request comes with WM_QUIT: the frame in which it came is the last.
  scene->bClose = 0;
  frameKeys.Restart();
  frameKeys.down = [](int f, int) {
    if (f == 4) plat::PostThreadMessageA(plat::GetCurrentThreadId(), plat::WM_QUIT, 0, 0);
    return false;
  };
  RunAsGameThread([this] { RunPauseLoop(scene); });
  EXPECT_EQ(Presented(), 4);
  // A close whose WM_QUIT was lost: nothing more is drawn and the loop gives up after 2 seconds.
  frameKeys.Restart();
  frameKeys.down = [this](int f, int) {
    if (f == 3) scene->bClose = 1;
    return false;
  };
  const plat::DWORD before = clock.now;
  RunAsGameThread([this] { RunPauseLoop(scene); });
  EXPECT_EQ(Presented(), 3);
  EXPECT_GE(clock.now - before, 2000u);
  EXPECT_LT(clock.now - before, 2200u);
}

TEST_F(PauseWait, AWaitLetGoOfByTheShutdownKeepsTheGameThreadWaitingForIt) {
  // A frame of the wait outlasts what the shutdown waits for it (a slow draw, a busy machine): the
  // pause thread is let go of, and still runs. The game thread, blocked on it, must not go on to
  // draw beside it; the shutdown itself still ends, with the thread reported as running.
  std::atomic<bool> held{false}, release{false}, gameDone{false}, wentOnBeside{false};
  scene->GameWait.Set(0, 0, 50, 0);
  frameKeys.Restart();
  frameKeys.down = [&](int f, int) {
    if (f == 2) {
      held = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  };
  std::thread game([&] {
    RunPauseLoop(scene);
    wentOnBeside = !release;
    gameDone = true;
  });
  while (!held) {
    PumpWaitingMessages();
    std::this_thread::yield();
  }
  EXPECT_FALSE(EndWorkers()) << "the held wait ended";
  EXPECT_FALSE(gameDone) << "the game thread went on while the wait's frame still ran";
  release = true;
  game.join();
  EXPECT_FALSE(wentOnBeside);
  thPause.WaitLetGo();
  plat::ResetClosingForTests();
}

TEST_F(PauseWait, NoWaitStartsOnceTheProgramIsClosing) {
  // The close handling has already told the loops to end: a loop started now would run for ever.
  plat::BeginClosing();
  scene->GameWait.Set(0, 0, 50, 0);
  RunAsGameThread([this] { RunPauseLoop(scene); });
  plat::ResetClosingForTests();
  EXPECT_EQ(Presented(), 0);
  EXPECT_FALSE(thPause.IsRunning());
}

}  // namespace
