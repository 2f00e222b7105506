// The program's entry: report, single instance, main window, initialisation, the game thread, and
// then nothing on the main thread but the message pump until WM_QUIT.
#include <string>

#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/editor_link.h"
#include "platform/error_output.h"
#include "platform/game_folder.h"
#include "platform/instance_lock.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/process_end.h"
#include "platform/threads.h"
#include "platform/window.h"
#include "play/scene_manager.h"
#include "shell/app_init.h"
#include "shell/game_main.h"
#include "shell/game_threads.h"
#include "shell/globals.h"
#include "shell/log.h"
#include "shell/main_window.h"
#include "shell/system_report.h"

namespace {

constexpr plat::UINT kClassStyle = 0x23;  // CS_VREDRAW, CS_HREDRAW, CS_OWNDC
constexpr const char* kNoDisplay = "ディスプレイを開けません！";
constexpr const char* kAlreadyRunning = "既に起動しています！";
constexpr const char* kLockPlaceRefused = "二重起動の確認に使えない場所です！";
constexpr const char* kNoLock = "二重起動の確認をせずに起動します！";

// A start that fails says so in the report and ends with a non-zero status, so a script can tell.
int StartFailed(const char* why) {
  ReportPrintf("App : start failed (%s)", why);
  return kExitAfterError;
}

// How long a copy that was told Yes waits for the running copy's lock. A process ended with SIGKILL
// lets go of it at once, unless the kernel holds it in a wait (a disk that does not answer); the
// wait is generous for a busy machine and still short for the person who answered.
constexpr unsigned kTakeOverMs = 5000;

// The person answered Yes, and the running copy is still there: it could not be ended (not the
// user's to end, or not visible from here), or it still holds the lock. This copy does not start
// beside it: two copies would write the same saves.
bool RunningCopyStays(const plat::InstanceLock& lock, int& exitCode) {
  WriteBoxLine("二重起動", "プログラムの終了に失敗しました。");
  plat::MessageBoxA(nullptr, "プログラムの終了に失敗しました。", "二重起動", plat::MB_OK);
  ReportPrintf("%s (%s)", kAlreadyRunning, plat::Utf8ToCp932(lock.Path()).c_str());
  plat::WriteErrorLine(kAlreadyRunning, lock.Path());
  exitCode = StartFailed("the running copy could not be ended");
  return false;
}

// The single-instance question. Answers whether start-up goes on.
bool SettleSingleInstance(plat::InstanceLock& lock, int& exitCode) {
  const bool free = lock.Acquire();
  // A place of the lock that another user made or can reach is theirs to plant: it is not used,
  // and the person learns of it, with the place, on the terminal and in the report. Without any
  // place left the game still starts; only the check is missing.
  for (const std::string& place : lock.Refused()) {
    ReportPrintf("%s (%s)", kLockPlaceRefused, plat::Utf8ToCp932(place).c_str());
    plat::WriteErrorLine(kLockPlaceRefused, place);
  }
  if (free && !lock.Held()) {
    ReportPrintf("%s", kNoLock);
    plat::WriteErrorLine(kNoLock, "");
  }
  if (free) return true;
  // The question is for a person: its default would end the copy that is running, with whatever
  // its player has not saved. With nobody to answer (a display-less run, no scripted answer) the
  // running copy stays, and this one says why it does not start.
  if (!plat::BoxCanBeAnswered()) {
    ReportPrintf("%s (%s)", kAlreadyRunning, plat::Utf8ToCp932(lock.Path()).c_str());
    plat::WriteErrorLine(kAlreadyRunning, lock.Path());
    exitCode = StartFailed("already running");
    return false;
  }
  int answer = plat::MessageBoxA(
      nullptr, "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\nRunning this program now. Restart?",
      "二重起動", plat::MB_YESNO);
  if (answer != plat::IDYES) {
    exitCode = 0;  // the person chose to keep the running copy
    return false;
  }
  // The running copy ends, and this one starts in its place, holding the lock, so that a later
  // copy still meets it. The copy may have ended by itself while the question was open; one that
  // this process cannot see (another pid namespace) is not ended, and keeps the lock.
  if (lock.OwnerPid() && !lock.EndOwner()) return RunningCopyStays(lock, exitCode);
  if (!lock.AcquireWithin(kTakeOverMs)) return RunningCopyStays(lock, exitCode);
  return true;
}

int RunMessagePump() {
  plat::MSG msg;
  for (;;) {
    // SDL once per wake-up, then every message waiting. No 1 ms sleep after a message: the waits
    // below already leave the processor to the game thread, and a sleep after every frame would
    // only wake the main thread a second time.
    plat::PumpWindowEvents();
    while (plat::PeekMessageA(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (msg.message == plat::WM_QUIT) return static_cast<int>(msg.wParam);
      plat::TranslateMessage(&msg);
      plat::DispatchMessageA(&msg);
    }
    // Nothing waiting. Sleeping 1 ms per empty turn would wake the thread a thousand times a
    // second; waiting for the next message (a frame, a request, a close) or SDL's next event
    // leaves the processor to the game thread just as well, at a fraction of the cost. While the
    // game runs, its keys and pads are taken as they come, so each poll of the game sees the state
    // of that moment, as on Windows.
    if (!bActive)
      plat::WaitWindowMessage();
    else
      plat::IdleWindowWait();
  }
}

}  // namespace

plat::HWND CreateMainWindow() {
  if (!plat::RegisterClassA(kMainWindowClass, MainWndProc, kClassStyle)) return nullptr;
  MainWnd.m_bCreated = 0;
  MainWnd.SetGeometry(640, 480, 100, 100, 640, 480, kMainWindowStyle);
  plat::HWND hwnd = plat::CreateWindowExA(0, kMainWindowClass, "", kMainWindowStyle, 100, 100,
                                          MainWnd.m_rcWindow.right - MainWnd.m_rcWindow.left,
                                          MainWnd.m_rcWindow.bottom - MainWnd.m_rcWindow.top, nullptr);
  if (!hwnd) {
    plat::UnregisterClassA(kMainWindowClass);
    return nullptr;
  }
  MainWnd.m_hWnd = hwnd;
  MainWnd.Center();
  return hwnd;
}

void ReleaseMainWindowClass() { plat::UnregisterClassA(kMainWindowClass); }

int GameMain(const std::string& commandLine) { return RunGame(commandLine, AppInit); }

unsigned GameLoop(void*) {
  const int closeAfter = CloseAfterFrames();
  int frames = 0;
  plat::MSG msg;
  for (;;) {
    if (plat::PeekMessageA(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (msg.message == plat::WM_QUIT) {
        LogPrintf("GameLoop WM_QUIT!");
        return 1;
      }
      continue;  // the start message and anything else is dropped
    }
    if (!bActive) {
      plat::Sleep(1);
      continue;
    }
    if (!SceneManager.Tick()) {
      // Only a failure ends a frame early: lost surfaces that could not be restored.
      PostErrorClose();
      return 1;
    }
    if (closeAfter && ++frames == closeAfter) plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
  }
}

namespace {

// Every end after the window was made comes here: no thread may still run on what AppExit
// releases. One that will not end leaves nothing that can be released safely, so the process ends
// as it stands, after its line in the report; the user's files are whole all the same, each one
// written under another name and renamed, or not at all.
void ReleaseAll() {
  if (!EndWorkers()) {
    ReportPrintf("App : ended with a thread still running");
    plat::ExitProcessNow(kExitThreadRunning);
  }
  AppExit();
}

// The status of an end through the close: a failure that asked for it makes it a failing one.
int EndStatus(int code) { return bClosedAfterError ? kExitAfterError : code; }

}  // namespace

int RunGame(const std::string& commandLine, AppInitFn appInit, plat::ThreadProc gameLoop) {
  // From the start an end that does not go through the close (the display lost, a library's fatal
  // handler or its exit(), an exception nothing caught) writes its line to stderr and, once it is
  // open, to the report, and ends the process at once, before anything the start-up made or the
  // game thread uses could be freed. The program's own ends return from here.
  plat::SetEndLineWriter(ReportLastLine);
  plat::RunGuard guard;
  bActive = false;
  bRunning = false;
  bClosedAfterError = false;
  LogSetFile(0, "EC_Game.txt");
  // The report stays where the program started: nothing changes the working directory. That
  // folder is the game folder, the one place the program writes in.
  plat::FixGameFolder();
  int reportError = 0;
  if (!ReportOpen("Report_Game.txt", &reportError)) {
    // A folder the program cannot write in (unpacked as another user, read-only media): nothing of
    // the game could be kept there either. No report and no window tell the person why, so the
    // terminal does.
    const std::string why = plat::FileCreateError(reportError);
    plat::WriteErrorLine("ゲームのフォルダに書き込めません！",
                         plat::CurrentFolderOnDisk() + (why.empty() ? "" : ": " + why));
    return kExitAfterError;
  }
  // The report's own objects, made just now, outlive the line.
  guard.Renew();
  ReportPrintf("App : ver %s", "819");
  ReportSystem();

  int showCommand = plat::StartupShowCommand();
  bTestPlay = showCommand == plat::SW_SHOW;

  // Without a display nothing can be shown, not even the double-start question: the start ends
  // here, before it holds the single-instance lock or touches a user file, and says why where the
  // person who started it can read it.
  if (!plat::OpenDisplay()) {
    const std::string display = plat::DisplaySetting();
    ReportPrintf("%s (%s)", kNoDisplay, plat::Utf8ToCp932(display).c_str());
    plat::WriteErrorLine(kNoDisplay, display);
    return StartFailed("no display");
  }

  plat::InstanceLock lock(plat::Cp932ToUtf8("ゲーム"));
  int exitCode = 0;
  if (!SettleSingleInstance(lock, exitCode)) return exitCode;

  plat::HWND hwnd = CreateMainWindow();
  if (!hwnd) {
    ErrBox("ウインドウが生成出来ません！");
    return StartFailed("main window");
  }

  if (bTestPlay) NotifyEditorStart();

  if (!appInit(commandLine, showCommand)) {
    ReleaseAll();
    if (bTestPlay) NotifyEditorEnd(0);
    ReleaseMainWindowClass();
    return StartFailed("initialisation");
  }
  // The window was closed during start-up, or a close waits for it (a file read then asked for
  // it, or a hang-up or SIGTERM came, which the window's events turn into a close): the program
  // ends as after any close, and no game thread starts on it, to be stopped in the middle of its
  // first frame. The events are what the pump below would take first anyway.
  plat::PumpWindowEvents();
  plat::MSG waiting;
  if (plat::IsClosing() || plat::PeekMessageA(&waiting, hwnd, plat::WM_CLOSE, plat::WM_CLOSE, plat::PM_NOREMOVE)) {
    const int code = plat::IsClosing() ? 0 : RunMessagePump();
    ReleaseAll();
    ReleaseMainWindowClass();
    return EndStatus(code);
  }

  // What the start-up made lives longer than the guard's exit handler.
  guard.Renew();
  bRunning = true;
  if (!thGame.StartWithHandshake(gameLoop ? gameLoop : GameLoop, nullptr)) {
    bRunning = false;
    ReleaseAll();
    ReleaseMainWindowClass();
    return StartFailed("game thread");
  }

  int code = RunMessagePump();
  ReleaseAll();
  ReleaseMainWindowClass();
  return EndStatus(code);
}
