// Process-wide flags of the shell.
#pragma once
#include <atomic>

#include "platform/win_types.h"

using plat::HWND;

// The main window: target of every request and of WM_CLOSE. The workers read it while the main
// thread clears it as the window goes.
extern std::atomic<HWND> hWndMain;
extern std::atomic<bool> bActive;   // the application is active
extern std::atomic<bool> bRunning;  // the game thread has been started
extern bool bTestPlay;              // started by the editor for a test play
extern bool bWindowMode;            // running in a window (not full screen)

// WM_CLOSE's wParam when a failure asks for the close (PostErrorClose), and whether such a close
// reached the main window: the program then ends with a failing status.
constexpr plat::WPARAM kCloseAfterError = 1;
extern std::atomic<bool> bClosedAfterError;
