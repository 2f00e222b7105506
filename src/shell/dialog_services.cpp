/*
 * Connects the main window's service hooks to the name dialog and the file dialog.
 * InstallDialogServices stores the two callbacks; each builds its dialog and runs it through
 * OutOfFullScreen.
 */
#include "shell/dialog_services.h"

#include "frontend/scene_manager.h"
#include "platform/window.h"
#include "shell/file_dialog_host.h"
#include "shell/globals.h"
#include "shell/main_window.h"
#include "shell/name_dialog.h"

std::string* lpOptionNameTarget = nullptr;
std::string* lpPlayResultNameTarget = nullptr;

namespace {

// A dialog cannot show over a full-screen window: the window steps back for the dialog's life.
template <typename F>
auto OutOfFullScreen(F&& run) {
  // Remembered before the dialog runs, so the window returns to full screen just when it was taken
  // out of it here.
  const bool full = !bWindowMode && hWndMain;
  if (full) plat::SetWindowFullScreen(hWndMain, false);
  auto result = run();
  if (full) plat::SetWindowFullScreen(hWndMain, true);
  return result;
}

}  // namespace

void RunNameDialog() {
  std::string* target = cNameDialog::ChooseTarget(SceneManager.nGameType, lpOptionNameTarget,
                                                  SceneManager.lpPlay ? lpPlayResultNameTarget : nullptr);
  cNameDialog dialog(target);
  // Over the main window's top-left corner plus (240, 220); full screen: at (240, 220).
  dialog.Template.bPlaced = true;
  // With the window's corner at (100, 50) the dialog is placed at (340, 270); if the rectangle
  // cannot be read, it stays at (240, 220).
  dialog.Template.x = 240;
  dialog.Template.y = 220;
  plat::RECT r{};
  if (bWindowMode && hWndMain && plat::GetWindowRect(hWndMain, &r)) {
    dialog.Template.x += r.left;
    dialog.Template.y += r.top;
  }
  OutOfFullScreen([&] { return dialog.DoModal(0); });
}

// Any dialog result other than 1 counts as no file chosen.
bool RunFileDialogHost(int mode, std::string& path) {
  cFileDialogHost host(&path, mode);
  return OutOfFullScreen([&] { return host.DoModal(0); }) == 1;
}

void InstallDialogServices() {
  MainWindowServices& services = GetMainWindowServices();
  services.nameDialog = [] { RunNameDialog(); };
  services.fileDialog = [](int mode, std::string& path) { return RunFileDialogHost(mode, path); };
}
