// Choosing a stage or replay file to open, or where to save a replay: a small host dialog that
// runs the file chooser while it initialises and ends with 1 when a file was chosen.
#pragma once
#include <string>

#include "shell/dialog.h"

constexpr int FILEDLG_OPEN_STAGE = 0;
constexpr int FILEDLG_OPEN_REPLAY = 1;
constexpr int FILEDLG_SAVE_REPLAY = 2;

class cFileDialogHost : public cDialog {
 public:
  // `result` receives the chosen path; for saving it holds the proposed name on entry.
  cFileDialogHost(std::string* result, int mode);
  void OnInitDialog(plat::HDLG dlg) override;

  std::string* lpResult;
  std::int32_t nMode;
};

// 1 when a file was chosen; `path` is cleared first and receives the full path.
int OpenFileDialog(std::string& path, const char* initialFolder, const char* title, const char* filterName,
                   const char* patterns, const char* defaultExt);
// 1 when chosen; `path` (the proposal) is cleared first unless keepName is set. Saving is an ordinary
// save dialog that asks before overwriting.
int SaveFileDialog(std::string& path, const char* initialFolder, const char* title, const char* filterName,
                   const char* patterns, const char* defaultExt, bool keepName);
