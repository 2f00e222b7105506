// The open and save file dialogs: GTK file choosers on the main thread. Tests and display-less runs
// answer them from a script (a path, or cancel); without one a display-less run cancels.
#pragma once
#include <string>
#include <vector>

namespace plat {

struct FileDialogRequest {
  bool save = false;
  std::string title;          // CP932
  std::string initialFolder;  // program path (CP932, backslashes)
  std::string filterName;     // "StageFile ( *.stg4_*;*.rpl4_* )"
  std::string patterns;       // "*.stg4_*;*.rpl4_*", matched without regard to case
  std::string defaultExt;     // appended to a saved name that has no extension
  std::string proposedName;   // save: the name offered (a path; its folder is used when given)
};

// True with the chosen path (CP932, as the program's paths are) when a file was chosen. Saving
// asks before an existing file is overwritten; a name saved in the folder the chooser opened in
// comes back by the path the chooser was given (a link of the game folder on it stays in sight).
bool RunFileDialog(const FileDialogRequest& request, std::string& path);

// The folder on disk a chooser opens in: that of the proposed name when saving and the name has
// one, else the initial folder.
std::string FileChooserFolder(const FileDialogRequest& request);

// Scripted answers, in order: a path (CP932) to choose, or an empty text to cancel. The environment
// variable PLAYER_FILE_ANSWERS adds answers at the first dialog ('|' between them; "cancel" cancels),
// paths in UTF-8 taken as the user's typing is (platform/disk_names.h).
void PushFileDialogAnswer(const std::string& path);
void ClearFileDialogAnswers();
// The requests seen, for tests.
std::vector<FileDialogRequest> GetFileDialogLog();
void ClearFileDialogLog();

// Whether a file name matches one of the ';'-separated patterns, ignoring case; a hidden name
// (a leading dot) only where the pattern names the dot.
bool MatchesFilePatterns(const std::string& name, const std::string& patterns);

}  // namespace plat
