// Requests sent to a window from another thread. The sender's request waits in the queue of the
// window's thread as a private message; the window thread runs it when it dispatches that message
// (in its main loop or in any nested loop) and wakes the sender. Once the program is closing every
// waiting sender is released with "failed", and the request left in the queue is dropped when it
// comes up, so no thread ever waits for a window thread that has stopped serving.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/window.h"
#include "platform/window_internal.h"

namespace plat {

namespace {

struct Request {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  void (*fn)(void*) = nullptr;  // a call to run instead of the window procedure
  void* arg = nullptr;
};

struct Requests {
  std::mutex lock;
  std::condition_variable changed;
  std::unordered_map<WPARAM, std::shared_ptr<Request>> pending;
  WPARAM nextId = 1;
  bool closing = false;
};

Requests& Reqs() {
  static Requests* r = new Requests;  // never destroyed: threads may still send during exit
  return *r;
}

thread_local bool lastSendFailed = false;

}  // namespace

namespace {

LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, void (*fn)(void*), void* arg) {
  lastSendFailed = false;
  WNDPROC proc = nullptr;
  DWORD thread = 0;
  if (!detail::WindowTarget(hwnd, &proc, &thread)) {
    lastSendFailed = true;
    return 0;
  }
  if (thread == GetCurrentThreadId()) {
    if (!fn) return proc(hwnd, msg, wParam, lParam);
    fn(arg);
    return 0;
  }

  Requests& r = Reqs();
  auto req = std::make_shared<Request>();
  req->hwnd = hwnd;
  req->msg = msg;
  req->wParam = wParam;
  req->lParam = lParam;
  req->fn = fn;
  req->arg = arg;
  WPARAM id;
  {
    std::lock_guard<std::mutex> g(r.lock);
    if (r.closing) {
      lastSendFailed = true;
      return 0;
    }
    id = r.nextId++;
    r.pending[id] = req;
  }
  if (!PostQueueMessage(thread, hwnd, detail::kSentRequestMessage, id, 0)) {
    std::lock_guard<std::mutex> g(r.lock);
    r.pending.erase(id);
    lastSendFailed = true;
    return 0;
  }
  std::unique_lock<std::mutex> g(r.lock);
  r.changed.wait(g, [&] { return req->done || r.closing; });
  r.pending.erase(id);
  if (!req->done) {
    lastSendFailed = true;
    return 0;
  }
  return req->result;
}

}  // namespace

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Send(hwnd, msg, wParam, lParam, nullptr, nullptr);
}

bool RunOnWindowThread(HWND hwnd, void (*fn)(void*), void* arg) {
  if (!fn) return false;
  Send(hwnd, 0, 0, 0, fn, arg);
  return !lastSendFailed;
}

bool LastSendFailed() { return lastSendFailed; }

void BeginClosing() {
  Requests& r = Reqs();
  {
    std::lock_guard<std::mutex> g(r.lock);
    r.closing = true;
  }
  r.changed.notify_all();
}

bool IsClosing() {
  Requests& r = Reqs();
  std::lock_guard<std::mutex> g(r.lock);
  return r.closing;
}

void ResetClosingForTests() {
  Requests& r = Reqs();
  std::lock_guard<std::mutex> g(r.lock);
  r.closing = false;
}

namespace detail {

bool DispatchSentRequest(const MSG& m) {
  if (m.message != kSentRequestMessage) return false;
  Requests& r = Reqs();
  std::shared_ptr<Request> req;
  {
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.pending.find(m.wParam);
    // Gone: the sender was released because the program is closing. Nobody waits for it.
    if (it == r.pending.end() || r.closing) return true;
    req = it->second;
  }
  WNDPROC proc = nullptr;
  DWORD thread = 0;
  LRESULT result = 0;
  if (WindowTarget(req->hwnd, &proc, &thread)) {
    if (req->fn)
      req->fn(req->arg);
    else
      result = proc(req->hwnd, req->msg, req->wParam, req->lParam);
  }
  {
    std::lock_guard<std::mutex> g(r.lock);
    req->result = result;
    req->done = true;
  }
  r.changed.notify_all();
  return true;
}

}  // namespace detail

}  // namespace plat
