/*
 * Passes the key events of the thread that installed the hook on to the active window, if that
 * window is registered. KeyboardHook stores the object's address as a window property, and the
 * hook procedure looks it up at each event, so one hook serves several windows. The cHook object
 * must therefore live as long as its window can be active. The hook procedure's paths all end in
 * CallNextHookEx.
 */
#include "shell/keyboard_hook.h"

#include <cstdint>

#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "shell/log.h"

int bHookCtrl = 0;

namespace {

plat::HHOOK hHook = nullptr;

constexpr plat::WPARAM kEnter = 0x0D, kTab = 0x09, kCtrl = 0x11;

// Space, the arrows, Delete and F1..F8 become the dialog's own key message.
bool IsAcceptedKey(plat::WPARAM vk) {
  return vk == 0x20 || (vk >= 0x25 && vk <= 0x28) || vk == 0x2E || (vk >= 0x70 && vk <= 0x77);
}

// -1: no input context; otherwise whether a composition is open.
int CompositionOpen(plat::HWND hwnd) {
  plat::HIMC imc = plat::ImmGetContext(hwnd);
  if (!imc) {
    DebugBoxPrintf("Err ImmGetContext");
    return -1;
  }
  // With a null buffer the call returns the composition text's size in bytes; zero or a negative
  // error code counts as not open.
  int open = plat::ImmGetCompositionStringA(imc, plat::GCS_COMPSTR, nullptr, 0) > 0 ? 1 : 0;
  plat::ImmReleaseContext(hwnd, imc);
  return open;
}

}  // namespace

int cHook::KeyboardHook(plat::HWND window) {
  m_hWnd = window;
  plat::SetPropA(window, "cHook", this);
  // The hook is tied to the calling thread, so later windows that share it must belong to that
  // same thread.
  if (!hHook) hHook = plat::SetWindowsHookExA(plat::WH_KEYBOARD, KeyboardHookProc, nullptr, plat::GetCurrentThreadId());
  return hHook ? 1 : 0;
}

void UnhookKeyboard() {
  if (hHook) plat::UnhookWindowsHookEx(hHook);
  hHook = nullptr;
}

plat::LRESULT KeyboardHookProc(int code, plat::WPARAM wParam, plat::LPARAM lParam) {
  // HC_NOREMOVE means the message was only peeked at and stays in the queue; handling it here
  // could post the same key twice.
  if (code < 0 || code == plat::HC_NOREMOVE) return plat::CallNextHookEx(hHook, code, wParam, lParam);
  plat::HWND active = plat::GetActiveWindow();
  auto* rec = static_cast<cHook*>(plat::GetPropA(active, "cHook"));
  // The handle is compared too, because an object registered again for another window still hangs
  // on the first one's property.
  if (!rec || rec->m_hWnd != active) return plat::CallNextHookEx(hHook, code, wParam, lParam);

  // Bit 31 of lParam is set for a release. Releases are handled before the key filters below, so
  // the key-up of Tab is posted although its key-down is not.
  if (static_cast<std::uint32_t>(lParam) & 0x80000000u) {
    if (wParam == kCtrl) bHookCtrl = 0;
    plat::PostMessageA(active, plat::WM_KEYUP, wParam, lParam);
    return plat::CallNextHookEx(hHook, code, wParam, lParam);
  }
  if (wParam == kTab) return plat::CallNextHookEx(hHook, code, wParam, lParam);
  int composing = CompositionOpen(active);
  if (wParam == kEnter) {
    // The input method commits its text with Enter; the dialog must not see it.
    if (composing == 1) return plat::CallNextHookEx(hHook, code, wParam, lParam);
  } else if (composing == 0 && IsAcceptedKey(wParam)) {
    plat::PostMessageA(active, WM_HOOK_KEY, wParam, lParam);
    return plat::CallNextHookEx(hHook, code, wParam, lParam);
  } else if (wParam == kCtrl) {
    // Ctrl does not return here: its key-down is posted below like other keys.
    bHookCtrl = 1;
  }
  plat::PostMessageA(active, plat::WM_KEYDOWN, wParam, lParam);
  return plat::CallNextHookEx(hHook, code, wParam, lParam);
}
