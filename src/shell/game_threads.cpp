#include "shell/game_threads.h"

#include <cstdlib>

#include "frontend/scene_manager.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "shell/globals.h"
#include "shell/log.h"


int CloseAfterFrames() {
  const char* env = std::getenv("PLAYER_CLOSE_AFTER_FRAMES");
  int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 0;
}

unsigned GameLoop(void*) {
  const int closeAfter = CloseAfterFrames();
  int frames = 0;
  plat::MSG msg;
  for (;;) {
    if (plat::PeekMessageA(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (msg.message == plat::WM_QUIT) {
        LogPrintf("GameLoop WM_QUIT!");
        return 1;
      }
      continue;  // the start message and anything else is dropped
    }
    if (!bActive) {
      plat::Sleep(1);
      continue;
    }
    if (!SceneManager.Tick()) {
      plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
      return 1;
    }
    if (closeAfter && ++frames == closeAfter) plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
  }
}

void WaitForWorkersLetGo() {
  // The game thread first: it may be waiting for one of the others to end.
  thGame.WaitLetGo();
  thPause.WaitLetGo();
  thRanking.WaitLetGo();
  thLoad.WaitLetGo();
}

void SuspendWorkers() {
  thGame.Suspend();
  thPause.Suspend();
  thRanking.Suspend();
  thLoad.Suspend();
}

void ResumeWorkers() {
  thGame.Resume();
  thPause.Resume();
  thRanking.Resume();
  thLoad.Resume();
}

bool PumpWaitingMessages() {
  plat::PumpWindowEvents();
  plat::MSG msg;
  while (plat::PeekMessageA(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
    if (msg.message == plat::WM_QUIT) {
      plat::PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    plat::TranslateMessage(&msg);
    plat::DispatchMessageA(&msg);
  }
  return true;
}
