// The program's entry (called by main with the rebuilt command line) and the pieces of it that
// tests drive on their own.
#pragma once
#include <string>

#include "platform/win_types.h"

int GameMain(const std::string& commandLine);

// The entry with another initialisation in place of AppInit (tests: a failing start).
using AppInitFn = bool (*)(const std::string& commandLine, int showCommand);
int RunGame(const std::string& commandLine, AppInitFn appInit);

// Registers the window class "Quorvane4" and creates the hidden, centred 640 x 480 main window;
// null when either fails (the class is then not left registered).
plat::HWND CreateMainWindow();
void ReleaseMainWindowClass();
