// Application initialisation and shutdown, run on the main thread before the game thread starts
// and after the message loop has ended.
#pragma once
#include <string>

#include "shell/screen_mode.h"

// True: the game thread may start. False: the program must end (what had to be said was shown).
bool AppInit(const std::string& commandLine, int showCommand);
// Releases what AppInit made; safe after a failed AppInit.
void AppExit();

// The stage named in System.ini's FreeStage or on the command line, started so that play begins at
// once (its newest numbered file). A name without a file is reported and leaves the title to come
// (FreeStage is emptied). False when the file is there but cannot be played: the loader has said
// why, and the program ends.
bool StartNamedStage();

// The face of the game fonts for the project's font number; a number outside the font-name table
// takes "ＭＳ ゴシック".
constexpr int kDefaultFontName = 59;
const char* GameFontFace(int fontNo);

// The screen-mode inputs from System.ini, the system data and the desktop as they are now.
ScreenModeInputs ScreenModeInputsNow(int direct3D);
