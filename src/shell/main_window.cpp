#include "shell/main_window.h"

#include "draw/draw_state.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "records/sound_requests.h"
#include "records/window_data.h"
#include "shell/bgm.h"
#include "shell/game_threads.h"
#include "shell/global_order.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/log.h"
#include "shell/sound.h"

cMainWnd MainWnd GLOBAL_RANK(kRankMainWindow);

namespace {

// The services the subsystems filled in (shell/window_requests.h).
MainWindowServices& services = GetMainWindowServices();

bool UsesDirect3D() { return services.usesDirect3D && services.usesDirect3D(); }

// The frame around every modal dialog run for the game thread: the drawing layer lets the dialog
// show over a full-screen display, and no worker draws meanwhile.
template <typename F>
void RunModal(F&& dialog) {
  if (services.dialogMode) services.dialogMode(1);
  SuspendWorkers();
  dialog();
  if (services.dialogMode) services.dialogMode(0);
  ResumeWorkers();
}

void FinishRequest(int result) {
  bRequestResult = result;
  bRequestDone = 1;
}

void OnFileRequest(UINT msg, WPARAM wParam) {
  std::string path;
  if (msg == WM_GAME_SAVEREPLAY) {
    // Without a proposed name there is no dialog; the sender must still be released.
    if (!services.makeReplayFileName || !services.makeReplayFileName(path)) {
      FinishRequest(0);
      return;
    }
  }
  int mode = msg == WM_GAME_OPENSTAGE ? 0 : msg == WM_GAME_OPENREPLAY ? 1 : 2;
  bool chosen = false;
  if (services.fileDialog) RunModal([&] { chosen = services.fileDialog(mode, path); });
  if (!chosen) {
    FinishRequest(0);
    return;
  }
  // A stage or replay that cannot be read or written has been reported by the service; the game
  // goes on (the title menu stays where it was, a stage being played is not lost). The closes that
  // the readers ask for on a damaged file go with the file; a file that loads keeps them.
  bool ok = false;
  if (msg == WM_GAME_SAVEREPLAY) {
    ok = services.saveReplay && services.saveReplay(static_cast<int>(wParam), path);
  } else {
    plat::CloseHold readerCloses;
    if (msg == WM_GAME_OPENSTAGE)
      ok = services.startFreeStage && services.startFreeStage(path);
    else
      ok = services.loadReplay && services.loadReplay(path);
    if (!ok) readerCloses.Drop();
  }
  FinishRequest(ok ? 1 : 0);
}

void SaveWindowPlacement() {
  if (!bWindowMode || !bRunning || plat::IsIconic(MainWnd.m_hWnd)) return;
  plat::POINT p = MainWnd.GetWindowPos();
  WindowData.x = p.x;
  WindowData.y = p.y;
  WindowData.width = MainWnd.m_nClientW;
  WindowData.height = MainWnd.m_nClientH;
  WindowData.maximised = plat::IsZoomed(MainWnd.m_hWnd) ? 1 : 0;
  WindowData.Save(kWindowDataFile);
}

void OnClose(plat::HWND hwnd) {
  SaveWindowPlacement();
  if (thPause.IsRunning()) {
    // A wait runs on the pause thread: let it end first; the play code then closes again.
    LogPuts("WM_CLOSE thPause.m_hThread");
    if (services.requestPlayClose) services.requestPlayClose();
    plat::PostThreadMessageA(thPause.ThreadId(), plat::WM_QUIT, 0, 0);
    return;
  }
  LogPuts("WM_CLOSE 成功！");
  // From here no request is served any more: a thread blocked in one is released with "failed",
  // so every thread can see its WM_QUIT.
  plat::BeginClosing();
  if (services.stopMusic)
    services.stopMusic();
  else
    Bgm.Stop();
  // The loader reads on until it is told; told, it ends well within Exit's wait.
  CancelStageLoad();
  thLoad.Exit();
  thPause.Exit();
  thRanking.Exit();
  LogPuts("thPause.Exit()");
  thGame.Exit();
  LogPuts("thGame.Exit()");
  plat::DestroyWindow(hwnd);
}

}  // namespace

plat::LRESULT MainWndProc(plat::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return MainWnd.HandleMessage(hwnd, msg, wParam, lParam);
}

void cMainWnd::Attach(int resourceId, plat::HWND parent) { Init(resourceId, parent); }

int cMainWnd::WndProc(plat::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  int handled = cWindow::WndProc(hwnd, msg, wParam, lParam);
  if (msg == plat::WM_CREATE) OnCreate(wParam, lParam);
  return handled;
}

LRESULT cMainWnd::HandleMessage(plat::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  m_hWnd = hwnd;
  if (!m_bStarted) m_bStarted = 1;
  UpdateMouse(0, 7);
  switch (msg) {
    case plat::WM_CREATE: m_bCreated = 1; return 0;
    case plat::WM_DESTROY:
      LogPuts("WM_DESTROY");
      m_hWnd = nullptr;
      hWndMain = nullptr;
      plat::BeginClosing();
      if (bTestPlay) NotifyEditorEnd(1);
      plat::PostQuitMessage(0);
      return 0;
    case plat::WM_MOVE: {
      plat::RECT rc{};
      plat::GetClientRect(hwnd, &rc);
      plat::POINT tl{rc.left, rc.top}, br{rc.right, rc.bottom};
      plat::ClientToScreen(hwnd, &tl);
      plat::ClientToScreen(hwnd, &br);
      // The drawing layer's window presentation copies the back buffer there.
      rcWindowClient = DDRECT{tl.x, tl.y, br.x, br.y};
      return 0;
    }
    case plat::WM_SIZE: UpdateStyle(); return 0;
    case plat::WM_PAINT:
      if (UsesDirect3D()) return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
      if (bRunning && services.paintDirectDraw) services.paintDirectDraw();
      return 0;
    case plat::WM_CLOSE:
      // Noted when it arrives: a close deferred to the pause thread comes back without the mark.
      if (wParam == kCloseAfterError) bClosedAfterError = true;
      OnClose(hwnd);
      return 0;
    case plat::WM_ACTIVATEAPP:
      if (!bActive && wParam && UsesDirect3D() && services.isFullScreen && services.isFullScreen())
        plat::SendMessageA(hWndMain, WM_GAME_RESTORE, 0, 0);
      bActive = wParam != 0;
      return 0;
    case plat::WM_GETMINMAXINFO:
      if (UsesDirect3D()) return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
      GetMinMaxInfo(reinterpret_cast<plat::MINMAXINFO*>(lParam));
      return 0;
    case plat::WM_KEYDOWN:
      if (wParam == plat::VK_ESCAPE) plat::PostMessageA(hwnd, plat::WM_CLOSE, 0, 0);
      return 0;
    case plat::WM_COMMAND: return 0;
    case plat::WM_PALETTECHANGED:
      if (reinterpret_cast<plat::HWND>(wParam) == hwnd) return 0;
      [[fallthrough]];
    case plat::WM_QUERYNEWPALETTE:
      if (!UsesDirect3D() && services.setPalette) services.setPalette();
      return 0;
    case plat::WM_MOUSEMOVE:
    case plat::WM_LBUTTONDOWN:
    case plat::WM_RBUTTONDOWN: return 0;
    case WM_GAME_NAMEDLG:
      if (services.nameDialog) RunModal([] { services.nameDialog(); });
      bNameDialogDone = 1;
      return 0;
    case WM_GAME_OPENSTAGE:
    case WM_GAME_OPENREPLAY:
    case WM_GAME_SAVEREPLAY: OnFileRequest(msg, wParam); return 0;
    case WM_GAME_PLAYSE:
      // Before the sound table exists (or without a sound device) there is nothing to play.
      if (!SoundSlots.empty()) PlaySeRequest(wParam);
      return 0;
    case WM_GAME_BGM:
      if (services.playMusic) services.playMusic(wParam, lParam);
      // The stage music's flag is kept by the save record; without play the stage music loops.
      else
        BgmRequest(wParam, lParam, services.stageMusicFlag ? services.stageMusicFlag() : 1);
      return 0;
    case WM_GAME_RESTORE:
      if (services.restoreDevice) services.restoreDevice();
      return 0;
    default: return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}
