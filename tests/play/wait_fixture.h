// The play fixture with what the nested frame loops need: an active application, a fake clock for
// the frame pacing, keys scripted by the number of the frame being played (frames presented since
// the keys were restarted, plus one), and a stand-in main window on the test's thread that records
// the sound and replay-save requests and answers the name dialog. RunAsGameThread runs code the way
// the game thread does, while this thread serves the main window's requests.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "play/dialog_services.h"
#include "play/frame_steps.h"
#include "play_fixture.h"
#include "shell/frame_timing.h"
#include "shell/game_threads.h"
#include "shell/window_requests.h"
#include "support/temp_dir.h"

class FrameKeys : public plat::IInputSource {
 public:
  // down(frame, vk): whether the key is held in that frame.
  std::function<bool(int, int)> down;
  int base = 0;
  int Frame() const { return FallbackFramesPresented() - base + 1; }
  void Restart() { base = FallbackFramesPresented(); }
  bool KeyDown(int vk) override {
    // A loop that never ends is a failure, not a hang: past the limit the loop's thread is told to quit.
    if (Frame() > kFrameLimit) plat::PostThreadMessageA(plat::GetCurrentThreadId(), plat::WM_QUIT, 0, 0);
    return down && down(Frame(), vk);
  }
  static constexpr int kFrameLimit = 1000;
  plat::MMRESULT ReadJoystick(plat::UINT, plat::JOYINFOEX&) override { return plat::JOYERR_UNPLUGGED; }
};

struct StandInWindow {
  static inline std::vector<int> sounds;
  static inline std::vector<int> replaySaves;  // which replay each save request asked for
  static inline std::string nameAnswer;
  static inline int nameRequests = 0;
  static plat::LRESULT Proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (msg) {
      case WM_GAME_PLAYSE: sounds.push_back(static_cast<int>(wParam)); return 0;
      case WM_GAME_SAVEREPLAY:
        replaySaves.push_back(static_cast<int>(wParam));
        bRequestDone = 1;  // as if the save dialog was cancelled
        return 0;
      case WM_GAME_NAMEDLG:
        ++nameRequests;
        if (lpPlayResultNameTarget && !nameAnswer.empty()) *lpPlayResultNameTarget = nameAnswer;
        bNameDialogDone = 1;
        return 0;
      case plat::WM_CLOSE: return 0;
      default: return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
  }
};

class WaitFixture : public PlayFixture {
 protected:
  static constexpr const char* kClass = "PlayWaitTestMainWindow";

  void SetUp() override {
    dir = std::make_unique<TempDir>();
    PlayFixture::SetUp();
    wasActive = bActive.load();
    bActive = true;
    clock.now = 1000;
    plat::SetClock(&clock);
    ResetFrameTiming();
    savedRate = SceneManager.nFrameRate;
    SceneManager.nFrameRate = 60;
    plat::SetInputSource(&frameKeys);
    frameKeys.Restart();
    StandInWindow::sounds.clear();
    StandInWindow::replaySaves.clear();
    StandInWindow::nameAnswer.clear();
    StandInWindow::nameRequests = 0;
    plat::RegisterClassA(kClass, StandInWindow::Proc, 0);
    hwnd = plat::CreateWindowExA(0, kClass, "play", 0, 0, 0, 200, 200, nullptr);
    ASSERT_NE(hwnd, nullptr);
    hWndMain = hwnd;
  }
  void TearDown() override {
    hWndMain = nullptr;
    if (plat::IsWindow(hwnd)) plat::DestroyWindow(hwnd);
    plat::UnregisterClassA(kClass);
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
    plat::SetInputSource(nullptr);
    SceneManager.nFrameRate = savedRate;
    plat::SetClock(nullptr);
    bActive = wasActive;
    PlayFixture::TearDown();
    dir.reset();
  }
  // Frames presented since the keys were last restarted.
  int Presented() const { return FallbackFramesPresented() - frameKeys.base; }
  // Button 1 ("Z") held in the frames for which held(frame) is true.
  void Button1When(std::function<bool(int)> held) {
    frameKeys.down = [held](int frame, int vk) { return vk == 'Z' && held(frame); };
  }
  // Runs fn on a thread of its own, as the game thread runs, while this thread serves the window.
  void RunAsGameThread(const std::function<void()>& fn) {
    std::atomic<bool> done{false};
    std::thread game([&] {
      fn();
      done = true;
    });
    while (!done) {
      PumpWaitingMessages();
      std::this_thread::yield();
    }
    game.join();
    PumpWaitingMessages();
  }
  const std::vector<int>& Sounds() const { return StandInWindow::sounds; }

  std::unique_ptr<TempDir> dir;
  plat::FakeClock clock;
  FrameKeys frameKeys;
  plat::HWND hwnd = nullptr;
  bool wasActive = false;
  int savedRate = 0;
};
