// Application initialisation and shutdown, run on the main thread before the game thread starts
// and after the message loop has ended.
#pragma once
#include <string>

#include "shell/screen_mode.h"

// True: the game thread may start. False: the program must end (what had to be said was shown).
bool AppInit(const std::string& commandLine, int showCommand);
// Releases what AppInit made; safe after a failed AppInit.
void AppExit();

// The face of the game fonts for the project's font number; a number outside the font-name table
// takes "ＭＳ ゴシック".
constexpr int kDefaultFontName = 59;
const char* GameFontFace(int fontNo);

// The screen-mode inputs from System.ini, the system data and the desktop as they are now.
ScreenModeInputs ScreenModeInputsNow(int direct3D);
