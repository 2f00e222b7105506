// Shows the start-up, ranking-name and file dialogs on the display and writes a picture of each:
//   dialog_shots PREFIX [english]
// writes PREFIX0.png .. PREFIX2.png. Each dialog closes itself once its picture is taken.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dialog.h"
#include "records/file_dialog_host.h"
#include "shell/boot_dialog.h"
#include "shell/name_dialog.h"
#include "shell/system_ini.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dialog_shots PREFIX [english]\n");
    return 2;
  }
  setenv("PLAYER_DIALOG_SHOT", argv[1], 1);
  SystemIni.English = argc > 2 && std::string(argv[2]) == "english" ? 1 : 0;
  plat::ClearDialogScripts();

  plat::DialogAction cancel;
  cancel.kind = plat::DialogAction::Press;
  cancel.id = 1001;
  plat::PushDialogScript({cancel});
  cBootDlg boot;
  boot.DoModal(0);

  std::string name = "ABC";
  plat::DialogAction ok;
  ok.kind = plat::DialogAction::Press;
  ok.id = 1000;
  plat::PushDialogScript({ok});
  cNameDialog nameDialog(&name);
  nameDialog.DoModal(0);

  std::string path;
  cFileDialogHost open(&path, FILEDLG_OPEN_STAGE);
  open.DoModal(0);

  const auto log = plat::GetDialogLog();
  int shown = 0;
  for (const auto& r : log) shown += r.shown ? 1 : 0;
  std::printf("dialogs shown: %d\n", shown);
  return shown == 3 ? 0 : 1;
}
