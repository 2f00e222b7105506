/*
 * Answers size queries from fixed frame constants or from a desktop and a work rectangle. Those
 * two come from the test override when set, else from SDL's first display, else from a default,
 * and are looked up anew on each call. The mutex guards only the override.
 */
#include "platform/window_metrics.h"

#include <SDL.h>

#include <mutex>

namespace plat {

namespace {

std::mutex lock;
bool overridden = false;
RECT fakeDesktop, fakeWork;

// Classic Windows frame measures: the arithmetic is the program's, the numbers only have to be
// consistent with each other.
constexpr int kCaption = 23;
constexpr int kDlgFrame = 3;
constexpr int kThickFrame = 4;
constexpr int kScrollBar = 17;

RECT FromSdl(const SDL_Rect& r) { return RECT{r.x, r.y, r.x + r.w, r.y + r.h}; }

bool QueryDisplay(RECT& desktop, RECT& work) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Rect d, u;
  if (SDL_GetDisplayBounds(0, &d) != 0) return false;
  // Without a usable area the whole display counts as work area, so the query still succeeds.
  if (SDL_GetDisplayUsableBounds(0, &u) != 0) u = d;
  desktop = FromSdl(d);
  work = FromSdl(u);
  return true;
}

void Current(RECT& desktop, RECT& work) {
  {
    // Held only while the override is copied, not during the SDL calls below.
    std::lock_guard<std::mutex> g(lock);
    if (overridden) {
      desktop = fakeDesktop;
      work = fakeWork;
      return;
    }
  }
  if (!QueryDisplay(desktop, work)) {
    desktop = RECT{0, 0, 1024, 768};
    work = desktop;
  }
}

}  // namespace

int GetSystemMetrics(int index) {
  RECT desktop, work;
  // Frame measures return here, before any lock or display query.
  switch (index) {
    case SM_CYCAPTION: return kCaption;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDlgFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kThickFrame;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return kScrollBar;
    default: break;
  }
  Current(desktop, work);
  switch (index) {
    case SM_CXSCREEN: return desktop.right - desktop.left;
    case SM_CYSCREEN: return desktop.bottom - desktop.top;
    case SM_CXFULLSCREEN: return work.right - work.left;
    // A work area 1040 high gives 1040 - 23 = 1017.
    case SM_CYFULLSCREEN: return work.bottom - work.top - kCaption;
    default: return 0;
  }
}

RECT GetWorkArea() {
  RECT desktop, work;
  Current(desktop, work);
  return work;
}

RECT GetDesktopRect() {
  RECT desktop, work;
  Current(desktop, work);
  return desktop;
}

void SetDesktopForTests(const RECT& desktop, const RECT& workArea) {
  std::lock_guard<std::mutex> g(lock);
  // An empty or inverted desktop switches the override off.
  overridden = desktop.right > desktop.left && desktop.bottom > desktop.top;
  fakeDesktop = desktop;
  fakeWork = workArea;
}

}  // namespace plat
