// Windows of the program over SDL2: one SDL window per top-level window, created, pumped and
// destroyed on the main thread only. SDL's events become the window messages the window
// procedures handle (activation from focus, close, keys, move and size, expose). A window's
// messages go into the message queue of the thread that created it (platform/thread_queue.h).
//
// Geometry follows the Windows model: positions and sizes given to CreateWindowExA and SetWindowPos
// are of the whole window (frame included, by the fixed measures of platform/window_metrics.h);
// the SDL window always gets the client part.
#pragma once
#include <cstdint>
#include <string>

#include "platform/thread_queue.h"
#include "platform/virtual_keys.h"
#include "platform/win_types.h"
#include "platform/window_metrics.h"

namespace plat {

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_PALETTECHANGED = 0x0311;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;


inline WORD LOWORD(LPARAM v) { return static_cast<WORD>(static_cast<std::uintptr_t>(v) & 0xFFFF); }
inline WORD HIWORD(LPARAM v) { return static_cast<WORD>((static_cast<std::uintptr_t>(v) >> 16) & 0xFFFF); }
inline LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(lo) & 0xFFFF) |
                             ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16));
}

struct MINMAXINFO {
  POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

// Window classes: a name and its procedure. Registering a name twice fails, as on Windows.
BOOL RegisterClassA(const char* className, WNDPROC proc, UINT classStyle);
BOOL UnregisterClassA(const char* className);

// Creates a hidden window (unless WS_VISIBLE) and sends it WM_CREATE. Null when the class is
// unknown, SDL cannot make the window, or WM_CREATE answers -1. Main thread only.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int width,
                     int height, HWND parent);
// Sends WM_DESTROY, then the window is gone: its handle is no longer valid.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int showCommand);
BOOL SetWindowTextA(HWND hwnd, const char* text);  // CP932
std::string GetWindowTextA(HWND hwnd);
HWND FindWindowA(const char* className, const char* title);  // title null: any
DWORD GetWindowThreadId(HWND hwnd);

BOOL GetWindowRect(HWND hwnd, RECT* rect);  // whole window, screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect);  // (0, 0, width, height)
BOOL ClientToScreen(HWND hwnd, POINT* point);
// A point of the game's picture (the client area) on the screen; for a full-screen window, where
// the scaled picture shows it on the desktop.
BOOL PictureToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// Moves and sizes the whole window (frame included).
BOOL SetWindowPos(HWND hwnd, int x, int y, int width, int height);
DWORD GetWindowStyle(HWND hwnd);
// Grows a client rectangle by the frame of a window of that style.
void AdjustWindowRect(RECT* rect, DWORD style);
void SetWindowStyle(HWND hwnd, DWORD style);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
// Full screen as a borderless desktop-sized window showing the picture scaled with its aspect
// kept; the display mode itself never changes.
void SetWindowFullScreen(HWND hwnd, bool fullScreen);
bool IsWindowFullScreen(HWND hwnd);

// A window whose pixels another toolkit draws (the dialogs): the registry keeps its handle, style,
// geometry, properties and message queue as for any window; moves, sizes and showing go to these.
class ForeignWindowOps {
 public:
  virtual ~ForeignWindowOps() = default;
  // The whole window's top-left corner, and the client size.
  virtual void Move(int windowX, int windowY) = 0;
  virtual void Resize(int clientW, int clientH) = 0;
};
// Made hidden on the calling thread, with no class: messages go straight to `proc`. The rectangle
// is of the whole window, as for CreateWindowExA.
HWND CreateForeignWindow(WNDPROC proc, DWORD style, int x, int y, int width, int height, HWND parent,
                         ForeignWindowOps* ops);

// The first top-level window made (the main window); null before it exists.
HWND GetMainTopLevelWindow();
// Gives the keyboard focus back to a window and raises it (after a dialog).
void FocusWindow(HWND hwnd);
// Main thread, while a dialog of another toolkit runs: the windows show their last frame again
// where they were uncovered; their events wait in the queue.
void RefreshWindowsDuringModal();
// Around a box, dialog or chooser of the program: the focus it takes is still the program's, so
// the program stays the active application (WM_ACTIVATEAPP tells only of switches to and from
// other programs). A program that went inactive for such a window would, on coming back, restore
// its drawing device while the game thread, just released from its request, draws.
void BeginOwnModal();
void EndOwnModal();
// Runs fn on the thread that serves the window and waits for it (at once from that thread). False
// when it could not run (no such window, or the program is closing).
bool RunOnWindowThread(HWND hwnd, void (*fn)(void*), void* arg);

// Window properties (named values on a window), as the dialog and hook records use them.
BOOL SetPropA(HWND hwnd, const char* name, void* value);
void* GetPropA(HWND hwnd, const char* name);
void* RemovePropA(HWND hwnd, const char* name);

// The window that has the keyboard: the dialog layer sets it while a dialog runs.
HWND GetActiveWindow();
void SetActiveWindow(HWND hwnd);

BOOL GetCursorPos(POINT* point);
// Moves the mouse pointer (screen coordinates). The last position asked for is kept for tests.
BOOL SetCursorPos(int x, int y);
POINT LastCursorPosSet();
// Whether SDL shows the mouse pointer over the game window now (the display count of
// platform/cursor.h decides it).
bool PointerShown();
bool IsMouseButtonDown(UINT virtualKey);  // VK_LBUTTON / VK_RBUTTON

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);

// Synchronous request to a window. From the window's own thread the procedure runs at once; from
// another thread the request waits in the window thread's queue and the sender blocks until the
// procedure has handled it. Once the program is closing (BeginClosing), pending and new requests
// from other threads are answered 0 at once and LastSendFailed() tells the sender.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool LastSendFailed();
void BeginClosing();
bool IsClosing();
void ResetClosingForTests();

// Main thread: turns SDL's pending events into window messages. The main loop calls it before it
// looks at its queue.
void PumpWindowEvents();
// Main thread: WaitMessage that also wakes for SDL events (keys, focus, close).
void WaitWindowMessage();
// Main thread, nothing to do while the game runs: waits until a message or a frame arrives, or one
// slice passes, whichever is first. On a real display SDL's events wake it as well and are handled
// at once: a key pressed while the game waits for its frame is in the key state for its next poll,
// as on Windows, where the state is current at every poll. Display-less, SDL cannot wake a queue
// wait, and its (scripted) events are read when the wait ends.
void IdleWindowWait();
// Longer than a frame at 60 frames per second: while the game runs, every frame wakes the main
// thread and the slice never runs out.
constexpr DWORD kEventSliceMs = 20;
// The slice the waits above use, kEventSliceMs unless a test has made it longer: with a slice of
// seconds, only a wake ends the main thread's wait soon after a post.
DWORD EventSliceMs();
void SetEventSliceMsForTests(DWORD ms);

// Any thread: hands a finished 32-bit frame (0x00RRGGBB per pixel, `pitch` pixels per row) to the
// window; the main thread shows it scaled to the client area on its next turn and again on expose.
void SubmitWindowFrame(HWND hwnd, const std::uint32_t* pixels, int width, int height, int pitch);
// Frames shown so far (tests).
int ShownFrameCount();

// True when SDL runs without a display (dummy or offscreen driver).
bool IsDisplayless();

// Opens the display the windows show on (what creating the first window does anyway). False when
// none can be opened: a driver that shows nothing (SDL's dummy or offscreen) counts only when
// SDL_VIDEODRIVER asks for it, since SDL falls back to one when it reaches no display.
bool OpenDisplay();

}  // namespace plat
