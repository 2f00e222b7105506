// The entry's part of start-up without a project, for the programs and tests that run the player's
// entry on a window alone: the window attached and shown as the start-up leaves it, and the folder
// that Window.dat goes to.
#pragma once
#include <sys/stat.h>

#include "platform/window.h"
#include "shell/globals.h"
#include "shell/main_window.h"

inline void ShowWindowAsStartUpDoes(int showCommand) {
  bWindowMode = true;  // a window it is, whatever ran before
  mkdir("user_data", 0777);
  MainWnd.Attach(0, nullptr);
  hWndMain = MainWnd.m_hWnd;
  plat::ShowWindow(hWndMain, showCommand == plat::SW_SHOWDEFAULT ? plat::SW_SHOWNORMAL : showCommand);
}
