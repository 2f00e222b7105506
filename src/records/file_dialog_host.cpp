/*
 * Lets the user choose a stage or replay file, through two plain functions or through a small host
 * dialog. The host does all its work while it is being initialised: it picks the texts for its
 * mode, runs the chooser, stores the path and ends itself with 1 or 0. Both ways meet in one
 * helper that fills the request and checks the answer.
 */
#include "records/file_dialog_host.h"

#include "platform/cp932.h"
#include "platform/file_dialog.h"
#include "platform/win_types.h"
#include "records/data_file.h"
#include "shell/log.h"
#include "shell/strings.h"
#include "shell/system_ini.h"

namespace {

plat::DlgTemplate HostTemplate() {
  plat::DlgTemplate t;
  t.caption = "ファイルの選択";
  t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::DS_MODALFRAME;
  t.cx = 53;
  t.cy = 35;
  t.items = {{1075, plat::DlgItemKind::Bitmap, 0, 0, 20, 21, ""}};
  return t;
}

// Null texts become empty ones. The incoming path is the proposed name, and it is overwritten only
// on success.
int RunChooser(bool save, std::string& path, const char* initialFolder, const char* title, const char* filterName,
               const char* patterns, const char* defaultExt) {
  plat::FileDialogRequest r;
  r.save = save;
  r.title = title ? title : "";
  r.initialFolder = initialFolder ? initialFolder : "";
  r.filterName = filterName ? filterName : "";
  r.patterns = patterns ? patterns : "";
  r.defaultExt = defaultExt ? defaultExt : "";
  r.proposedName = path;
  std::string chosen;
  if (!plat::RunFileDialog(r, chosen)) return 0;
  // The path buffer holds MAX_PATH bytes with its NUL. A longer path fails the dialog, as the
  // common dialog fails with a buffer too small: the caller's path stays as it was (empty when
  // opening, the proposal when saving), never a cut name that would be another file.
  if (chosen.size() >= static_cast<std::size_t>(plat::MAX_PATH)) {
    ReportPrintf("ファイル名が長すぎます : %s...", chosen.substr(0, plat::Cp932CutLength(chosen, 64)).c_str());
    return 0;
  }
  path = chosen;
  return 1;
}

}  // namespace

// The path is cleared before the chooser runs, so a cancelled choice leaves it empty and nothing
// is proposed. For the same reason initialFolder must not point into path.
int OpenFileDialog(std::string& path, const char* initialFolder, const char* title, const char* filterName,
                   const char* patterns, const char* defaultExt) {
  path.clear();
  return RunChooser(false, path, initialFolder, title, filterName, patterns, defaultExt);
}

// With keepName the old path is offered as the name and survives a cancel; without it the path
// ends up empty, as when opening.
int SaveFileDialog(std::string& path, const char* initialFolder, const char* title, const char* filterName,
                   const char* patterns, const char* defaultExt, bool keepName) {
  if (!keepName) path.clear();
  return RunChooser(true, path, initialFolder, title, filterName, patterns, defaultExt);
}

// The result string is not owned and must outlive the dialog's initialisation; null is allowed and
// drops the chosen path.
cFileDialogHost::cFileDialogHost(std::string* result, int mode)
    : cDialog(HostTemplate()), lpResult(result), nMode(mode) {}

void cFileDialogHost::OnInitDialog(plat::HDLG dlg) {
  cDialog::OnInitDialog(dlg);
  LoadControls();
  const bool english = SystemIni.English != 0;
  std::string path;
  int chosen = 0;
  switch (nMode) {
    case FILEDLG_OPEN_STAGE:
      // Replays are accepted here too, so the caller must tell the two apart by the name it gets.
      chosen = OpenFileDialog(path, "data\\stg4\\", english ? "load stage file" : "ステージファイルの読み込み",
                              "StageFile ( *.stg4_*;*.rpl4_* )", "*.stg4_*;*.rpl4_*", "stg4_*;rpl4_*");
      break;
    case FILEDLG_OPEN_REPLAY:
      chosen = OpenFileDialog(path, "user_data\\rpl4", english ? "load replay file" : "リプレイファイルの読み込み",
                              "ReplayFile ( *.rpl4_* )", "*.rpl4_*", "rpl4_*");
      break;
    case FILEDLG_SAVE_REPLAY: {
      std::string ext, filterName, pattern;
      // The data version is part of the extension: version 510 would give rpl4_510 and the pattern
      // *.rpl4_510, whereas the open modes match every version.
      StrFormat(ext, "rpl4_%d", DATA_VERSION);
      StrFormat(filterName, "ReplayFile ( *.%s )", ext.c_str());
      StrFormat(pattern, "*.%s", ext.c_str());
      path = lpResult ? *lpResult : std::string();
      chosen = SaveFileDialog(path, "user_data\\rpl4\\", english ? "save replay file" : "リプレイファイルの保存",
                              filterName.c_str(), pattern.c_str(), ext.c_str(), true);
      break;
    }
    default: break;
  }
  // Stored after a cancel as well: open modes then empty the caller's string, saving gives the
  // proposal back, and an unknown mode empties it and ends with 0.
  if (lpResult) *lpResult = path;
  End(chosen ? 1 : 0);
  bInitialized = 1;
}
