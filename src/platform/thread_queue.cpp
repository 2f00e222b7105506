#include "platform/thread_queue.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace plat {

namespace {

struct Queue {
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<MSG> messages;
  std::uint64_t posted = 0;  // messages ever posted
  std::uint64_t seen = 0;    // value of `posted` at the owner's last peek or get
};

// Queues by thread id. Never destroyed: threads may still post while the process ends.
struct Registry {
  std::mutex lock;
  std::unordered_map<DWORD, std::shared_ptr<Queue>> queues;
};

Registry& Reg() {
  static Registry* reg = new Registry;
  return *reg;
}

std::atomic<DWORD> nextId{1};

// A thread that waits somewhere other than its queue (the window thread waits in SDL) is woken by
// this hook after every post to its queue.
std::atomic<DWORD> wakeThread{0};
std::atomic<void (*)()> wakeHook{nullptr};

// The calling thread's id and queue; the queue leaves the registry when the thread ends.
struct ThreadSlot {
  DWORD id = 0;
  std::shared_ptr<Queue> queue;
  void Release() {
    if (!queue) return;
    {
      std::lock_guard<std::mutex> g(Reg().lock);
      Reg().queues.erase(id);
    }
    queue.reset();
  }
  ~ThreadSlot() { Release(); }
};

thread_local ThreadSlot slot;

Queue& OwnQueue() {
  if (!slot.queue) {
    auto q = std::make_shared<Queue>();
    DWORD id = GetCurrentThreadId();
    std::lock_guard<std::mutex> g(Reg().lock);
    Reg().queues[id] = q;
    slot.queue = q;
  }
  return *slot.queue;
}

bool Passes(const MSG& m, HWND hwnd, UINT msgMin, UINT msgMax) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (msgMin == 0 && msgMax == 0) return true;
  return m.message >= msgMin && m.message <= msgMax;
}

// Finds the first passing message; the queue's lock is held by the caller.
std::deque<MSG>::iterator FindMessage(Queue& q, HWND hwnd, UINT msgMin, UINT msgMax) {
  for (auto it = q.messages.begin(); it != q.messages.end(); ++it)
    if (Passes(*it, hwnd, msgMin, msgMax)) return it;
  return q.messages.end();
}

}  // namespace

namespace detail {
DWORD NewThreadId() { return nextId.fetch_add(1); }
void AdoptThreadId(DWORD id) { slot.id = id; }
void ReleaseOwnQueue() { slot.Release(); }
}  // namespace detail

DWORD GetCurrentThreadId() {
  if (slot.id == 0) slot.id = detail::NewThreadId();
  return slot.id;
}

BOOL PostQueueMessage(DWORD threadId, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Queue> q;
  {
    std::lock_guard<std::mutex> g(Reg().lock);
    auto it = Reg().queues.find(threadId);
    if (it == Reg().queues.end()) return 0;
    q = it->second;
  }
  {
    std::lock_guard<std::mutex> g(q->lock);
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    q->messages.push_back(m);
    ++q->posted;
  }
  q->arrived.notify_all();
  if (threadId == wakeThread.load())
    if (void (*hook)() = wakeHook.load()) hook();
  return 1;
}

void SetQueueWakeHook(DWORD threadId, void (*hook)()) {
  wakeHook = hook;
  wakeThread = hook ? threadId : 0;
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  return PostQueueMessage(threadId, nullptr, msg, wParam, lParam);
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT msgMin, UINT msgMax, UINT removeFlags) {
  Queue& q = OwnQueue();
  std::lock_guard<std::mutex> g(q.lock);
  q.seen = q.posted;
  auto it = FindMessage(q, hwnd, msgMin, msgMax);
  if (it == q.messages.end()) return 0;
  if (msg) *msg = *it;
  if (removeFlags & PM_REMOVE) q.messages.erase(it);
  return 1;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT msgMin, UINT msgMax) {
  Queue& q = OwnQueue();
  std::unique_lock<std::mutex> g(q.lock);
  std::deque<MSG>::iterator it;
  q.arrived.wait(g, [&] { return (it = FindMessage(q, hwnd, msgMin, msgMax)) != q.messages.end(); });
  q.seen = q.posted;
  MSG m = *it;
  q.messages.erase(it);
  if (msg) *msg = m;
  return m.message == WM_QUIT ? 0 : 1;
}

BOOL WaitMessage() {
  Queue& q = OwnQueue();
  std::unique_lock<std::mutex> g(q.lock);
  q.arrived.wait(g, [&] { return q.posted != q.seen; });
  q.seen = q.posted;
  return 1;
}

bool WaitMessageTimeout(DWORD ms) {
  Queue& q = OwnQueue();
  std::unique_lock<std::mutex> g(q.lock);
  bool got = q.arrived.wait_for(g, std::chrono::milliseconds(ms), [&] { return q.posted != q.seen; });
  if (got) q.seen = q.posted;
  return got;
}

void PostQuitMessage(int exitCode) {
  OwnQueue();
  PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

bool HasMessageQueue(DWORD threadId) {
  std::lock_guard<std::mutex> g(Reg().lock);
  return Reg().queues.count(threadId) != 0;
}

}  // namespace plat
