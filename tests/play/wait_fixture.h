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
#include "platform/frame_presenter.h"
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
  unsigned long long base = 0;
  // Frames presented, with a drawing device or without one.
  static unsigned long long Presented() {
    return static_cast<unsigned long long>(FallbackFramesPresented()) + plat::PresentedFrameCount();
  }
  int Frame() const { return static_cast<int>(Presented() - base) + 1; }
  void Restart() {
    base = Presented();
    stuck = false;
  }
  bool KeyDown(int vk) override {
    // A loop that never ends is a failure, not a hang: past the limit the loop's thread is told to
    // quit. So is a loop that reads the keys over and over without presenting a frame.
    const int frame = Frame();
    if (frame != pollFrame) {
      pollFrame = frame;
      polls = 0;
    }
    if (frame > kFrameLimit || ++polls > kPollLimit) {
      stuck = true;
      plat::PostThreadMessageA(plat::GetCurrentThreadId(), plat::WM_QUIT, 0, 0);
    }
    return down && down(frame, vk);
  }
  static constexpr int kFrameLimit = 1000;
  static constexpr int kPollLimit = 100000;
  // Set when a limit ended a loop.
  std::atomic<bool> stuck{false};
  plat::MMRESULT ReadJoystick(plat::UINT, plat::JOYINFOEX&) override { return plat::JOYERR_UNPLUGGED; }

 private:
  std::atomic<int> pollFrame{0};
  std::atomic<int> polls{0};
};

struct StandInWindow {
  static inline std::vector<int> sounds;
  static inline std::vector<int> replaySaves;  // which replay each save request asked for
  // Save requests that came while the ranking table after a registration showed.
  static inline std::atomic<int> replaySavesFromTheTable{0};
  static inline std::string nameAnswer;
  static inline int nameRequests = 0;
  static plat::LRESULT Proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (msg) {
      case WM_GAME_PLAYSE: sounds.push_back(static_cast<int>(wParam)); return 0;
      case WM_GAME_SAVEREPLAY:
        replaySaves.push_back(static_cast<int>(wParam));
        if (thRanking.IsRunning()) ++replaySavesFromTheTable;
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
    StandInWindow::replaySavesFromTheTable = 0;
    StandInWindow::nameAnswer.clear();
    StandInWindow::nameRequests = 0;
    plat::RegisterClassA(kClass, StandInWindow::Proc, 0);
    hwnd = plat::CreateWindowExA(0, kClass, "play", 0, 0, 0, 200, 200, nullptr);
    ASSERT_NE(hwnd, nullptr);
    hWndMain = hwnd;
  }
  void TearDown() override {
    EXPECT_FALSE(frameKeys.stuck) << "a frame loop was ended by the test's limit: it presented no frame for "
                                  << FrameKeys::kPollLimit << " readings of the keys, or ran past "
                                  << FrameKeys::kFrameLimit << " frames";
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
  int Presented() const { return static_cast<int>(FrameKeys::Presented() - frameKeys.base); }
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
