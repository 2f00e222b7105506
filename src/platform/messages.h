// Posting messages to windows. The window layer installs the handler that delivers them; until it
// does (and in unit tests), posts are only counted, so the "close the program" path is observable.
#pragma once
#include <functional>

#include "platform/win_types.h"

namespace plat {

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

using PostHandler = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;
void SetWindowPostHandler(PostHandler handler);

// Every WM_CLOSE posted to any window is counted, whether a handler took it or not.
int ClosePostCount();
void ResetClosePostCount();

}  // namespace plat
