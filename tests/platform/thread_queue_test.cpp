/*
 * Checks per-thread message queues and thread handles on real threads. Where two threads meet, an
 * atomic stage or a published thread id fixes the order of steps, and the join comes before checks
 * on what the ended thread leaves behind. The single-thread queue tests post to the test runner's
 * own queue, which outlives a test, so they empty it first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/thread_queue.h"
#include "platform/threads.h"

using namespace plat;

namespace {

void DrainOwnQueue() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST(ThreadQueue, PostFailsUntilTheThreadsFirstPeekAndAfterItEnds) {
  std::atomic<int> stage{0};
  std::atomic<DWORD> id{0};
  std::thread t([&] {
    id = GetCurrentThreadId();
    // Set after the id, so the main thread cannot read an id of 0 once it sees stage 1.
    stage = 1;
    while (stage != 2) std::this_thread::yield();
    MSG m;
    EXPECT_EQ(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE), 0);  // makes the queue
    stage = 3;
    while (stage != 4) std::this_thread::yield();
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, WM_APP);
  });
  while (stage != 1) std::this_thread::yield();
  EXPECT_NE(id.load(), 0u);
  EXPECT_NE(id.load(), GetCurrentThreadId());
  EXPECT_EQ(PostThreadMessageA(id, WM_APP, 0, 0), 0);
  EXPECT_FALSE(HasMessageQueue(id));
  stage = 2;
  while (stage != 3) std::this_thread::yield();
  // The thread spins until stage 4, so this message is already queued when it calls GetMessageA.
  EXPECT_EQ(PostThreadMessageA(id, WM_APP, 0, 0), 1);
  stage = 4;
  t.join();
  EXPECT_FALSE(HasMessageQueue(id));
  EXPECT_EQ(PostThreadMessageA(id, WM_APP, 0, 0), 0);
}

TEST(ThreadQueue, PeekKeepsOrderRemovesOnlyWithPmRemoveAndFilters) {
  DrainOwnQueue();
  MSG m;
  DWORD me = GetCurrentThreadId();
  auto* w1 = reinterpret_cast<HWND>(0x10);
  ASSERT_EQ(PostThreadMessageA(me, WM_USER + 1, 11, 12), 1);
  ASSERT_EQ(PostQueueMessage(me, w1, WM_USER + 2, 21, 22), 1);
  ASSERT_EQ(PostThreadMessageA(me, WM_USER + 3, 31, 32), 1);

  ASSERT_EQ(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE), 1);
  EXPECT_EQ(m.message, WM_USER + 1u);
  // The window filter reaches past the older thread message and leaves it queued. Posted as 1, 2,
  // 3, the messages are therefore removed as 2, 3, 1.
  ASSERT_EQ(PeekMessageA(&m, w1, 0, 0, PM_REMOVE), 1);  // only the window's message
  EXPECT_EQ(m.message, WM_USER + 2u);
  EXPECT_EQ(m.hwnd, w1);
  EXPECT_EQ(m.wParam, 21u);
  EXPECT_EQ(m.lParam, 22);
  EXPECT_EQ(PeekMessageA(&m, w1, 0, 0, PM_REMOVE), 0);
  ASSERT_EQ(PeekMessageA(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE), 1);  // by number
  EXPECT_EQ(m.wParam, 31u);
  ASSERT_EQ(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE), 1);
  EXPECT_EQ(m.message, WM_USER + 1u);
  EXPECT_EQ(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE), 0);
}

TEST(ThreadQueue, GetMessageReturnsZeroForQuitAndCarriesTheExitCode) {
  DrainOwnQueue();
  MSG m;
  PostQuitMessage(7);
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
}

TEST(ThreadQueue, GetMessageAndWaitMessageBlockUntilAnotherThreadPosts) {
  std::atomic<DWORD> id{0};
  std::atomic<int> got{0};
  std::thread t([&] {
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
    // Published only after the peek has made the queue; a post before that would return 0.
    id = GetCurrentThreadId();
    WaitMessage();
    got = 1;
    while (GetMessageA(&m, nullptr, 0, 0)) got = got + 1;  // ends on WM_QUIT
  });
  while (id == 0) std::this_thread::yield();
  EXPECT_EQ(got, 0);
  ASSERT_EQ(PostThreadMessageA(id, WM_USER, 0, 0), 1);
  ASSERT_EQ(PostThreadMessageA(id, WM_QUIT, 0, 0), 1);
  t.join();
  EXPECT_EQ(got, 2);  // woke once, then took WM_USER, then stopped at WM_QUIT
}

TEST(ThreadQueue, WaitMessageIgnoresMessagesAlreadySeen) {
  DrainOwnQueue();
  MSG m;
  PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
  EXPECT_TRUE(WaitMessageTimeout(0));
  EXPECT_EQ(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE), 1);  // still there, now seen
  // The message is still queued, but the peek marked it as seen, so it no longer ends a wait and
  // the 5 ms run out.
  EXPECT_FALSE(WaitMessageTimeout(5));
  DrainOwnQueue();
}

unsigned ReturnArg(void* arg) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(arg)); }

TEST(Threads, CreateWaitAndCloseHandOutTheExitCode) {
  DWORD id = 0;
  HTHREAD h = CreateThread(ReturnArg, reinterpret_cast<void*>(std::uintptr_t{42}), &id);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 42u);
  // The thread has already ended; both calls still accept its open handle and report 0, while a
  // null handle gives DWORD -1.
  EXPECT_EQ(SuspendThread(h), 0u);
  EXPECT_EQ(ResumeThread(h), 0u);
  EXPECT_EQ(CloseHandle(h), 1);
  EXPECT_EQ(SuspendThread(nullptr), static_cast<DWORD>(-1));
}

TEST(Threads, InjectedCreationFailureGivesNull) {
  // The count covers one creation: the first call below uses it up and the second succeeds.
  FailNextThreadCreations(1);
  EXPECT_EQ(CreateThread(ReturnArg, nullptr, nullptr), nullptr);
  HTHREAD h = CreateThread(ReturnArg, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  WaitForSingleObject(h, INFINITE);
  CloseHandle(h);
}

}  // namespace
