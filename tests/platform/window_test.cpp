/*
 * Drives a real window from the thread that created it while other threads present frames or send
 * requests to it. Presented frames and cross-thread sends take effect only when the window thread
 * peeks and dispatches, so each test pumps messages at the point where it expects the result. The
 * message queue and the closing state outlive a single test, so the fixture restores both.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "platform/window_presenter.h"
#include "support/wait_until.h"

namespace {

std::atomic<int> handled{0};

// Doubling wParam lets a sender tell a real reply from a failed send, which gives 0: 21 must come
// back as 42.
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
    // A test may already have destroyed the window itself.
    if (plat::IsWindow(hwnd)) plat::DestroyWindow(hwnd);
    plat::UnregisterClassA("TestWindow");
    plat::MSG m;
    // Takes out whatever the window left in this thread's queue, so the next test does not start
    // with it.
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
    plat::ResetClosingForTests();
  }
};

TEST_F(WindowTest, AFrameFromAnotherThreadWakesTheWindowThreadAndIsShown) {
  int before = plat::ShownFrameCount();
  plat::MSG m;
  // Without this, an unseen message from the window's creation could end the wait below before any
  // frame arrived.
  plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_NOREMOVE);  // everything so far is seen
  std::thread drawer([&] {
    plat::Frame f;
    f.width = 4;
    f.height = 2;
    f.pixels.assign(8, 0xFF336699);
    plat::WindowFramePresenter(hwnd).Present(f);
  });
  // Joined before any message is pumped, so Present must return without waiting for the window
  // thread.
  drawer.join();
  EXPECT_TRUE(plat::WaitMessageTimeout(
      static_cast<plat::DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(kWaitLimit).count())));
  while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageA(&m);
  EXPECT_EQ(plat::ShownFrameCount(), before + 1);
}

// What the display gets: each new frame in the window's surface, whether it fits one to one or
// is scaled, and a one-to-one frame after a scaled one replaces every pixel.
TEST_F(WindowTest, EachFrameReachesTheWindowSurfaceWhole) {
  plat::SetWindowTextA(hwnd, "surface check");
  SDL_Window* sdl = nullptr;
  // The SDL window is found by its title, which is why the test gives it one no other window
  // should have.
  for (Uint32 id = 1; id < 4096 && !sdl; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (w && std::string(SDL_GetWindowTitle(w)) == "surface check") sdl = w;
  }
  ASSERT_NE(sdl, nullptr);
  plat::RECT rc{};
  ASSERT_TRUE(plat::GetClientRect(hwnd, &rc));
  const int w = rc.right, h = rc.bottom;
  // Keeps the halved frame further down at least one pixel in each direction.
  ASSERT_GT(w, 2);
  ASSERT_GT(h, 2);
  auto show = [&](int fw, int fh, auto colour) {
    plat::Frame f;
    f.width = fw;
    f.height = fh;
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x) f.pixels.push_back(colour(x, y));
    std::thread drawer([&] { plat::WindowFramePresenter(hwnd).Present(f); });
    drawer.join();
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageA(&m);
  };
  auto expectSurface = [&](auto colour, const char* what) {
    SDL_Surface* s = SDL_GetWindowSurface(sdl);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, w);
    ASSERT_EQ(s->h, h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Uint32 p;
        // Rows are stepped by pitch, which may exceed the width times 4. The top byte is masked
        // off below, so only the colour is compared.
        std::memcpy(&p, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
        wrong += (p & 0xFFFFFF) != (colour(x, y) & 0xFFFFFF);
      }
    EXPECT_EQ(wrong, 0) << what;
  };
  // The two patterns differ at every pixel and swap the axes: at x 3, y 5 the first gives FF000305
  // and the second FF800503. A stale, shifted or transposed frame therefore shows up as wrong
  // pixels.
  auto first = [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x) << 8 | y; };
  auto second = [](int x, int y) { return 0xFF800000u | static_cast<std::uint32_t>(y) << 8 | (x & 0xFF); };
  // One colour stays the same under scaling, so the enlarged frame can be compared exactly.
  auto flat = [](int, int) { return 0xFF204060u; };
  show(w, h, first);
  expectSurface(first, "first frame");
  show(w, h, second);
  expectSurface(second, "second frame");
  show(w / 2, h / 2, flat);
  expectSurface(flat, "scaled frame");
  show(w, h, first);
  expectSurface(first, "one to one after scaled");
}

TEST_F(WindowTest, SentRequestsRunOnTheWindowThreadUntilClosing) {
  EXPECT_EQ(plat::SendMessageA(hwnd, plat::WM_USER, 4, 0), 8);  // own thread: at once
  std::atomic<plat::LRESULT> result{-1};
  std::thread sender([&] { result = plat::SendMessageA(hwnd, plat::WM_USER, 21, 0); });
  plat::MSG m;
  // The sender blocks until its request is dispatched here, so joining it first would hang. The -1
  // cannot be mistaken for a reply, since the procedure returns 42.
  WaitUntil([&] { return result != -1; },
            [&] {
              while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageA(&m);
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
  sender.join();
  EXPECT_EQ(result.load(), 42);

  plat::BeginClosing();
  bool failed = false;
  std::thread late([&] {
    result = plat::SendMessageA(hwnd, plat::WM_USER, 1, 0);
    failed = plat::LastSendFailed();
  });
  // No messages are pumped this time: once closing has begun, a send from another thread has to
  // return by itself.
  late.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_TRUE(failed);
  // Only the sends of 4 and 21 reached the procedure; the late one did not.
  EXPECT_EQ(handled.load(), 2);
}

TEST_F(WindowTest, ADestroyedWindowTakesNoMessages) {
  plat::DestroyWindow(hwnd);
  EXPECT_EQ(plat::SendMessageA(hwnd, plat::WM_USER, 1, 0), 0);
  EXPECT_TRUE(plat::LastSendFailed());
  EXPECT_EQ(plat::PostMessageA(hwnd, plat::WM_USER, 0, 0), 0);
}

}  // namespace
