#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "records/window_data.h"
#include "shell/game_main.h"
#include "shell/game_threads.h"
#include "shell/globals.h"
#include "shell/log.h"
#include "shell/main_window.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace {

// Test doubles for the services of the other subsystems; plain functions, so they record into
// globals.
std::vector<std::string> calls;
std::string dialogAnswer;  // empty: the dialog is cancelled
bool actionResult = true;
std::string proposedName;

void Record(const std::string& s) { calls.push_back(s); }

// What the stage and replay services do besides answering: 0 nothing; 1 ask for a close on this
// thread and on a thread of their own, as the readers do on a damaged file; 2 that, and then an
// Escape key taken from the queue and handled, as the loader's own loop does while it reads.
int serviceCloses = 0;

void AskForClosesAsReadersDo() {
  if (serviceCloses == 0) return;
  plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
  std::thread([] { plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0); }).join();
  if (serviceCloses == 2) {
    plat::PostMessageA(hWndMain, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, plat::WM_KEYDOWN, plat::WM_KEYDOWN, plat::PM_REMOVE))
      plat::DispatchMessageA(&m);
  }
}

MainWindowServices Doubles() {
  MainWindowServices s;
  s.dialogMode = [](int on) { Record(on ? "dialog mode on" : "dialog mode off"); };
  s.nameDialog = [] { Record("name dialog"); };
  s.fileDialog = [](int mode, std::string& path) {
    Record("file dialog " + std::to_string(mode) + " [" + path + "]");
    if (dialogAnswer.empty()) return false;
    path = dialogAnswer;
    return true;
  };
  s.startFreeStage = [](const std::string& p) {
    Record("start " + p);
    AskForClosesAsReadersDo();
    return actionResult;
  };
  s.loadReplay = [](const std::string& p) {
    Record("load replay " + p);
    AskForClosesAsReadersDo();
    return actionResult;
  };
  s.makeReplayFileName = [](std::string& name) {
    if (proposedName.empty()) return false;
    name = proposedName;
    return true;
  };
  s.saveReplay = [](int which, const std::string& p) {
    Record("save replay " + std::to_string(which) + " " + p);
    return actionResult;
  };
  s.stopMusic = [] { LogPuts("music stopped"); };
  s.requestPlayClose = [] { Record("play close requested"); };
  return s;
}

// Pumps the main thread's messages until the condition holds (or the wait's limit passes, so a
// fault fails the test instead of hanging it).
template <typename F>
bool PumpUntil(F&& done) {
  return WaitUntil(done, [] {
    PumpWaitingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
}

class MainWindowTest : public ::testing::Test {
 protected:
  TempDir dir;
  plat::HWND hwnd = nullptr;

  void SetUp() override {
    StartFreshReport();
    plat::ResetClosingForTests();
    plat::SetDesktopForTests({0, 0, 1280, 1024}, {0, 0, 1280, 1000});
    calls.clear();
    dialogAnswer.clear();
    proposedName.clear();
    actionResult = true;
    serviceCloses = 0;
    SetMainWindowServices(Doubles());
    bWindowMode = true;
    bRunning = true;
    bActive = false;
    hwnd = CreateMainWindow();
    ASSERT_NE(hwnd, nullptr);
    MainWnd.Attach(0, nullptr);
    hWndMain = hwnd;
    std::filesystem::create_directories("user_data");
  }
  void TearDown() override {
    if (plat::IsWindow(hwnd)) plat::DestroyWindow(hwnd);
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
    ReleaseMainWindowClass();
    SetMainWindowServices({});
    LogSetFile(0, "EC_Game.txt");
    plat::SetDesktopForTests({}, {});
    plat::ResetClosingForTests();
    bRunning = false;
    bWindowMode = true;  // some tests play full screen
  }

  // Sends a dialog request from another thread, as the game thread does, and serves only that
  // request here (a close it asks for stays in the queue).
  int Request(plat::UINT msg, plat::WPARAM wParam = 0) {
    std::atomic<int> result{-1};
    std::thread sender([&] { result = SendDialogRequest(msg, wParam); });
    plat::MSG m;
    EXPECT_TRUE(WaitUntil([&] { return result != -1; },
                          [&] {
                            if (plat::PeekMessageA(&m, nullptr, 0xC7F0, 0xC7F0, plat::PM_REMOVE))
                              plat::DispatchMessageA(&m);
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                          }));
    sender.join();
    return result;
  }
};

TEST_F(MainWindowTest, ClientAreaIs640By480AndTheWindowIsCentred) {
  plat::RECT client, outer;
  ASSERT_TRUE(plat::GetClientRect(hwnd, &client));
  ASSERT_TRUE(plat::GetWindowRect(hwnd, &outer));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  int w = outer.right - outer.left, h = outer.bottom - outer.top;
  EXPECT_EQ(w, 640 + MainWnd.m_nNonClientW);
  EXPECT_EQ(h, 480 + MainWnd.m_nNonClientH);
  EXPECT_EQ(outer.left, (1280 - w) / 2);
  EXPECT_EQ(outer.top, (1024 - h) / 2);
}

TEST_F(MainWindowTest, DialogRequestsEndTheirHandshakeWithTheRightResult) {
  struct Case {
    plat::UINT msg;
    plat::WPARAM wParam;
    std::string proposed, answer;
    bool actionOk;
    int result;
    std::vector<std::string> calls;
    int closes;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {WM_GAME_OPENSTAGE, 0, "", "a.stg4_1", true, 1,
       {"dialog mode on", "file dialog 0 []", "dialog mode off", "start a.stg4_1"}, 0},
      {WM_GAME_OPENSTAGE, 0, "", "", true, 0, {"dialog mode on", "file dialog 0 []", "dialog mode off"}, 0},
      // A stage that cannot be started after a confirmed dialog ends the request as failed, and the
      // title goes on.
      {WM_GAME_OPENSTAGE, 0, "", "bad.stg4_1", false, 0,
       {"dialog mode on", "file dialog 0 []", "dialog mode off", "start bad.stg4_1"}, 0},
      {WM_GAME_OPENREPLAY, 0, "", "r.rpl4_819", true, 1,
       {"dialog mode on", "file dialog 1 []", "dialog mode off", "load replay r.rpl4_819"}, 0},
      {WM_GAME_SAVEREPLAY, 1, "s_001", "s_001.rpl4_819", true, 1,
       {"dialog mode on", "file dialog 2 [s_001]", "dialog mode off", "save replay 1 s_001.rpl4_819"}, 0},
      // A replay that cannot be read or written ends the request as failed, and the game goes on.
      {WM_GAME_OPENREPLAY, 0, "", "bad.rpl4_819", false, 0,
       {"dialog mode on", "file dialog 1 []", "dialog mode off", "load replay bad.rpl4_819"}, 0},
      {WM_GAME_SAVEREPLAY, 0, "s_002", "ro/s_002.rpl4_819", false, 0,
       {"dialog mode on", "file dialog 2 [s_002]", "dialog mode off", "save replay 0 ro/s_002.rpl4_819"}, 0},
      // No proposed name: no dialog, and the sender is still released with 0.
      {WM_GAME_SAVEREPLAY, 0, "", "x", true, 0, {}, 0},
      {WM_GAME_NAMEDLG, 0, "", "", true, 0, {"dialog mode on", "name dialog", "dialog mode off"}, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    calls.clear();
    plat::ResetClosePostCount();
    proposedName = c.proposed;
    dialogAnswer = c.answer;
    actionResult = c.actionOk;
    EXPECT_EQ(Request(c.msg, c.wParam), c.result) << c.msg << " " << c.answer;
    EXPECT_EQ(calls, c.calls) << c.msg << " " << c.answer;
    EXPECT_EQ(plat::ClosePostCount(), c.closes) << c.msg << " " << c.answer;
    plat::MSG m;  // the close asked for is not carried out here: the next case needs the window
    while (plat::PeekMessageA(&m, hwnd, plat::WM_CLOSE, plat::WM_CLOSE, plat::PM_REMOVE)) {
    }
  }
}

// The closes in the main window's queue, taken out.
int TakeCloses(plat::HWND hwnd) {
  int n = 0;
  plat::MSG m;
  while (plat::PeekMessageA(&m, hwnd, plat::WM_CLOSE, plat::WM_CLOSE, plat::PM_REMOVE)) ++n;
  return n;
}

TEST_F(MainWindowTest, AStageOrReplayThatFailsToLoadTakesItsReadersClosesAlong) {
  struct Case {
    plat::UINT msg;
    bool loads;
    int serviceCloses;
    int closesBefore;  // asked for before the request
    int closesAfter;   // waiting in the queue after it
  };
  // clang-format off
  const Case cases[] = {
      // A damaged file: the readers' closes go with it; the title stays.
      {WM_GAME_OPENSTAGE,  false, 1, 0, 0},
      {WM_GAME_OPENREPLAY, false, 1, 0, 0},
      // A file that loads keeps every close asked for while it was read.
      {WM_GAME_OPENSTAGE,  true,  1, 0, 2},
      {WM_GAME_OPENREPLAY, true,  1, 0, 2},
      // A person's close (Escape handled while the file is read, or asked for before) is kept.
      {WM_GAME_OPENSTAGE,  false, 2, 0, 1},
      {WM_GAME_OPENREPLAY, false, 2, 0, 1},
      {WM_GAME_OPENSTAGE,  false, 1, 1, 1},
      {WM_GAME_OPENREPLAY, false, 0, 1, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    TakeCloses(hwnd);
    for (int i = 0; i < c.closesBefore; ++i) plat::PostMessageA(hwnd, plat::WM_CLOSE, 0, 0);
    dialogAnswer = "chosen";
    actionResult = c.loads;
    serviceCloses = c.serviceCloses;
    EXPECT_EQ(Request(c.msg), c.loads ? 1 : 0) << c.msg << " " << c.serviceCloses;
    EXPECT_EQ(TakeCloses(hwnd), c.closesAfter) << c.msg << " loads " << c.loads << " " << c.serviceCloses;
  }
  // A close asked for after the request reaches the window at once again.
  plat::PostMessageA(hwnd, plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(TakeCloses(hwnd), 1);
}

TEST_F(MainWindowTest, RequestsWithoutTheirDialogStillEnd) {
  SetMainWindowServices({});
  EXPECT_EQ(Request(WM_GAME_OPENSTAGE), 0);
  EXPECT_EQ(Request(WM_GAME_NAMEDLG), 0);
  EXPECT_EQ(bNameDialogDone.load(), 1);
}

TEST_F(MainWindowTest, CloseReleasesAWaitingSenderAndShutsDownInOrder) {
  LogSetFile(1, "EC_Game.txt");
  ASSERT_TRUE(thGame.StartWithHandshake(GameLoop, nullptr));  // inactive: it only sleeps
  plat::PostMessageA(hwnd, plat::WM_CLOSE, 0, 0);
  std::atomic<int> result{-1};
  dialogAnswer = "never.stg4_1";
  std::thread sender([&] { result = SendDialogRequest(WM_GAME_OPENSTAGE, 0); });
  // Wait until the request sits in the queue behind WM_CLOSE.
  plat::MSG m;
  EXPECT_TRUE(WaitUntil([&] { return plat::PeekMessageA(&m, nullptr, 0xC7F0, 0xC7F0, plat::PM_NOREMOVE) != 0; }));
  bool quit = false;
  WaitUntil([&] { return quit; },
            [&] {
              while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
                if (m.message == plat::WM_QUIT) {
                  quit = true;
                  break;
                }
                plat::DispatchMessageA(&m);
              }
              if (!quit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
  sender.join();
  EXPECT_TRUE(quit);
  EXPECT_EQ(result.load(), 0);
  EXPECT_TRUE(calls.empty()) << "the request must not run after the close";
  EXPECT_FALSE(plat::IsWindow(hwnd));
  EXPECT_EQ(hWndMain, nullptr);
  EXPECT_FALSE(thGame.IsRunning());
  // The thread class's own lines ("Exit A".."Exit E") interleave with the game thread's line as the
  // threads run; the order of the shutdown steps is what counts.
  std::vector<std::string> lines;
  std::string log = dir.Read("EC_Game.txt"), line;
  for (char c : log) {
    if (c == '\n') {
      if (line.rfind("Exit ", 0) != 0) lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"WM_CLOSE 成功！", "music stopped", "thPause.Exit()", "GameLoop WM_QUIT!",
                                             "thGame.Exit()", "WM_DESTROY"}));
  // The placement of the centred window.
  int w = 640 + MainWnd.m_nNonClientW, h = 480 + MainWnd.m_nNonClientH;
  EXPECT_EQ(
      dir.Read("user_data/Window.dat"),
      ByteBuilder().I32(819).I32(5).I32((1280 - w) / 2).I32((1024 - h) / 2).I32(640).I32(480).I32(0).I32(0).bytes);
}

TEST_F(MainWindowTest, NewRequestsFailAtOnceWhileClosing) {
  plat::BeginClosing();
  std::atomic<int> result{-1};
  std::thread sender([&] { result = SendDialogRequest(WM_GAME_NAMEDLG, 0); });
  sender.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(MainWindowTest, CloseWhileAPauseLoopRunsEndsThePauseThreadFirst) {
  ASSERT_TRUE(thPause.StartWithHandshake(
      [](void*) -> unsigned {
        plat::MSG m;
        for (;;) {
          if (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE) && m.message == plat::WM_QUIT) return 1;
          plat::Sleep(1);
        }
      },
      nullptr));
  plat::PostMessageA(hwnd, plat::WM_CLOSE, 0, 0);
  PumpWaitingMessages();
  EXPECT_TRUE(plat::IsWindow(hwnd));
  EXPECT_EQ(calls, std::vector<std::string>{"play close requested"});
  thPause.WaitEnd();
  // The play code sees its close request and closes again.
  plat::PostMessageA(hwnd, plat::WM_CLOSE, 0, 0);
  PumpWaitingMessages();
  EXPECT_FALSE(plat::IsWindow(hwnd));
}

TEST_F(MainWindowTest, NothingIsSavedWhileMinimisedOrInFullScreen) {
  bWindowMode = false;
  plat::PostMessageA(hwnd, plat::WM_CLOSE, 0, 0);
  PumpWaitingMessages();
  EXPECT_FALSE(plat::IsWindow(hwnd));
  EXPECT_FALSE(dir.Exists("user_data/Window.dat"));
}

TEST_F(MainWindowTest, ClosingMaximisedStoresItAndClosingMinimisedStoresNothing) {
  plat::ShowWindow(hwnd, plat::SW_SHOWMAXIMIZED);
  plat::PostMessageA(hwnd, plat::WM_CLOSE, 0, 0);
  PumpWaitingMessages();
  std::string bytes = dir.Read("user_data/Window.dat");
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(bytes.substr(24, 4), std::string("\x01\0\0\0", 4));

  std::filesystem::remove("user_data/Window.dat");
  plat::MSG m;  // the first window's WM_QUIT
  while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
  }
  plat::ResetClosingForTests();
  ReleaseMainWindowClass();
  hwnd = CreateMainWindow();
  ASSERT_NE(hwnd, nullptr);
  hWndMain = hwnd;
  plat::ShowWindow(hwnd, plat::SW_MINIMIZE);
  plat::PostMessageA(hwnd, plat::WM_CLOSE, 0, 0);
  PumpWaitingMessages();
  EXPECT_FALSE(plat::IsWindow(hwnd));
  EXPECT_FALSE(dir.Exists("user_data/Window.dat"));
}

TEST_F(MainWindowTest, PlaceMovesAWindowPartlyOffTheWorkAreaBackOntoIt) {
  cWindow dialog;
  dialog.m_hWnd = hwnd;  // any window will do for the geometry
  dialog.SetGeometry(640, 480, 100, 100, 640, 480, kMainWindowStyle);
  int w = 640 + dialog.m_nNonClientW, h = 480 + dialog.m_nNonClientH;
  dialog.m_nPosX = 1000;
  dialog.m_nPosY = -20;
  dialog.Place();
  plat::RECT rc;
  ASSERT_TRUE(plat::GetWindowRect(hwnd, &rc));
  EXPECT_EQ(rc.left, 1280 - w);
  EXPECT_EQ(rc.top, 0);
  EXPECT_EQ(rc.right - rc.left, w);
  EXPECT_EQ(rc.bottom - rc.top, h);
}

struct NestingWindow : cWindow {
  int commands = 0;
  void OnCommand(plat::WPARAM, plat::LPARAM) override {
    ++commands;
    WndProc(m_hWnd, plat::WM_COMMAND, 2, 0);  // arrives through a nested loop while busy
  }
};

TEST_F(MainWindowTest, ACommandArrivingDuringACommandIsDropped) {
  NestingWindow w;
  EXPECT_EQ(w.WndProc(hwnd, plat::WM_COMMAND, 1, 0), 1);
  EXPECT_EQ(w.commands, 1);
  EXPECT_EQ(w.WndProc(hwnd, plat::WM_COMMAND, 3, 0), 1);  // the busy flag was cleared
  EXPECT_EQ(w.commands, 2);
}

TEST_F(MainWindowTest, EscapeClosesTheProgram) {
  plat::PostMessageA(hwnd, plat::WM_KEYDOWN, plat::VK_ESCAPE, 1);
  EXPECT_TRUE(PumpUntil([&] { return !plat::IsWindow(hwnd); }));
  EXPECT_EQ(plat::ClosePostCount(), 1);
}

TEST_F(MainWindowTest, ShownWindowWithoutADisplayIsActive) {
  EXPECT_FALSE(bActive);
  plat::ShowWindow(hwnd, plat::SW_SHOW);
  EXPECT_TRUE(PumpUntil([] { return bActive.load(); }));
}

TEST_F(MainWindowTest, ANestedPumpPassesWmQuitOn) {
  plat::PostMessageA(hwnd, plat::WM_NULL, 0, 0);
  plat::PostQuitMessage(3);
  EXPECT_FALSE(PumpWaitingMessages());
  plat::MSG m;
  ASSERT_TRUE(plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE));
  EXPECT_EQ(m.message, plat::WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(MainWindowTest, WindowDataClampKeepsTheWholeWindowOnTheDesktop) {
  int w = 640 + MainWnd.m_nNonClientW, h = 480 + MainWnd.m_nNonClientH;
  struct Case {
    int x, y, wantX, wantY;
  } cases[] = {
      {-50, 99999, 0, 1000 - h},
      {99999, -7, 1280 - w, 0},
      {1280, 1000, 1280 - w, 1000 - h},  // at the right and bottom edge itself
      {100, 200, 100, 200},
  };
  for (const Case& c : cases) {
    dir.Write("user_data/Window.dat",
              ByteBuilder().I32(819).I32(5).I32(c.x).I32(c.y).I32(640).I32(480).I32(0).I32(0).bytes);
    cWindowData data;
    ASSERT_EQ(data.Load("user_data\\Window.dat"), 1);
    EXPECT_EQ(data.x, c.wantX) << c.x;
    EXPECT_EQ(data.y, c.wantY) << c.y;
  }
}

}  // namespace
