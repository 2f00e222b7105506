/*
 * Routes posted messages to the installed handler, setting WM_CLOSE aside while a CloseHold is
 * active. Live holds form a chain through outer_ from activeHold, guarded by holdLock, while a
 * per-thread nesting count tells which closes may pass. Handlers run with neither lock held, so
 * they can post again.
 */
#include "platform/messages.h"

#include <atomic>
#include <mutex>

#include "platform/thread_queue.h"

namespace plat {

namespace {
std::mutex handlerLock;
PostHandler handler;
std::atomic<int> closePosts{0};
// The innermost close hold, and the dispatch nesting of each thread.
std::mutex holdLock;
CloseHold* activeHold = nullptr;
thread_local int dispatchLevel = 0;

BOOL Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PostHandler h;
  {
    std::lock_guard<std::mutex> g(handlerLock);
    h = handler;
  }
  if (!h) return msg == WM_CLOSE;  // nobody to deliver to yet: the request is still recorded
  return h(hwnd, msg, wParam, lParam) ? 1 : 0;
}

}  // namespace

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    ++closePosts;
    std::lock_guard<std::mutex> g(holdLock);
    CloseHold* hold = activeHold;
    // A hold begun at level 1 lets its own thread's close through at level 2, inside a nested
    // dispatch, but keeps one posted at level 1 or from another thread.
    if (hold && !(GetCurrentThreadId() == hold->thread_ && dispatchLevel > hold->level_)) {
      hold->held_.push_back({hwnd, wParam, lParam});
      return 1;
    }
  }
  return Deliver(hwnd, msg, wParam, lParam);
}

void SetWindowPostHandler(PostHandler h) {
  std::lock_guard<std::mutex> g(handlerLock);
  handler = std::move(h);
}

int ClosePostCount() { return closePosts.load(); }
void ResetClosePostCount() { closePosts.store(0); }

CloseHold::CloseHold() : thread_(GetCurrentThreadId()), level_(dispatchLevel) {
  std::lock_guard<std::mutex> g(holdLock);
  outer_ = activeHold;
  activeHold = this;
}

CloseHold::~CloseHold() { End(true); }

void CloseHold::Release() { End(true); }
void CloseHold::Drop() { End(false); }

void CloseHold::End(bool post) {
  std::vector<HeldClose> held;
  {
    std::lock_guard<std::mutex> g(holdLock);
    // Makes the destructor do nothing after Release or Drop.
    if (ended_) return;
    ended_ = true;
    // Holds end in the reverse order they began; one ending out of turn leaves the chain in place.
    CloseHold** at = &activeHold;
    while (*at && *at != this) at = &(*at)->outer_;
    if (*at) *at = outer_;
    held.swap(held_);
  }
  if (!post) return;
  for (const HeldClose& c : held) {
    {
      std::lock_guard<std::mutex> g(holdLock);
      // Looked up afresh for each close, since delivering the previous one may have begun or ended
      // a hold. Calling Deliver directly also keeps a released close from being counted twice.
      if (activeHold) {
        activeHold->held_.push_back(c);
        continue;
      }
    }
    Deliver(c.hwnd, WM_CLOSE, c.wParam, c.lParam);
  }
}

DispatchLevel::DispatchLevel() { ++dispatchLevel; }
DispatchLevel::~DispatchLevel() { --dispatchLevel; }

}  // namespace plat
