// Posting messages to windows. The window layer installs the handler that delivers them; until it
// does (and in unit tests), posts are only counted, so the "close the program" path is observable.
#pragma once
#include <functional>
#include <vector>

#include "platform/win_types.h"

namespace plat {

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

using PostHandler = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;
void SetWindowPostHandler(PostHandler handler);

// Every WM_CLOSE posted to any window is counted, whether a handler took it or not.
int ClosePostCount();
void ResetClosePostCount();

// Holds back the closes that one piece of work asks for, so that its caller can decide on them once
// the work is over: while a hold lives, a WM_CLOSE posted through PostMessageA is kept aside instead
// of delivered, from whichever thread (a file reader's own thread among them). The one exception
// is a close that the holding thread posts while it dispatches a message in a loop nested in the
// work (the Escape key handled meanwhile): that one is a person's, and goes on at once. The holder
// lets the held closes go (Release) or drops them (Drop); a hold that ends with neither lets them
// go. Holds nest: what an inner hold lets go, the outer one holds.
class CloseHold {
 public:
  CloseHold();
  ~CloseHold();
  CloseHold(const CloseHold&) = delete;
  CloseHold& operator=(const CloseHold&) = delete;
  // Posts the held closes, in the order they were asked for, and holds no more.
  void Release();
  // Forgets the held closes and holds no more.
  void Drop();

 private:
  friend BOOL PostMessageA(HWND, UINT, WPARAM, LPARAM);
  struct HeldClose {
    HWND hwnd;
    WPARAM wParam;
    LPARAM lParam;
  };
  void End(bool post);
  CloseHold* outer_ = nullptr;
  DWORD thread_ = 0;
  int level_ = 0;
  std::vector<HeldClose> held_;
  bool ended_ = false;
};

// Entered around the dispatch of each message to a window procedure (for CloseHold's exception).
class DispatchLevel {
 public:
  DispatchLevel();
  ~DispatchLevel();
  DispatchLevel(const DispatchLevel&) = delete;
  DispatchLevel& operator=(const DispatchLevel&) = delete;
};

}  // namespace plat
