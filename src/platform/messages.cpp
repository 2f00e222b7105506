#include "platform/messages.h"

#include <atomic>
#include <mutex>

namespace plat {

namespace {
std::mutex handlerLock;
PostHandler handler;
std::atomic<int> closePosts{0};
}  // namespace

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) ++closePosts;
  PostHandler h;
  {
    std::lock_guard<std::mutex> g(handlerLock);
    h = handler;
  }
  if (!h) return msg == WM_CLOSE;  // nobody to deliver to yet: the request is still recorded
  return h(hwnd, msg, wParam, lParam) ? 1 : 0;
}

void SetWindowPostHandler(PostHandler h) {
  std::lock_guard<std::mutex> g(handlerLock);
  handler = std::move(h);
}

int ClosePostCount() { return closePosts.load(); }
void ResetClosePostCount() { closePosts.store(0); }

}  // namespace plat
