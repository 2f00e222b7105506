#include "platform/threads.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/thread_queue.h"

namespace plat {

namespace {

// What the running thread and its handle share; it lives as long as either of them.
struct ThreadState {
  std::mutex lock;
  std::condition_variable endedSignal;
  bool ended = false;
  unsigned exitCode = 0;
};

std::atomic<int> failCreations{0};

}  // namespace

struct ThreadObject {
  std::thread thread;
  std::shared_ptr<ThreadState> state;
};

HTHREAD CreateThread(ThreadProc proc, void* arg, DWORD* threadId) {
  if (!proc) return nullptr;
  int fails = failCreations.load();
  while (fails > 0 && !failCreations.compare_exchange_weak(fails, fails - 1)) {
  }
  if (fails > 0) return nullptr;

  auto state = std::make_shared<ThreadState>();
  DWORD id = detail::NewThreadId();
  auto* obj = new ThreadObject;
  obj->state = state;
  try {
    obj->thread = std::thread([proc, arg, id, state] {
      detail::AdoptThreadId(id);
      unsigned code = proc(arg);
      detail::ReleaseOwnQueue();
      {
        std::lock_guard<std::mutex> g(state->lock);
        state->exitCode = code;
        state->ended = true;
      }
      state->endedSignal.notify_all();
    });
  } catch (const std::system_error&) {
    delete obj;
    return nullptr;
  }
  if (threadId) *threadId = id;
  return obj;
}

DWORD WaitForSingleObject(HTHREAD thread, DWORD ms) {
  if (!thread) return WAIT_OBJECT_0;
  ThreadState& s = *thread->state;
  std::unique_lock<std::mutex> g(s.lock);
  if (ms == INFINITE) {
    s.endedSignal.wait(g, [&] { return s.ended; });
    return WAIT_OBJECT_0;
  }
  if (s.endedSignal.wait_for(g, std::chrono::milliseconds(ms), [&] { return s.ended; })) return WAIT_OBJECT_0;
  return WAIT_TIMEOUT;
}

BOOL CloseHandle(HTHREAD thread) {
  if (!thread) return 0;
  bool ended;
  {
    std::lock_guard<std::mutex> g(thread->state->lock);
    ended = thread->state->ended;
  }
  if (thread->thread.joinable()) {
    // A thread cannot join itself; it only lets go of its handle.
    if (ended && thread->thread.get_id() != std::this_thread::get_id())
      thread->thread.join();
    else
      thread->thread.detach();
  }
  delete thread;
  return 1;
}

DWORD SuspendThread(HTHREAD thread) { return thread ? 0 : static_cast<DWORD>(-1); }
DWORD ResumeThread(HTHREAD thread) { return thread ? 0 : static_cast<DWORD>(-1); }

bool GetExitCodeThread(HTHREAD thread, DWORD* exitCode) {
  if (!thread) return false;
  std::lock_guard<std::mutex> g(thread->state->lock);
  if (!thread->state->ended) return false;
  if (exitCode) *exitCode = thread->state->exitCode;
  return true;
}

void FailNextThreadCreations(int n) { failCreations.store(n); }

void ExitProcessNow(int code) { std::_Exit(code); }

}  // namespace plat
