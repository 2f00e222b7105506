#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "platform/window_presenter.h"

namespace {

std::atomic<int> handled{0};

plat::LRESULT CountingProc(plat::HWND, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM) {
  if (msg == plat::WM_USER) {
    ++handled;
    return static_cast<plat::LRESULT>(wParam * 2);
  }
  return 0;
}

class WindowTest : public ::testing::Test {
 protected:
  plat::HWND hwnd = nullptr;
  void SetUp() override {
    plat::ResetClosingForTests();
    handled = 0;
    ASSERT_TRUE(plat::RegisterClassA("TestWindow", CountingProc, 0));
    hwnd = plat::CreateWindowExA(0, "TestWindow", "", plat::WS_CAPTION, 10, 10, 300, 200, nullptr);
    ASSERT_NE(hwnd, nullptr);
  }
  void TearDown() override {
    if (plat::IsWindow(hwnd)) plat::DestroyWindow(hwnd);
    plat::UnregisterClassA("TestWindow");
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
    plat::ResetClosingForTests();
  }
};

TEST_F(WindowTest, AFrameFromAnotherThreadWakesTheWindowThreadAndIsShown) {
  int before = plat::ShownFrameCount();
  plat::MSG m;
  plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_NOREMOVE);  // everything so far is seen
  std::thread drawer([&] {
    plat::Frame f;
    f.width = 4;
    f.height = 2;
    f.pixels.assign(8, 0xFF336699);
    plat::WindowFramePresenter(hwnd).Present(f);
  });
  drawer.join();
  EXPECT_TRUE(plat::WaitMessageTimeout(5000));
  while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageA(&m);
  EXPECT_EQ(plat::ShownFrameCount(), before + 1);
}

TEST_F(WindowTest, SentRequestsRunOnTheWindowThreadUntilClosing) {
  EXPECT_EQ(plat::SendMessageA(hwnd, plat::WM_USER, 4, 0), 8);  // own thread: at once
  std::atomic<plat::LRESULT> result{-1};
  std::thread sender([&] { result = plat::SendMessageA(hwnd, plat::WM_USER, 21, 0); });
  plat::MSG m;
  for (int i = 0; i < 5000 && result == -1; ++i) {
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageA(&m);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  sender.join();
  EXPECT_EQ(result.load(), 42);

  plat::BeginClosing();
  bool failed = false;
  std::thread late([&] {
    result = plat::SendMessageA(hwnd, plat::WM_USER, 1, 0);
    failed = plat::LastSendFailed();
  });
  late.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_TRUE(failed);
  EXPECT_EQ(handled.load(), 2);
}

TEST_F(WindowTest, ADestroyedWindowTakesNoMessages) {
  plat::DestroyWindow(hwnd);
  EXPECT_EQ(plat::SendMessageA(hwnd, plat::WM_USER, 1, 0), 0);
  EXPECT_TRUE(plat::LastSendFailed());
  EXPECT_EQ(plat::PostMessageA(hwnd, plat::WM_USER, 0, 0), 0);
}

}  // namespace
