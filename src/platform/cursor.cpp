#include "platform/cursor.h"

#include <SDL.h>

#include <atomic>

namespace plat {

namespace {
std::atomic<int> g_count{0};
// The thread that pumps the window's events: only it talks to SDL's cursor.
std::atomic<SDL_threadID> g_pumpThread{0};
}  // namespace

int ShowCursor(BOOL show) {
  const int count = show ? ++g_count : --g_count;
  if (g_pumpThread.load() == SDL_ThreadID()) ApplyCursorVisibility();
  return count;
}

bool IsCursorShown() { return g_count.load() >= 0; }

void ApplyCursorVisibility() {
  g_pumpThread = SDL_ThreadID();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  const int want = IsCursorShown() ? SDL_ENABLE : SDL_DISABLE;
  if (SDL_ShowCursor(SDL_QUERY) != want) SDL_ShowCursor(want);
}

void ResetCursorForTests() {
  g_count = 0;
  ApplyCursorVisibility();
}

}  // namespace plat
