#include "play/wait_loops.h"

#include <vector>

#include "draw/draw_state.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "play/frame_steps.h"
#include "play/play_scene.h"
#include "play/ranking_panel.h"
#include "play/replay_requests.h"
#include "play/scene_manager.h"
#include "records/rank_book.h"
#include "records/save_data.h"
#include "records/system_data.h"
#include "shell/game_threads.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "shell/input_frame.h"
#include "shell/log.h"
#include "shell/window_requests.h"

namespace {

constexpr plat::DWORD kCloseGraceMs = 2000;
constexpr int kSeDecide = 1;
constexpr int kSeRankingTable = 6;
constexpr int kSeWaitButton = 12;
constexpr std::uint16_t kButton1 = 0x1;
constexpr std::uint16_t kButton4 = 0x8;
constexpr int kWaitMessage = 1;

// A turn of a nested loop: kTurnQuit when WM_QUIT ends it; kTurnSkip when it took a message (any
// other message is dropped) or the window is inactive (after a short sleep); else kTurnFrame.
enum eTurn { kTurnQuit, kTurnSkip, kTurnFrame };
eTurn NextTurn() {
  plat::MSG msg;
  if (plat::PeekMessageA(&msg, nullptr, 0, 0, plat::PM_REMOVE) != 0)
    return msg.message == plat::WM_QUIT ? kTurnQuit : kTurnSkip;
  if (!bActive) {
    plat::Sleep(1);
    return kTurnSkip;
  }
  return kTurnFrame;
}

// The frame steps of a nested loop before its own work. Lost surfaces that cannot be restored ask
// the main window to close; the loop goes on until its WM_QUIT.
void BeginFrame() {
  WaitFrame();
  if (!RestoreLostSurfaces()) PostErrorClose();
}

// The wait's own frame: true when it has ended.
bool WaitEnded(cPlayScene& scene, const cInput& in) {
  cGameWait& wait = scene.GameWait;
  if (wait.nButtonDelay > 0) {
    --wait.nButtonDelay;
    return false;
  }
  if (wait.bWaitButton) {
    // A press in this frame: down now and up one frame back.
    if ((in.HistoryAt(1, 0) & kButton1) && !(in.HistoryAt(1, 1) & kButton1)) {
      PlaySe(wait.nWaitKind == kWaitMessage ? kSeWaitButton : kSeDecide);
      scene.bWaitRelease = 1;
      return true;
    }
    return false;
  }
  return --wait.nFrames < 0;
}

}  // namespace

unsigned PauseLoop(void* arg) {
  cPlayScene& scene = *static_cast<cPlayScene*>(arg);
  if (scene.bClose) return 0;
  // A snapshot of the input: the game thread's records stay as they were.
  std::vector<cInput> inputs = InputList;
  VecAt(inputs, 0).ResetAll();
  bool closeNoted = false;
  plat::DWORD closeStart = 0;
  for (;;) {
    const eTurn turn = NextTurn();
    if (turn == kTurnQuit) break;
    if (turn == kTurnSkip) continue;
    if (scene.bClose) {
      // The main window posts WM_QUIT with its close request; should that be lost, the loop ends
      // by itself.
      if (!closeNoted) {
        closeNoted = true;
        closeStart = plat::timeGetTime();
      } else if (plat::timeGetTime() - closeStart >= kCloseGraceMs) {
        plat::PostThreadMessageA(plat::GetCurrentThreadId(), plat::WM_QUIT, 0, 0);
      }
      plat::Sleep(1);
      continue;
    }
    BeginFrame();
    ::PollInput(inputs);
    cInput& in = VecAt(inputs, 0);
    in.PushHistory();
    EdgeTrigger(in, 0);
    if (RequestReplaySave()) continue;
    if (WaitEnded(scene, in)) break;
    scene.Draw(0, 1, 0, 1);
    PresentFrame();
  }
  return 1;
}

unsigned RankingLoop(void* arg) {
  cPlayScene& scene = *static_cast<cPlayScene*>(arg);
  const int kind = SceneManager.nPlayKind;
  SaveData.StepRankingView(kind, 0);
  for (;;) {
    const eTurn turn = NextTurn();
    if (turn == kTurnQuit) break;
    if (turn == kTurnSkip) continue;
    BeginFrame();
    PollInput();
    cInput& in = VecAt(InputList, 0);
    EdgeTrigger(in, 0);
    MenuRepeat(in);
    if (in.wButton & kButton1) {
      PlaySe(kSeDecide);
      break;
    }
    if ((in.wButton & kButton4) && SystemData.CountRankings(kind) >= 2) {
      PlaySe(kSeRankingTable);
      SaveData.StepRankingView(kind, 1);
    }
    scene.Draw(0, 1, 0, 1);
    const int table = SaveData.nRankKind;
    DrawRankingOf(&BackBuffer, 184, 64, table, VecAt(scene.vecRank, table));
    PresentFrame();
  }
  return 1;
}

void RunWaitLoop(cThread& thread, plat::ThreadProc loop, cPlayScene* scene) {
  // Once the program is closing, the close handling has already told the loops to end; a loop
  // started now would never be told, and shutdown would wait for it for ever.
  if (plat::IsClosing()) return;
  if (!thread.StartWithHandshake(loop, scene)) return;
  // Closing may have begun while the loop started, after the close handling looked for it.
  if (plat::IsClosing()) plat::PostThreadMessageA(thread.ThreadId(), plat::WM_QUIT, 0, 0);
  thread.WaitEnd();
}

void RunPauseLoop(cPlayScene* scene) { RunWaitLoop(thPause, PauseLoop, scene); }
