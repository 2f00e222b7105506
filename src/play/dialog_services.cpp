/*
 * Runs the name and file dialogs modally and hands both to the main window as its services, so a
 * request there ends in a DoModal call here.
 */
#include "play/dialog_services.h"

#include "play/scene_manager.h"
#include "records/file_dialog_host.h"
#include "shell/globals.h"
#include "shell/name_dialog.h"
#include "shell/window_requests.h"

std::string* lpOptionNameTarget = nullptr;
std::string* lpPlayResultNameTarget = nullptr;

void RunNameDialog() {
  // The result name's target is passed on only while a play scene exists; otherwise ChooseTarget
  // gets null for it.
  std::string* target = cNameDialog::ChooseTarget(SceneManager.nGameType, lpOptionNameTarget,
                                                  SceneManager.lpPlay ? lpPlayResultNameTarget : nullptr);
  cNameDialog dialog(target);
  dialog.DoModal(0);
}

bool RunFileDialogHost(int mode, std::string& path) {
  cFileDialogHost host(&path, mode);
  return host.DoModal(0) == 1;
}

void InstallDialogServices() {
  MainWindowServices& services = GetMainWindowServices();
  services.nameDialog = [] { RunNameDialog(); };
  services.fileDialog = [](int mode, std::string& path) { return RunFileDialogHost(mode, path); };
}
