// The initialisation of the data, display, drawing device, sound and input is not written yet.
// What is here is the part the window and the frame loop need: the mode manager's rates, the user
// folder, attaching, placing and showing the main window, the input devices and the frame timer.
#include "shell/app_init.h"

#include <sys/stat.h>

#include <memory>

#include "draw/dd_blit.h"
#include "draw/dd_present.h"
#include "draw/draw_state.h"
#include "frontend/scene_manager.h"
#include "platform/input_devices.h"
#include "platform/file_system.h"
#include "platform/window.h"
#include "platform/window_presenter.h"
#include "shell/frame_timing.h"
#include "shell/dialog_services.h"
#include "shell/dialog_services.h"
#include "shell/globals.h"
#include "shell/input_frame.h"
#include "shell/keyboard_hook.h"
#include "shell/main_window.h"
#include "shell/window_data.h"

bool AppInit(const std::string& /*commandLine*/, int showCommand) {
  SceneManager.nFrameRate = 60;
  SceneManager.nFadeSpeed = 10;
  // Menus repeat a held direction after 18 frames, then every 6.
  for (cInput& input : InputList) input.SetRepeat(18, 6);
  mkdir(plat::ResolvePath("user_data").c_str(), 0777);

  MainWnd.Attach(0, nullptr);
  hWndMain = MainWnd.m_hWnd;
  InstallDialogServices();
  MainWindowServices& services = GetMainWindowServices();
  services.dialogMode = [](int on) { DDDialogMode(on); };
  services.usesDirect3D = [] { return lpDTCon != nullptr; };
  services.isFullScreen = [] { return DDDisplay.bInitialized && !DDDisplay.bWindowed; };
  services.restoreDevice = [] { DDRestoreSurface(); };

  if (showCommand == plat::SW_SHOWDEFAULT) showCommand = plat::SW_SHOWNORMAL;
  if (bWindowMode && WindowData.Load(kWindowDataFile)) {
    MainWnd.Move(WindowData.x, WindowData.y);
    if (WindowData.maximised) showCommand = plat::SW_SHOWMAXIMIZED;
  }
  plat::ShowWindow(hWndMain, showCommand);
  // Every frame the drawing layer presents goes to the window.
  static std::shared_ptr<plat::FramePresenter> windowPresenter;
  if (windowPresenter) plat::RemoveFramePresenter(windowPresenter);
  windowPresenter = std::make_shared<plat::WindowFramePresenter>(hWndMain);
  plat::AddFramePresenter(windowPresenter);
  plat::InitInputDevices();
  InitInput(InputList);
  InstallDialogServices();
  // Under Direct3D without vertical sync the present waits on the frame-rate limiter.
  DDSetFrameTimer(DrawFpsStats);
  SetFpsStatsDrawing({[] { return lpDTCon != nullptr; },
                      [](DDSURFACEDATA* sheet, int x, int y, const char* text) {
                        DDDebugPrint(&BackBuffer, x, y, 8, 16, sheet, text);
                      }});
  return true;
}

void AppExit() {
  UnhookKeyboard();
  SceneManager.Release();
  plat::CloseInputDevices();
}
