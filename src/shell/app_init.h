// Application initialisation and shutdown, run on the main thread before the game thread starts
// and after the message loop has ended.
#pragma once
#include <string>

// True: the game thread may start. False: the program must end (what had to be said was shown).
bool AppInit(const std::string& commandLine, int showCommand);
// Releases what AppInit made; safe after a failed AppInit.
void AppExit();
