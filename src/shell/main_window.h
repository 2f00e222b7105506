// The main window: its message handler on the main thread, which serves the requests of
// shell/window_requests.h, and the window placement file. It stands on the subsystems whose work it
// does (the placement record, the music of the data, the drawing layer's window rectangle), so it
// is built with the program's frame, above them all.
#pragma once
#include "shell/window_base.h"
#include "shell/window_requests.h"

constexpr const char* kMainWindowClass = "Quorvane4";

class cMainWnd : public cWindow {
 public:
  LRESULT HandleMessage(plat::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int WndProc(plat::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Attach(int resourceId, plat::HWND parent);

  int m_bStarted = 0;
};

extern cMainWnd MainWnd;
plat::LRESULT MainWndProc(plat::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
