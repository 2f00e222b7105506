// The dialogs that the main window runs for the game thread: the ranking-name dialog and the file
// dialogs, installed as the main window's services.
#pragma once
#include <string>

// Where the name goes: the options' default name (title choice 5) and the play scene's name of the
// current result. Each subsystem points these at its string when it exists.
extern std::string* lpOptionNameTarget;
extern std::string* lpPlayResultNameTarget;

// Fills the main window's name-dialog and file-dialog services.
void InstallDialogServices();

// The dialogs themselves, as the services run them (main thread). In full screen the window leaves
// full screen while the dialog is up.
void RunNameDialog();
bool RunFileDialogHost(int mode, std::string& path);
