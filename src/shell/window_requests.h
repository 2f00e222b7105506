// The requests other threads send the main window for everything that must run on the main thread,
// the services the subsystems fill in for it, the sound-effect request and the editor link. The
// window itself, which serves them, is the program's frame (shell/main_window.h).
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/window.h"

using plat::DWORD;
using plat::LPARAM;
using plat::UINT;
using plat::WPARAM;

constexpr UINT WM_GAME_NAMEDLG = plat::WM_USER + 1;
constexpr UINT WM_GAME_OPENSTAGE = plat::WM_USER + 2;
constexpr UINT WM_GAME_OPENREPLAY = plat::WM_USER + 3;
constexpr UINT WM_GAME_SAVEREPLAY = plat::WM_USER + 4;
constexpr UINT WM_GAME_PLAYSE = plat::WM_USER + 5;
constexpr UINT WM_GAME_BGM = plat::WM_USER + 6;
constexpr UINT WM_GAME_RESTORE = plat::WM_USER + 100;

constexpr DWORD CD_TESTPLAY_START = 1;
constexpr DWORD CD_TESTPLAY_END = 0;

// Request hand-shake flags shared with the senders.
extern std::atomic<int> bRequestDone;
extern std::atomic<int> bRequestResult;
extern std::atomic<int> bNameDialogDone;

// Sends a dialog request (WM_GAME_NAMEDLG, _OPENSTAGE, _OPENREPLAY, _SAVEREPLAY) and waits for its
// done flag, giving up when the program is closing. The request's result (bRequestResult; 0 for
// the name dialog and for every request that could not be served).
int SendDialogRequest(UINT msg, WPARAM wParam);

void PlaySe(int slot);
void PlaySeEx(std::int16_t number);

void NotifyEditorStart();
void NotifyEditorEnd(int result);

// What the main window needs of the other subsystems. Each is filled in by the subsystem that owns
// it; an empty one means the service is not there, and the request ends as a failed (cancelled) one.
struct MainWindowServices {
  void (*dialogMode)(int on) = nullptr;  // DDDialogMode
  bool (*usesDirect3D)() = nullptr;
  bool (*isFullScreen)() = nullptr;
  void (*paintDirectDraw)() = nullptr;  // WM_PAINT under DirectDraw while running
  void (*setPalette)() = nullptr;       // WM_QUERYNEWPALETTE under DirectDraw
  void (*nameDialog)() = nullptr;       // cNameDialog, modal
  // cFileDialogHost in mode 0 (open stage), 1 (open replay) or 2 (save replay, `path` holds the
  // proposed name): true with the chosen path when confirmed.
  bool (*fileDialog)(int mode, std::string& path) = nullptr;
  bool (*startFreeStage)(const std::string& path) = nullptr;
  bool (*loadReplay)(const std::string& path) = nullptr;
  bool (*makeReplayFileName)(std::string& name) = nullptr;
  bool (*saveReplay)(int which, const std::string& path) = nullptr;
  void (*playMusic)(WPARAM situation, LPARAM number) = nullptr;  // in place of BgmRequest (tests)
  void (*stopMusic)() = nullptr;                                 // in place of cBgm::Stop (tests)
  void (*restoreDevice)() = nullptr;                             // resets a lost Direct3D device
  void (*requestPlayClose)() = nullptr;                          // the play scene's close request flag
  int (*stageMusicFlag)() = nullptr;                             // the flag the stage music request stored
};
void SetMainWindowServices(const MainWindowServices& services);
MainWindowServices& GetMainWindowServices();
