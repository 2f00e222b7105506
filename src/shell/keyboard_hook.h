// The keyboard hook of the dialogs: while a dialog of the program is the active window, its keys
// are also posted to the dialog window itself, a few navigation and function keys as WM_HOOK_KEY;
// keys that the input method is composing with are left to it. The hook never swallows a key.
#pragma once
#include "platform/keyboard_hook.h"
#include "platform/window.h"

constexpr plat::UINT WM_HOOK_KEY = plat::WM_USER + 1000;

class cHook {
 public:
  virtual ~cHook() = default;
  // Registers the window (window property "cHook") and installs the hook the first time; nonzero
  // on success.
  int KeyboardHook(plat::HWND window);

  plat::HWND m_hWnd = nullptr;
};

// Removes the hook (application shutdown).
void UnhookKeyboard();

// 1 between a Ctrl key-down and its key-up; dialogs pass it to their controls.
extern int bHookCtrl;

plat::LRESULT KeyboardHookProc(int code, plat::WPARAM wParam, plat::LPARAM lParam);
