#include "shell/globals.h"

HWND hWndMain = nullptr;
std::atomic<bool> bActive{false};
std::atomic<bool> bRunning{false};
bool bTestPlay = false;
bool bWindowMode = true;
