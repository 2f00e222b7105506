/*
 * Keeps one list of hooks for all threads and one map of open compositions, both under the same
 * lock. A key goes to the calling thread's newest hook, and older ones see it only if that hook
 * passes it on through CallNextHookEx. Hook procedures are called after the lock is released,
 * because they call back into these functions and the mutex is not recursive.
 */
#include "platform/keyboard_hook.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/thread_queue.h"
#include "platform/window.h"

struct plat::HookRecord {
  HOOKPROC proc;
  DWORD thread;
};
struct plat::InputContext {
  HWND hwnd;
};

namespace plat {

namespace {
std::mutex lock;
std::vector<HookRecord*> hooks;  // oldest first
std::map<HWND, std::string> compositions;
bool failInstalls = false;
}  // namespace

void FailHookInstallsForTests(bool fail) { failInstalls = fail; }

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, void*, DWORD threadId) {
  if (idHook != WH_KEYBOARD || !proc || failInstalls) return nullptr;
  // Thread id 0 stands for the calling thread here.
  auto* h = new HookRecord{proc, threadId ? threadId : GetCurrentThreadId()};
  std::lock_guard<std::mutex> g(lock);
  hooks.push_back(h);
  return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  std::lock_guard<std::mutex> g(lock);
  // The handle is only compared until it is found, so a null or already removed one gives 0 and is
  // not read.
  auto it = std::find(hooks.begin(), hooks.end(), hook);
  if (it == hooks.end()) return 0;
  hooks.erase(it);
  delete hook;
  return 1;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  HOOKPROC next = nullptr;
  {
    std::lock_guard<std::mutex> g(lock);
    // A hook that is no longer in the list ends the chain with 0.
    auto it = std::find(hooks.begin(), hooks.end(), hook);
    DWORD me = GetCurrentThreadId();
    // The next one is the newest older hook of the same thread.
    while (it != hooks.end() && it != hooks.begin()) {
      --it;
      if ((*it)->thread == me) {
        next = (*it)->proc;
        break;
      }
    }
  }
  return next ? next(code, wParam, lParam) : 0;
}

LRESULT RunKeyboardHooks(int code, WPARAM wParam, LPARAM lParam) {
  HOOKPROC newest = nullptr;
  {
    std::lock_guard<std::mutex> g(lock);
    DWORD me = GetCurrentThreadId();
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
      if ((*it)->thread == me) {
        // Copied out under the lock, so a hook may remove itself while it runs.
        newest = (*it)->proc;
        break;
      }
  }
  return newest ? newest(code, wParam, lParam) : 0;
}

HIMC ImmGetContext(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  // Each context is a new object, to be given back through ImmReleaseContext.
  return new InputContext{hwnd};
}

BOOL ImmReleaseContext(HWND, HIMC context) {
  delete context;
  return 1;
}

// Gives the length in bytes and leaves the buffer untouched.
LONG ImmGetCompositionStringA(HIMC context, DWORD index, void*, DWORD) {
  if (!context || index != GCS_COMPSTR) return 0;
  std::lock_guard<std::mutex> g(lock);
  auto it = compositions.find(context->hwnd);
  return it == compositions.end() ? 0 : static_cast<LONG>(it->second.size());
}

void SetComposition(HWND hwnd, const std::string& composition) {
  std::lock_guard<std::mutex> g(lock);
  // An empty composition is stored as no entry.
  if (composition.empty())
    compositions.erase(hwnd);
  else
    compositions[hwnd] = composition;
}

}  // namespace plat
