#include "shell/game_threads.h"

#include <cstdlib>
#include <thread>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "shell/globals.h"
#include "shell/log.h"


int CloseAfterFrames() {
  int n = std::atoi(plat::EnvironmentValue("PLAYER_CLOSE_AFTER_FRAMES").c_str());
  return n > 0 ? n : 0;
}

std::atomic<bool> bStageReadCancel{false};

void CancelStageLoad() { bStageReadCancel = true; }

bool EndWorkers() {
  // No request is served from here on, so no thread stays blocked in one.
  plat::BeginClosing();
  CancelStageLoad();
  thLoad.Exit();
  thPause.Exit();
  thRanking.Exit();
  thGame.Exit();
  // One grace for all, in real time: the game thread first, it may be waiting for one of the
  // others to end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWorkerEndGraceMs);
  for (cThread* th : {&thGame, &thPause, &thRanking, &thLoad}) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!th->WaitLetGoFor(left.count() > 0 ? static_cast<plat::DWORD>(left.count()) : 0)) return false;
  }
  return true;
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
