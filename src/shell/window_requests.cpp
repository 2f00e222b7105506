/*
 * Carries requests to the main window as messages; dialog requests also wait on shared flags for
 * their answer, so only one may be pending at a time.
 */
#include "shell/window_requests.h"

#include "platform/clock.h"
#include "platform/editor_link.h"
#include "shell/globals.h"

std::atomic<int> bRequestDone{0};
std::atomic<int> bRequestResult{0};
std::atomic<int> bNameDialogDone{0};

namespace {

MainWindowServices services;

}  // namespace

void SetMainWindowServices(const MainWindowServices& s) { services = s; }
MainWindowServices& GetMainWindowServices() { return services; }

int SendDialogRequest(UINT msg, WPARAM wParam) {
  std::atomic<int>& done = msg == WM_GAME_NAMEDLG ? bNameDialogDone : bRequestDone;
  // Cleared before sending, because the flag may already be set by the time the send returns.
  done = 0;
  bRequestResult = 0;
  plat::SendMessageA(hWndMain, msg, wParam, 0);
  // A request that could not be delivered (closing, no window) is a failed one.
  if (plat::LastSendFailed()) return 0;
  while (!done && !plat::IsClosing()) plat::Sleep(1);
  // The loop also ends on closing, so the flag is tested again before the result is used.
  return done && msg != WM_GAME_NAMEDLG ? bRequestResult.load() : 0;
}

void PlaySe(int slot) { plat::SendMessageA(hWndMain, WM_GAME_PLAYSE, static_cast<WPARAM>(slot), 0); }

void PlaySeEx(std::int16_t number) {
  // Number 0 means no sound; 1 plays slot 17.
  if (number != 0) PlaySe(number + 16);
}

void NotifyEditorStart() { plat::SendEditorNotice(CD_TESTPLAY_START, 1); }

void NotifyEditorEnd(int result) { plat::SendEditorNotice(CD_TESTPLAY_END, result); }
