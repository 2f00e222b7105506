/*
 * Defines the shell's process-wide flags with their values before start-up.
 */
#include "shell/globals.h"

std::atomic<HWND> hWndMain{nullptr};
std::atomic<bool> bActive{false};
std::atomic<bool> bRunning{false};
bool bTestPlay = false;
bool bWindowMode = true;
std::atomic<bool> bClosedAfterError{false};
