// Thread keyboard hooks and the input method's composition state, as the dialogs' key handling
// expects them of Windows. The main window's SDL pump and the dialog layer run every key through
// RunKeyboardHooks on the main thread before the key is delivered; the dialog layer's input method
// reports whether a composition is open.
#pragma once
#include <string>

#include "platform/win_types.h"

namespace plat {

using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);
struct HookRecord;
using HHOOK = HookRecord*;
struct InputContext;
using HIMC = InputContext*;

constexpr int WH_KEYBOARD = 2;
constexpr int HC_ACTION = 0;
constexpr int HC_NOREMOVE = 3;
constexpr DWORD GCS_COMPSTR = 0x0008;

// Installs a keyboard hook for the calling thread (module and thread as on Windows; only the
// current thread is supported). Null when proc is null.
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, void* module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Tests: while set, installing a hook fails as it can on Windows.
void FailHookInstallsForTests(bool fail);
// Passes the key on to the next hook (the one installed before this one); 0 at the end.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Runs the calling thread's newest hook for one key (wParam virtual key, lParam key data).
LRESULT RunKeyboardHooks(int code, WPARAM wParam, LPARAM lParam);

// The window's input context (null for no window) and its open composition, in CP932 bytes.
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
// Only GCS_COMPSTR with a null buffer (the length) is asked for.
LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD bufferLength);
// The dialog layer's input method (and tests) set the composition of a window.
void SetComposition(HWND hwnd, const std::string& composition);

}  // namespace plat
