// The program's entry (called by main with the rebuilt command line) and the pieces of it that
// tests drive on their own.
#pragma once
#include <string>

#include "platform/threads.h"
#include "platform/win_types.h"

int GameMain(const std::string& commandLine);

// The body of the game thread thGame: one frame of the frame driver per turn while the application
// is active, 1 ms of sleep while it is not; a failed frame closes the main window.
unsigned GameLoop(void* arg);

// The entry with another initialisation in place of AppInit (tests: a failing start), and another
// body for the game thread in place of GameLoop when one is given (tests: a thread that will not end).
using AppInitFn = bool (*)(const std::string& commandLine, int showCommand);
int RunGame(const std::string& commandLine, AppInitFn appInit, plat::ThreadProc gameLoop = nullptr);

// The exit code of a start that failed, and of an end that a failure asked for (its box shown).
constexpr int kExitAfterError = 1;
// The exit code of a process ended because a thread would not end at shutdown.
constexpr int kExitThreadRunning = 3;

// Registers the window class "Quorvane4" and creates the hidden, centred 640 x 480 main window;
// null when either fails (the class is then not left registered).
plat::HWND CreateMainWindow();
void ReleaseMainWindowClass();
