#include "platform/threads.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/thread_queue.h"

namespace plat {

namespace {

// The stack of every thread made here. A thread otherwise gets the size the shell's stack limit
// names: 2 MB when it is unlimited, less still when it is set low. The game thread's deepest run
// (flows starting flows and taking items inside one another, as deep as their bound lets them) needs
// about 1 MB with the sanitizer's instrumentation, far less without; this is several times that,
// whatever the shell says. Only the pages a thread touches take memory.
constexpr std::size_t kThreadStackBytes = std::size_t{8} << 20;

// What the running thread and its handle share; it lives as long as either of them.
struct ThreadState {
  std::mutex lock;
  std::condition_variable endedSignal;
  bool ended = false;
  unsigned exitCode = 0;
};

// What a new thread starts with.
struct ThreadStart {
  ThreadProc proc;
  void* arg;
  DWORD id;
  std::shared_ptr<ThreadState> state;
};

void* RunThread(void* p) {
  const std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(p));
  detail::AdoptThreadId(start->id);
  unsigned code = start->proc(start->arg);
  detail::ReleaseOwnQueue();
  {
    std::lock_guard<std::mutex> g(start->state->lock);
    start->state->exitCode = code;
    start->state->ended = true;
  }
  start->state->endedSignal.notify_all();
  return nullptr;
}

std::atomic<int> failCreations{0};

}  // namespace

struct ThreadObject {
  pthread_t thread{};
  bool joinable = false;  // neither joined nor detached yet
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
  auto start = std::make_unique<ThreadStart>(ThreadStart{proc, arg, id, state});
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return nullptr;
  pthread_t thread{};
  const bool made = pthread_attr_setstacksize(&attr, kThreadStackBytes) == 0 &&
                    pthread_create(&thread, &attr, RunThread, start.get()) == 0;
  pthread_attr_destroy(&attr);
  if (!made) return nullptr;
  start.release();  // the thread owns it now
  auto* obj = new ThreadObject;
  obj->thread = thread;
  obj->joinable = true;
  obj->state = state;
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
  if (thread->joinable) {
    // A thread cannot join itself; it only lets go of its handle.
    if (ended && pthread_equal(thread->thread, pthread_self()) == 0)
      pthread_join(thread->thread, nullptr);
    else
      pthread_detach(thread->thread);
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
