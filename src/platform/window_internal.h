// Shared between the window files of the platform layer; nothing outside platform/ includes it.
#pragma once
#include "platform/thread_queue.h"
#include "platform/window.h"

namespace plat::detail {

// The queue message that carries a request sent from another thread (wParam: request number).
constexpr UINT kSentRequestMessage = 0xC7F0;
// Wakes the window's thread when a new frame is waiting to be shown.
constexpr UINT kFrameReadyMessage = 0xC7F1;

// Runs a sent request taken from the queue; false when the message is not one.
bool DispatchSentRequest(const MSG& msg);
// The procedure and owner thread of a live window (false when the handle is not a live window).
bool WindowTarget(HWND hwnd, WNDPROC* proc, DWORD* thread);
// The X window of a window the program drew itself; 0 for none (no X11, or another kind).
unsigned long NativeWindowId(HWND hwnd);

}  // namespace plat::detail
