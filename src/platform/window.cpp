#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cp932.h"
#include "platform/cursor.h"
#include "platform/input_devices.h"
#include "platform/keyboard_hook.h"
#include "platform/key_map.h"
#include "platform/messages.h"
#include "platform/process_end.h"
#include "platform/window_internal.h"
#include "platform/x11_session.h"

struct plat::WindowHandle {
  SDL_Window* sdl = nullptr;
  std::string className;
  WNDPROC proc = nullptr;
  DWORD thread = 0;
  DWORD style = 0;
  HWND parent = nullptr;
  std::string title;                                       // CP932
  int clientX = 0, clientY = 0, clientW = 0, clientH = 0;  // client area, screen coordinates
  bool visible = false, minimized = false, maximized = false;
  std::map<std::string, void*> props;
  // The last frame handed in, and whether the main thread has shown it yet.
  std::vector<std::uint32_t> frame;
  int frameW = 0, frameH = 0;
  bool frameNew = false;
  // The window surface as the main thread last took it, and whether it already holds the last
  // frame: the drawing thread copies a one-to-one frame straight into it, so the main thread
  // only has to hand it to the display.
  SDL_Surface* surface = nullptr;
  bool frameInSurface = false;
  ForeignWindowOps* ops = nullptr;  // drawn by another toolkit (no SDL window)
  bool fullScreen = false;
  bool goneOutside = false;  // the X server destroyed the window under us
  // The whole window's position asked for before the window manager framed the window: it is
  // settled once the frame is known, so that the frame (not the client area) lands there.
  bool placePending = false;
  int wantX = 0, wantY = 0;
};

namespace plat {

namespace {

struct Registry {
  std::recursive_mutex lock;
  std::unordered_map<std::string, WNDPROC> classes;
  std::unordered_set<WindowHandle*> windows;
  std::vector<WindowHandle*> order;  // creation order: the first top-level window takes SDL_QUIT
  HWND active = nullptr;
  bool appActive = false;
  int ownModal = 0;  // the program's own modal windows (boxes, dialogs, choosers) up now
  int shownFrames = 0;
};

Registry& Reg() {
  static Registry* r = new Registry;  // never destroyed: other threads may post during exit
  return *r;
}

using Lock = std::lock_guard<std::recursive_mutex>;

bool Live(HWND h) { return h && Reg().windows.count(h) != 0; }

// Frame measures of a style, as RecalcFrame computes them.
void FrameOf(DWORD style, int& left, int& top, int& right, int& bottom) {
  int frameX = 0, frameY = 0, caption = 0;
  if ((style & WS_CAPTION) == WS_CAPTION) caption = GetSystemMetrics(SM_CYCAPTION);
  if (style & WS_THICKFRAME) {
    frameX = GetSystemMetrics(SM_CXFRAME);
    frameY = GetSystemMetrics(SM_CYFRAME);
  } else if (style & WS_DLGFRAME) {
    frameX = GetSystemMetrics(SM_CXDLGFRAME);
    frameY = GetSystemMetrics(SM_CYDLGFRAME);
  }
  left = right = frameX;
  top = caption + frameY;
  bottom = frameY;
}

// The frame the window manager drew around a shown window, once it has said so.
bool ManagerFrame(HWND h, int& left, int& top) {
  if (!h->sdl || !h->visible || h->fullScreen) return false;
  int t = 0, l = 0, b = 0, r = 0;
  if (SDL_GetWindowBordersSize(h->sdl, &t, &l, &b, &r) != 0) return false;
  if (t == 0 && l == 0 && b == 0 && r == 0) return false;
  left = l;
  top = t;
  return true;
}

// Where the client area sits inside the whole window: the real frame when the window manager has
// framed the window, else the program's own measures for the style.
void ClientOffset(HWND h, int& left, int& top) {
  if (ManagerFrame(h, left, top)) return;
  int r, b;
  FrameOf(h->style, left, top, r, b);
}

void Post(HWND h, UINT msg, WPARAM w, LPARAM l) {
  DWORD thread;
  {
    Lock g(Reg().lock);
    if (!Live(h)) return;
    thread = h->thread;
  }
  PostQueueMessage(thread, h, msg, w, l);
}

// A window just shown: once the window manager has framed it, the frame goes where the program
// asked (until then the client area stood there). Without a window manager there is no frame.
void SettlePlacement(HWND h) {
  if (!h->sdl || h->fullScreen || !h->placePending || !X11WindowManagerRunning()) return;
  int left = 0, top = 0;
  for (int i = 0; i < 400 && !ManagerFrame(h, left, top); ++i) {
    SDL_PumpEvents();  // the frame's size arrives as an X event; SDL keeps the other events queued
    SDL_Delay(5);
  }
  h->placePending = false;
  if (!ManagerFrame(h, left, top)) return;
  h->clientX = h->wantX + left;
  h->clientY = h->wantY + top;
  SDL_SetWindowPosition(h->sdl, h->clientX, h->clientY);
}

// The drivers that show nothing.
bool ShowsNothing(const char* driver) {
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// True when SDL_VIDEODRIVER (a name, or several separated by commas) asks for this driver.
bool DriverAskedFor(const char* driver) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!asked || !driver) return false;
  const std::string list = asked;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list.find(',', start);
    const std::string name = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (SDL_strcasecmp(name.c_str(), driver) == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

bool InitVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // SIGINT and SIGTERM become SDL_QUIT, which closes the main window in order (SIGHUP does the
  // same through platform/process_end.h).
  X11GuardFromTheStart();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Where no display answers, SDL falls back to a driver that shows nothing, and the program would
  // run unseen for ever. Such a driver serves only those who ask for it (the tests, runs without a
  // person).
  if (ShowsNothing(SDL_GetCurrentVideoDriver()) && !DriverAskedFor(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // A window destroyed by someone else must end the program in order, not through an X error.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  X11GuardErrors();
  // Frames are drawn in software, so on X11 the window takes them as a shared-memory image. Going
  // through an OpenGL texture instead would load the GL driver at the first frame: tens of
  // megabytes and a tenth of a second or more for nothing. SDL_FRAMEBUFFER_ACCELERATION still rules.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  return true;
}

void InstallPostHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    SetWindowPostHandler([](HWND h, UINT msg, WPARAM w, LPARAM l) {
      DWORD thread;
      {
        Lock g(Reg().lock);
        if (!Live(h)) return false;
        thread = h->thread;
      }
      return PostQueueMessage(thread, h, msg, w, l) != 0;
    });
  });
}

HWND FromSdlId(Uint32 id) {
  SDL_Window* w = SDL_GetWindowFromID(id);
  if (!w) return nullptr;
  Lock g(Reg().lock);
  for (WindowHandle* h : Reg().order)
    if (h->sdl == w) return h;
  return nullptr;
}

HWND MainTopLevel() {
  Lock g(Reg().lock);
  for (WindowHandle* h : Reg().order)
    if (!h->parent && h->sdl) return h;
  return nullptr;
}

void SetAppActive(bool active) {
  HWND target = nullptr;
  {
    Lock g(Reg().lock);
    if (Reg().appActive == active) return;
    // The focus went to a box or dialog of the program itself: no other application is active.
    if (!active && Reg().ownModal > 0) return;
    Reg().appActive = active;
    target = nullptr;
    for (WindowHandle* h : Reg().order)
      if (!h->parent && h->sdl) {
        target = h;
        break;
      }
  }
  if (target) Post(target, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

UINT VirtualKey(const SDL_Keysym& k) {
  int codes[2] = {0, 0};
  bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
  if (VirtualKeysForScancode(k.scancode, GetKeyLayout(), numLock, codes) < 1) return 0;
  return static_cast<UINT>(codes[0]);
}

// Marks the window surfaces this program has drawn into. SDL makes a new surface (with no user
// data) whenever the old one goes, so an unmarked surface holds nothing of ours yet.
int g_surfaceMark;

// Where a picture of w x h shows on a full-screen target: as large as it fits with its shape kept,
// centred.
SDL_Rect FitPicture(int targetW, int targetH, int w, int h) {
  SDL_Rect dst{0, 0, targetW, targetH};
  if (w < 1 || h < 1) return dst;
  if (static_cast<long>(targetW) * h > static_cast<long>(targetH) * w)
    dst.w = static_cast<int>(static_cast<long>(w) * targetH / h);
  else
    dst.h = static_cast<int>(static_cast<long>(h) * targetW / w);
  dst.x = (targetW - dst.w) / 2;
  dst.y = (targetH - dst.h) / 2;
  return dst;
}

void ShowFrame(HWND h) {
  // Main thread, window known live by the caller.
  SDL_Surface* target = h->goneOutside ? nullptr : SDL_GetWindowSurface(h->sdl);
  if (!target || h->frame.empty()) {
    h->surface = nullptr;
    h->frameInSurface = false;
    return;
  }
  if (target != h->surface || target->userdata != &g_surfaceMark) {
    target->userdata = &g_surfaceMark;
    h->surface = target;
    h->frameInSurface = false;
  }
  if (!h->frameInSurface) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(h->frame.data(), h->frameW, h->frameH, 32, h->frameW * 4,
                                                          SDL_PIXELFORMAT_XRGB8888);
    if (!src) return;
    SDL_Rect dst{0, 0, target->w, target->h};
    if (h->fullScreen) {
      // The whole desktop: the picture as large as it fits with its shape kept, black around it.
      SDL_FillRect(target, nullptr, 0);
      dst = FitPicture(target->w, target->h, h->frameW, h->frameH);
    }
    SDL_BlitScaled(src, nullptr, target, &dst);
    SDL_FreeSurface(src);
    h->frameInSurface = true;
  }
  SDL_UpdateWindowSurface(h->sdl);
  ++Reg().shownFrames;
}

void ShowNewFrames() {
  Lock g(Reg().lock);
  for (WindowHandle* h : Reg().order) {
    if (!h->frameNew || !h->sdl) continue;
    h->frameNew = false;
    ShowFrame(h);
  }
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
  HWND h = FromSdlId(e.windowID);
  if (!h) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: SetAppActive(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: SetAppActive(false); break;
    case SDL_WINDOWEVENT_CLOSE: Post(h, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_MOVED: {
      // Where SDL has the window now: an event taken late may tell of a place already left.
      int x = e.data1, y = e.data2;
      {
        Lock g(Reg().lock);
        if (h->fullScreen) break;
        SDL_GetWindowPosition(h->sdl, &x, &y);
        h->clientX = x;
        h->clientY = y;
      }
      Post(h, WM_MOVE, 0, MAKELPARAM(x, y));
      break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      WPARAM kind;
      {
        Lock g(Reg().lock);
        if (h->fullScreen) break;  // the program's client area stays 640 x 480, shown scaled
        h->clientW = e.data1;
        h->clientH = e.data2;
        kind = h->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
      }
      Post(h, WM_SIZE, kind, MAKELPARAM(e.data1, e.data2));
      break;
    }
    case SDL_WINDOWEVENT_MINIMIZED: {
      {
        Lock g(Reg().lock);
        h->minimized = true;
      }
      Post(h, WM_SIZE, SIZE_MINIMIZED, 0);
      break;
    }
    case SDL_WINDOWEVENT_MAXIMIZED: {
      Lock g(Reg().lock);
      h->maximized = true;
      h->minimized = false;
      break;
    }
    case SDL_WINDOWEVENT_RESTORED: {
      Lock g(Reg().lock);
      h->maximized = false;
      h->minimized = false;
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED: {
      {
        Lock g(Reg().lock);
        if (Live(h) && h->sdl) ShowFrame(h);
      }
      Post(h, WM_PAINT, 0, 0);
      break;
    }
    default: break;
  }
}

// A new window belongs to the thread that creates it; its client area is what the style's frame leaves of
// the outer rectangle, never less than a pixel.
WindowHandle* NewWindowHandle(const char* className, WNDPROC proc, DWORD style, int x, int y, int width, int height,
                              HWND parent) {
  int l, t, r, b;
  FrameOf(style, l, t, r, b);
  auto* h = new WindowHandle;
  h->className = className;
  h->proc = proc;
  h->thread = GetCurrentThreadId();
  h->style = style & ~WS_VISIBLE;
  h->parent = parent;
  h->clientX = x + l;
  h->clientY = y + t;
  h->clientW = std::max(1, width - l - r);
  h->clientH = std::max(1, height - t - b);
  return h;
}

// Lists the window; the creating thread serves it, so it must have a queue from now on.
void AdoptWindow(WindowHandle* h) {
  {
    Lock g(Reg().lock);
    Reg().windows.insert(h);
    Reg().order.push_back(h);
  }
  MSG none;
  PeekMessageA(&none, nullptr, 0xFFFF, 0xFFFF, PM_NOREMOVE);
  InstallPostHandler();
}

}  // namespace

bool OpenDisplay() { return InitVideo(); }

bool IsDisplayless() {
  return ShowsNothing(SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER"));
}

BOOL RegisterClassA(const char* className, WNDPROC proc, UINT) {
  if (!className || !proc) return 0;
  Lock g(Reg().lock);
  return Reg().classes.emplace(className, proc).second ? 1 : 0;
}

BOOL UnregisterClassA(const char* className) {
  Lock g(Reg().lock);
  return Reg().classes.erase(className ? className : "") ? 1 : 0;
}

HWND CreateWindowExA(DWORD, const char* className, const char* title, DWORD style, int x, int y, int width, int height,
                     HWND parent) {
  WNDPROC proc;
  {
    Lock g(Reg().lock);
    auto it = Reg().classes.find(className ? className : "");
    if (it == Reg().classes.end()) return nullptr;
    proc = it->second;
  }
  if (!InitVideo()) return nullptr;
  auto* h = NewWindowHandle(className, proc, style, x, y, width, height, parent);
  std::string utf8 = Cp932ToUtf8(title ? title : "");
  h->sdl = SDL_CreateWindow(utf8.c_str(), h->clientX, h->clientY, h->clientW, h->clientH, SDL_WINDOW_HIDDEN);
  if (!h->sdl) {
    delete h;
    return nullptr;
  }
  h->title = title ? title : "";
  h->placePending = true;
  h->wantX = x;
  h->wantY = y;
  AdoptWindow(h);
  if (proc(h, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  return h;
}

BOOL DestroyWindow(HWND h) {
  WNDPROC proc;
  {
    Lock g(Reg().lock);
    if (!Live(h)) return 0;
    proc = h->proc;
  }
  proc(h, WM_DESTROY, 0, 0);
  Lock g(Reg().lock);
  if (!Live(h)) return 1;
  Reg().windows.erase(h);
  std::erase(Reg().order, h);
  if (Reg().active == h) Reg().active = nullptr;
  // The next main window is activated afresh.
  if (!h->parent && h->sdl) Reg().appActive = false;
  // SDL would wait for the unmapping of a window the X server no longer has: it stays in SDL's
  // list of windows, which the process leaves behind at its end.
  if (h->sdl && !h->goneOutside) SDL_DestroyWindow(h->sdl);
  delete h;
  return 1;
}

BOOL IsWindow(HWND h) {
  Lock g(Reg().lock);
  return Live(h) ? 1 : 0;
}

BOOL ShowWindow(HWND h, int cmd) {
  bool wasVisible;
  {
    Lock g(Reg().lock);
    if (!Live(h)) return 0;
    wasVisible = h->visible;
    if (h->goneOutside || !h->sdl) return wasVisible ? 1 : 0;
    switch (cmd) {
      case SW_HIDE:
        SDL_HideWindow(h->sdl);
        h->visible = false;
        break;
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE:
        SDL_ShowWindow(h->sdl);
        SDL_MinimizeWindow(h->sdl);
        h->visible = h->minimized = true;
        break;
      case SW_SHOWMAXIMIZED:
        SDL_ShowWindow(h->sdl);
        h->visible = true;
        h->minimized = false;
        // Full screen already covers the desktop.
        if (!h->fullScreen) {
          SDL_MaximizeWindow(h->sdl);
          h->maximized = true;
        }
        break;
      case SW_RESTORE:
        SDL_ShowWindow(h->sdl);
        SDL_RestoreWindow(h->sdl);
        h->visible = true;
        h->minimized = h->maximized = false;
        break;
      default:
        SDL_ShowWindow(h->sdl);
        h->visible = true;
        break;
    }
    if (h->visible)
      h->style |= WS_VISIBLE;
    else
      h->style &= ~WS_VISIBLE;
    if (h->visible && !wasVisible) SettlePlacement(h);
  }
  // Without a display no focus event ever comes: a shown window is the active one, or the game
  // would never tick.
  if (cmd != SW_HIDE && IsDisplayless() && !h->parent) SetAppActive(true);
  return wasVisible ? 1 : 0;
}

BOOL SetWindowTextA(HWND h, const char* text) {
  Lock g(Reg().lock);
  if (!Live(h)) return 0;
  h->title = text ? text : "";
  SDL_SetWindowTitle(h->sdl, Cp932ToUtf8(h->title).c_str());
  return 1;
}

std::string GetWindowTextA(HWND h) {
  Lock g(Reg().lock);
  return Live(h) ? h->title : std::string();
}

HWND FindWindowA(const char* className, const char* title) {
  Lock g(Reg().lock);
  for (WindowHandle* h : Reg().order) {
    if (className && h->className != className) continue;
    if (title && h->title != title) continue;
    return h;
  }
  return nullptr;
}

DWORD GetWindowThreadId(HWND h) {
  Lock g(Reg().lock);
  return Live(h) ? h->thread : 0;
}

BOOL GetWindowRect(HWND h, RECT* rc) {
  Lock g(Reg().lock);
  if (!Live(h) || !rc) return 0;
  int l, t, r, b;
  FrameOf(h->style, l, t, r, b);
  // The position is the frame's as the desktop shows it; the size follows the program's measures,
  // so that a size given back to SetWindowPos keeps the client size.
  int offsetX, offsetY;
  ClientOffset(h, offsetX, offsetY);
  const int x = h->clientX - offsetX, y = h->clientY - offsetY;
  *rc = RECT{x, y, x + l + h->clientW + r, y + t + h->clientH + b};
  return 1;
}

BOOL GetClientRect(HWND h, RECT* rc) {
  Lock g(Reg().lock);
  if (!Live(h) || !rc) return 0;
  *rc = RECT{0, 0, h->clientW, h->clientH};
  return 1;
}

BOOL ClientToScreen(HWND h, POINT* p) {
  Lock g(Reg().lock);
  if (!Live(h) || !p) return 0;
  p->x += h->clientX;
  p->y += h->clientY;
  return 1;
}

BOOL PictureToScreen(HWND h, POINT* p) {
  Lock g(Reg().lock);
  if (!Live(h) || !p) return 0;
  if (!h->fullScreen) {
    p->x += h->clientX;
    p->y += h->clientY;
    return 1;
  }
  // The client area stays the game's picture; full screen shows it scaled on the whole desktop.
  const RECT desk = GetDesktopRect();
  const SDL_Rect dst = FitPicture(desk.right - desk.left, desk.bottom - desk.top, h->clientW, h->clientH);
  p->x = desk.left + dst.x + static_cast<int>(static_cast<long>(p->x) * dst.w / h->clientW);
  p->y = desk.top + dst.y + static_cast<int>(static_cast<long>(p->y) * dst.h / h->clientH);
  return 1;
}

BOOL ScreenToClient(HWND h, POINT* p) {
  Lock g(Reg().lock);
  if (!Live(h) || !p) return 0;
  p->x -= h->clientX;
  p->y -= h->clientY;
  return 1;
}

BOOL SetWindowPos(HWND h, int x, int y, int width, int height) {
  int cx, cy, cw, ch;
  {
    Lock g(Reg().lock);
    if (!Live(h)) return 0;
    int l, t, r, b;
    FrameOf(h->style, l, t, r, b);
    cw = width - l - r;
    ch = height - t - b;
    if (cw < 1) cw = 1;
    if (ch < 1) ch = 1;
    int offsetX, offsetY;
    if (!ManagerFrame(h, offsetX, offsetY)) {
      // Not framed yet: the frame goes where asked once the window manager tells its size.
      h->placePending = true;
      h->wantX = x;
      h->wantY = y;
      offsetX = l;
      offsetY = t;
    }
    cx = x + offsetX;
    cy = y + offsetY;
    bool moved = cx != h->clientX || cy != h->clientY;
    bool sized = cw != h->clientW || ch != h->clientH;
    h->clientX = cx;
    h->clientY = cy;
    h->clientW = cw;
    h->clientH = ch;
    if (h->ops) {
      h->ops->Move(x, y);
      h->ops->Resize(cw, ch);
    } else if (h->sdl && !h->fullScreen) {
      SDL_SetWindowPosition(h->sdl, cx, cy);
      SDL_SetWindowSize(h->sdl, cw, ch);
    }
    if (!moved && !sized) return 1;
    if (!moved) cx = -1;
    if (!sized) cw = -1;
  }
  // Windows sends these from SetWindowPos; SDL's own events may repeat them, which is harmless.
  if (cx != -1) Post(h, WM_MOVE, 0, MAKELPARAM(cx, cy));
  if (cw != -1) Post(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cw, ch));
  return 1;
}

void AdjustWindowRect(RECT* rc, DWORD style) {
  if (!rc) return;
  int l, t, r, b;
  FrameOf(style, l, t, r, b);
  rc->left -= l;
  rc->top -= t;
  rc->right += r;
  rc->bottom += b;
}

DWORD GetWindowStyle(HWND h) {
  Lock g(Reg().lock);
  return Live(h) ? h->style : 0;
}

void SetWindowStyle(HWND h, DWORD style) {
  Lock g(Reg().lock);
  if (!Live(h)) return;
  const bool thick = (style & WS_THICKFRAME) != 0;
  // A thick frame is one the user can drag to resize (and maximise).
  if (h->sdl && thick != ((h->style & WS_THICKFRAME) != 0))
    SDL_SetWindowResizable(h->sdl, thick ? SDL_TRUE : SDL_FALSE);
  h->style = style;
}

BOOL IsIconic(HWND h) {
  Lock g(Reg().lock);
  return Live(h) && h->minimized ? 1 : 0;
}

BOOL IsZoomed(HWND h) {
  Lock g(Reg().lock);
  return Live(h) && h->maximized ? 1 : 0;
}

void SetWindowFullScreen(HWND h, bool fullScreen) {
  Lock g(Reg().lock);
  if (!Live(h) || !h->sdl || h->goneOutside) return;
  h->fullScreen = fullScreen;
  h->frameInSurface = false;
  SDL_SetWindowFullscreen(h->sdl, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool IsWindowFullScreen(HWND h) {
  Lock g(Reg().lock);
  return Live(h) && h->fullScreen;
}

HWND CreateForeignWindow(WNDPROC proc, DWORD style, int x, int y, int width, int height, HWND parent,
                         ForeignWindowOps* ops) {
  if (!proc) return nullptr;
  auto* h = NewWindowHandle("#32770", proc, style, x, y, width, height, parent);
  h->ops = ops;
  AdoptWindow(h);
  return h;
}

HWND GetMainTopLevelWindow() { return MainTopLevel(); }

void FocusWindow(HWND h) {
  Lock g(Reg().lock);
  if (!Live(h) || !h->sdl || h->goneOutside || !h->visible) return;
  SDL_RaiseWindow(h->sdl);
  SDL_SetWindowInputFocus(h->sdl);
}

void RefreshWindowsDuringModal() { PumpWindowEvents(); }

void BeginOwnModal() {
  Lock g(Reg().lock);
  ++Reg().ownModal;
}

void EndOwnModal() {
  // Focus changes already reported are still taken as the modal window's.
  PumpWindowEvents();
  Lock g(Reg().lock);
  if (Reg().ownModal > 0) --Reg().ownModal;
}

BOOL SetPropA(HWND h, const char* name, void* value) {
  Lock g(Reg().lock);
  if (!Live(h) || !name) return 0;
  h->props[name] = value;
  return 1;
}

void* GetPropA(HWND h, const char* name) {
  Lock g(Reg().lock);
  if (!Live(h) || !name) return nullptr;
  auto it = h->props.find(name);
  return it == h->props.end() ? nullptr : it->second;
}

void* RemovePropA(HWND h, const char* name) {
  Lock g(Reg().lock);
  if (!Live(h) || !name) return nullptr;
  auto it = h->props.find(name);
  if (it == h->props.end()) return nullptr;
  void* v = it->second;
  h->props.erase(it);
  return v;
}

HWND GetActiveWindow() {
  Lock g(Reg().lock);
  return Live(Reg().active) ? Reg().active : nullptr;
}

void SetActiveWindow(HWND h) {
  Lock g(Reg().lock);
  Reg().active = h;
}

BOOL GetCursorPos(POINT* p) {
  if (!p || !SDL_WasInit(SDL_INIT_VIDEO)) return 0;
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  p->x = x;
  p->y = y;
  return 1;
}

namespace {
POINT lastCursorSet{-1, -1};
}  // namespace

BOOL SetCursorPos(int x, int y) {
  {
    Lock g(Reg().lock);
    lastCursorSet = POINT{x, y};
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO) || IsDisplayless()) return 1;
  return SDL_WarpMouseGlobal(x, y) == 0 ? 1 : 0;
}

POINT LastCursorPosSet() {
  Lock g(Reg().lock);
  return lastCursorSet;
}

bool PointerShown() { return !SDL_WasInit(SDL_INIT_VIDEO) || SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

bool IsMouseButtonDown(UINT vk) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  Uint32 buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
  if (vk == VK_LBUTTON) return (buttons & SDL_BUTTON_LMASK) != 0;
  if (vk == VK_RBUTTON) return (buttons & SDL_BUTTON_RMASK) != 0;
  return false;
}

LRESULT DefWindowProcA(HWND h, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_CLOSE) DestroyWindow(h);
  return 0;
}

BOOL TranslateMessage(const MSG*) { return 0; }

LRESULT DispatchMessageA(const MSG* m) {
  if (!m) return 0;
  DispatchLevel level;
  if (detail::DispatchSentRequest(*m)) return 0;
  if (m->message == detail::kFrameReadyMessage) {
    ShowNewFrames();
    return 0;
  }
  WNDPROC proc = nullptr;
  DWORD thread = 0;
  if (!m->hwnd || !detail::WindowTarget(m->hwnd, &proc, &thread)) return 0;
  return proc(m->hwnd, m->message, m->wParam, m->lParam);
}

namespace {

// The SDL event that wakes the window thread's wait when a message arrives in its queue.
std::atomic<bool> wakePending{false};

Uint32 WakeEventType() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

void WakeWindowThread() {
  if (wakePending.exchange(true)) return;
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = WakeEventType();
  if (SDL_PushEvent(&e) != 1) wakePending = false;
}

// Real video drivers block in SDL's wait until an event comes; the display-less ones would only
// poll, so there the thread waits on its queue in slices instead.
bool SdlWaitBlocks() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

void HandleSdlEvent(const SDL_Event& e);

}  // namespace

void PumpWindowEvents() {
  // The terminal's hang-up closes the main window as SIGINT and SIGTERM (SDL_QUIT) do; one that
  // comes before the main window exists waits for it.
  if (HWND main = MainTopLevel())
    if (TakeHangup()) Post(main, WM_CLOSE, 0, 0);
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleSdlEvent(e);
  ShowNewFrames();
  ApplyCursorVisibility();
}

namespace {

void HandleSdlEvent(const SDL_Event& e) {
  {
    // The input layer keeps the key, mouse and joystick state from the same events.
    OnSdlInputEvent(e);
    switch (e.type) {
      case SDL_QUIT:
        if (HWND main = MainTopLevel()) Post(main, WM_CLOSE, 0, 0);
        break;
      case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
      case SDL_SYSWMEVENT: {
        // Destroyed from outside (another program, the session): the close goes the usual way.
        HWND gone = nullptr;
        {
          Lock g(Reg().lock);
          for (WindowHandle* h : Reg().order)
            if (h->sdl && !h->goneOutside && X11IsDestroyOf(e, h->sdl)) {
              h->goneOutside = true;
              h->surface = nullptr;
              gone = h;
            }
        }
        if (gone) Post(gone, WM_CLOSE, 0, 0);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        HWND h = FromSdlId(e.key.windowID);
        UINT vk = VirtualKey(e.key.keysym);
        if (!h || !vk) break;
        LPARAM data = 1 | (static_cast<LPARAM>(e.key.keysym.scancode & 0xFF) << 16);
        if (e.type == SDL_KEYUP)
          data |= static_cast<LPARAM>(0xC0000000u);
        else if (e.key.repeat)
          data |= static_cast<LPARAM>(0x40000000u);
        // The thread's keyboard hooks see every key first, as on Windows.
        RunKeyboardHooks(HC_ACTION, vk, data);
        Post(h, e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, vk, data);
        break;
      }
      default: break;
    }
  }
}

}  // namespace

namespace {

constexpr DWORD kNoLimit = 0xFFFFFFFF;

std::atomic<DWORD> eventSliceMs{kEventSliceMs};

// One wait for both the thread's queue and SDL's events, on a real display: each SDL event is
// handled as it comes, so a key or a pad reaches the key state at once and the game's next poll
// sees it, whenever in the frame it came; a post to the queue pushes a wake-up event that ends the
// wait. True when a message arrived, false when the limit passed first.
bool WaitQueueAndSdl(DWORD limitMs) {
  SetQueueWakeHook(GetCurrentThreadId(), WakeWindowThread);
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    wakePending = false;
    if (WaitMessageTimeout(0)) return true;
    int wait = 100;
    if (limitMs != kNoLimit) {
      const Uint32 spent = SDL_GetTicks() - start;
      if (spent >= limitMs) return false;
      wait = static_cast<int>(limitMs - spent);
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, wait) && e.type != WakeEventType()) HandleSdlEvent(e);
    PumpWindowEvents();
  }
}

bool CanWaitInSdl() { return SDL_WasInit(SDL_INIT_VIDEO) && SdlWaitBlocks(); }

}  // namespace

DWORD EventSliceMs() { return eventSliceMs.load(); }

void SetEventSliceMsForTests(DWORD ms) { eventSliceMs = ms; }

// The main loop pumps SDL right before it looks at its queue, so the waits below begin with the
// wait: a wake-up of the main thread costs more than anything it does between frames.
void WaitWindowMessage() {
  if (CanWaitInSdl()) {
    WaitQueueAndSdl(kNoLimit);
    return;
  }
  // A queue wait cannot be woken by SDL, so it is cut into slices that look at SDL between them.
  while (!WaitMessageTimeout(EventSliceMs())) PumpWindowEvents();
}

void IdleWindowWait() {
  if (CanWaitInSdl())
    WaitQueueAndSdl(EventSliceMs());
  else
    WaitMessageTimeout(EventSliceMs());
}

void SubmitWindowFrame(HWND h, const std::uint32_t* pixels, int width, int height, int pitch) {
  if (!pixels || width <= 0 || height <= 0) return;
  Lock g(Reg().lock);
  if (!Live(h)) return;
  h->frame.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&h->frame[static_cast<std::size_t>(y) * width], pixels + static_cast<std::size_t>(y) * pitch,
                static_cast<std::size_t>(width) * 4);
  h->frameW = width;
  h->frameH = height;
  // A frame the size of the window's surface, in its format, goes straight in: the bytes the
  // main thread's one-to-one blit would have copied. The surface stays put while the lock is held.
  SDL_Surface* s = h->surface;
  h->frameInSurface =
      s && s->w == width && s->h == height && s->format && s->format->format == SDL_PIXELFORMAT_XRGB8888 && s->pixels;
  if (h->frameInSurface)
    for (int y = 0; y < height; ++y)
      std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                  pixels + static_cast<std::size_t>(y) * pitch, static_cast<std::size_t>(width) * 4);
  bool wake = !h->frameNew;
  h->frameNew = true;
  // The window's thread may be waiting for messages: a frame is one.
  if (wake) PostQueueMessage(h->thread, h, detail::kFrameReadyMessage, 0, 0);
}

int ShownFrameCount() {
  Lock g(Reg().lock);
  return Reg().shownFrames;
}

namespace detail {
unsigned long NativeWindowId(HWND h) {
  Lock g(Reg().lock);
  if (!Live(h) || !h->sdl || h->goneOutside) return 0;
  return X11WindowOf(h->sdl);
}

bool WindowTarget(HWND h, WNDPROC* proc, DWORD* thread) {
  Lock g(Reg().lock);
  if (!Live(h)) return false;
  *proc = h->proc;
  *thread = h->thread;
  return true;
}
}  // namespace detail

}  // namespace plat
