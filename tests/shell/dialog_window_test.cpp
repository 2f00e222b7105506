// The dialogs as windows of the program (display-less, driven by dialog scripts): the keyboard hook
// and its relays, where the start-up and name dialogs go and where they put the pointer, the size
// from the template font, and no frame for a template without a caption.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "draw/dd_device.h"
#include "draw/dd_present.h"
#include "draw/standard_surfaces.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/keyboard_hook.h"
#include "platform/message_box.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "records/boot_data.h"
#include "shell/boot_dialog.h"
#include "shell/dialog.h"
#include "shell/game_main.h"
#include "shell/globals.h"
#include "shell/keyboard_hook.h"
#include "shell/main_window.h"
#include "shell/name_dialog.h"
#include "support/temp_dir.h"

namespace {

using plat::DialogAction;

DialogAction Act(DialogAction::Kind kind, int id = 0) {
  DialogAction a;
  a.kind = kind;
  a.id = id;
  return a;
}

struct KeySeen {
  int key;
  bool ctrl;
  bool operator==(const KeySeen&) const = default;
};

class cKeyRecorder : public cControl {
 public:
  std::vector<KeySeen> keys;
  std::vector<int> notes;
  int answerCode = 0;  // the notification code this control takes
  void OnKey(int key, plat::LPARAM, bool ctrl) override { keys.push_back({key, ctrl}); }
  int OnNotify(int code, plat::LPARAM) override {
    notes.push_back(code);
    return code == answerCode ? 1 : 0;
  }
};

plat::DlgTemplate ProbeTemplate() {
  plat::DlgTemplate t;
  t.caption = "probe";
  t.cx = 100;
  t.cy = 50;
  t.items = {{1000, plat::DlgItemKind::DefButton, 10, 10, 40, 14, "OK"},
             {1003, plat::DlgItemKind::Edit, 10, 30, 40, 12, ""}};
  return t;
}

// Two recording controls; a notification is sent to the dialog once it is set up.
class cProbeDialog : public cDialog {
 public:
  cKeyRecorder first, second;
  void* hookRecord = nullptr;
  cProbeDialog() : cDialog(ProbeTemplate()) {
    first.answerCode = 7;
    second.answerCode = 8;
  }
  void OnInitDialog(plat::HDLG dlg) override {
    cDialog::OnInitDialog(dlg);
    first.Attach(this, 1000);
    second.Attach(this, 1003);
    AddControl(&first);
    AddControl(&second);
    hookRecord = plat::GetPropA(m_hWnd, "cHook");
    plat::NMHDR hdr;
    hdr.hwndFrom = m_hWnd;
    hdr.idFrom = 1003;
    hdr.code = 8;
    plat::SendMessageA(m_hWnd, plat::WM_NOTIFY, 1003, reinterpret_cast<plat::LPARAM>(&hdr));
  }
  void OnCommand(plat::HDLG dlg, int id, int code) override {
    cDialog::OnCommand(dlg, id, code);
    if (id == 1000) End(1);
  }
};

class DialogWindowTest : public ::testing::Test {
 protected:
  TempDir dir;
  plat::HWND main = nullptr;
  plat::RECT mainRect{};

  void SetUp() override {
    StartFreshReport();
    plat::SetDesktopForTests({0, 0, 1280, 1024}, {0, 0, 1280, 1000});
    plat::ClearDialogScripts();
    plat::ClearDialogLog();
    plat::ClearMessageBoxLog();
    plat::ClearMessageBoxAnswers();
    UnhookKeyboard();
    BootData = cBootData();
    bWindowMode = true;
    main = CreateMainWindow();
    ASSERT_NE(main, nullptr);
    MainWnd.Attach(0, nullptr);
    hWndMain = main;
    ASSERT_TRUE(plat::GetWindowRect(main, &mainRect));
  }
  void TearDown() override {
    UnhookKeyboard();
    plat::FailHookInstallsForTests(false);
    if (plat::IsWindow(main)) plat::DestroyWindow(main);
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
    ReleaseMainWindowClass();
    hWndMain = nullptr;
    bWindowMode = true;
    BootData = cBootData();
    plat::SetDesktopForTests({}, {});
  }
  static plat::DialogRecord LastDialog() {
    auto log = plat::GetDialogLog();
    EXPECT_FALSE(log.empty());
    return log.empty() ? plat::DialogRecord{} : log.back();
  }
};

TEST_F(DialogWindowTest, TheHookIsInstalledAndItsKeysReachEveryControl) {
  plat::PushDialogScript({Act(DialogAction::Key, 0x72),      // F3: the hook's own key message
                          Act(DialogAction::Key, 'A'),       // a plain key, re-posted as it is
                          Act(DialogAction::KeyDown, 0x11),  // Ctrl held ...
                          Act(DialogAction::Key, 'A'),       // ... while A is pressed
                          Act(DialogAction::KeyUp, 0x11), Act(DialogAction::Key, 0x09),  // Tab only moves the focus
                          Act(DialogAction::Key, 'B'), Act(DialogAction::Press, 1000)});
  cProbeDialog dialog;
  EXPECT_EQ(dialog.DoModal(0), 1);
  EXPECT_NE(dialog.hookRecord, nullptr);
  EXPECT_EQ(dialog.hookRecord, &dialog.m_Hook);
  const std::vector<KeySeen> want = {{0x72, false}, {'A', false}, {0x11, true}, {'A', true}, {'B', false}};
  EXPECT_EQ(dialog.first.keys, want);
  EXPECT_EQ(dialog.second.keys, want);
  // Offered in list order until one takes it: the first control declines code 8, the second takes it.
  EXPECT_EQ(dialog.first.notes, std::vector<int>{8});
  EXPECT_EQ(dialog.second.notes, std::vector<int>{8});
  EXPECT_TRUE(plat::GetMessageBoxLog().empty());
}

TEST_F(DialogWindowTest, AHookThatCannotBeInstalledIsReportedAndTheDialogStillRuns) {
  plat::FailHookInstallsForTests(true);
  plat::PushDialogScript({Act(DialogAction::Key, 'A'), Act(DialogAction::Press, 1000)});
  cProbeDialog dialog;
  EXPECT_EQ(dialog.DoModal(0), 1);
  const auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "エラー");
  EXPECT_EQ(boxes[0].text, "KeyboardHookに失敗!");
  EXPECT_TRUE(dialog.first.keys.empty()) << "without the hook the dialog sees no key messages";
}

TEST_F(DialogWindowTest, StartUpDialogSitsOverTheMainWindowWithThePointerOnStart) {
  plat::PushDialogScript({Act(DialogAction::Press, 1001)});
  std::int32_t direct3D = 2;
  EXPECT_FALSE(ChooseDrawingMode(direct3D));
  const plat::DialogRecord r = LastDialog();
  EXPECT_EQ(r.window.left - mainRect.left, 133);
  EXPECT_EQ(r.window.top - mainRect.top, 104);
  const plat::POINT p = plat::LastCursorPosSet();
  EXPECT_EQ(p.x - r.window.left, 181);
  EXPECT_EQ(p.y - r.window.top, 198);
  EXPECT_NE(r.style & plat::WS_CAPTION, 0u);
  EXPECT_GT(r.window.bottom - r.window.top, r.client.bottom) << "a caption and a frame around the client area";
}

TEST_F(DialogWindowTest, NameDialogPointerAndNoFrameWithoutACaption) {
  std::string name = "ABC";
  {
    plat::PushDialogScript({Act(DialogAction::Press, 1000)});
    cNameDialog dialog(&name);
    EXPECT_EQ(dialog.DoModal(0), 1);
  }
  plat::DialogRecord r = LastDialog();
  EXPECT_EQ(r.window.left, mainRect.left + 240);
  EXPECT_EQ(r.window.top, mainRect.top + 220);
  plat::POINT p = plat::LastCursorPosSet();
  EXPECT_EQ(p.x, r.window.left + 80);
  EXPECT_EQ(p.y, r.window.top + 65);
  EXPECT_EQ(r.style & plat::WS_CAPTION, 0u);
  EXPECT_EQ(r.window.right - r.window.left, r.client.right) << "no frame";
  EXPECT_EQ(r.window.bottom - r.window.top, r.client.bottom) << "no title bar";

  // Full screen: at (240, 220) of the game's 640 x 480 screen. The 1280 x 1024 desktop shows that
  // screen doubled, with bands of 32 pixels above and below: the point is (480, 32 + 440).
  bWindowMode = false;
  plat::SetWindowFullScreen(main, true);
  {
    plat::PushDialogScript({Act(DialogAction::Press, 1000)});
    cNameDialog dialog(&name);
    dialog.DoModal(0);
  }
  plat::SetWindowFullScreen(main, false);
  r = LastDialog();
  EXPECT_EQ(r.window.left, 480);
  EXPECT_EQ(r.window.top, 472);
  p = plat::LastCursorPosSet();
  EXPECT_EQ(p.x, 480 + 80);
  EXPECT_EQ(p.y, 472 + 65);
}

// The name dialog over a main window near the work area's edges (1280 x 1000 here) is kept on it: a
// negative coordinate becomes 0, and one that would carry the dialog to the right or bottom edge
// is pulled back to end there.
TEST_F(DialogWindowTest, NameDialogIsKeptInsideTheWorkArea) {
  std::string name = "ABC";
  const int mainW = mainRect.right - mainRect.left, mainH = mainRect.bottom - mainRect.top;
  auto placed = [&](int mainX, int mainY) {
    EXPECT_TRUE(plat::SetWindowPos(main, mainX, mainY, mainW, mainH));
    plat::PushDialogScript({Act(DialogAction::Press, 1000)});
    cNameDialog dialog(&name);
    dialog.DoModal(0);
    return LastDialog().window;
  };
  const plat::RECT inside = placed(100, 50);
  EXPECT_EQ(inside.left, 340);
  EXPECT_EQ(inside.top, 270);
  const int w = inside.right - inside.left, h = inside.bottom - inside.top;
  struct Case {
    int mainX, mainY, wantX, wantY;
  } cases[] = {
      {1000, 900, 1280 - w, 1000 - h},           // past the right and bottom edges
      {-300, -250, 0, 0},                         // above and left of the area
      {-300, 900, 0, 1000 - h},                   // one edge of each
      {1280 - w - 241, 1000 - h - 221, 1280 - w - 1, 1000 - h - 1},  // a pixel short of both edges
  };
  for (const Case& c : cases) {
    const plat::RECT r = placed(c.mainX, c.mainY);
    EXPECT_EQ(r.left, c.wantX) << c.mainX << "," << c.mainY;
    EXPECT_EQ(r.top, c.wantY) << c.mainX << "," << c.mainY;
    EXPECT_EQ(r.right - r.left, w);
  }
}

// The pointer as a dialog the main window runs for the game sees it.
bool pointerDuringDialog = false;

TEST_F(DialogWindowTest, FullScreenHidesThePointerAndADialogShowsIt) {
  MainWindowServices& services = GetMainWindowServices();
  const MainWindowServices saved = services;
  services.dialogMode = [](int on) { DDDialogMode(on); };
  services.nameDialog = [] {
    plat::PushDialogScript({Act(DialogAction::Press, 1000)});
    cProbeDialog dialog;
    pointerDuringDialog = false;
    dialog.DoModal(0);
    pointerDuringDialog = plat::PointerShown();
  };
  DDSURFACEINFO info[STD_SURFACE_COUNT];
  BuildStdSurfaceInfo(info);
  DDSURFACEDATA surfaces[STD_SURFACE_COUNT] = {};
  for (const int windowed : {0, 1}) {
    plat::ResetCursorForTests();  // as a freshly started program has it
    ASSERT_TRUE(DDInit(1, main, 640, 480, 32, 0, windowed, 1, 60, 0, surfaces, info, STD_SURFACE_COUNT, 0));
    EXPECT_EQ(plat::PointerShown(), windowed == 1) << "over the game, windowed " << windowed;
    plat::SendMessageA(main, WM_GAME_NAMEDLG, 0, 0);
    EXPECT_TRUE(pointerDuringDialog) << "during the dialog, windowed " << windowed;
    EXPECT_EQ(plat::PointerShown(), windowed == 1) << "after the dialog, windowed " << windowed;
    DDRelease();
  }
  services = saved;
  plat::SetWindowFullScreen(main, false);
  plat::ResetCursorForTests();
}

// The main window's focus as SDL reports it (the main window is the one SDL window alive).
void PushMainFocus(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  for (Uint32 id = 1; id < 100000; ++id)
    if (SDL_GetWindowFromID(id)) e.window.windowID = id;
  ASSERT_NE(e.window.windowID, 0u);
  SDL_PushEvent(&e);
}

void DispatchAll() {
  plat::PumpWindowEvents();
  plat::MSG m;
  while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageA(&m);
}

class cFocusTakingDialog : public cProbeDialog {
 public:
  void OnInitDialog(plat::HDLG dlg) override {
    cProbeDialog::OnInitDialog(dlg);
    // The dialog takes the focus from the main window, and the modal loop reads SDL meanwhile.
    PushMainFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    plat::RefreshWindowsDuringModal();
  }
};

TEST_F(DialogWindowTest, FocusGoingToADialogOfTheProgramLeavesItActive) {
  plat::ShowWindow(main, plat::SW_SHOW);
  DispatchAll();
  ASSERT_TRUE(bActive);
  plat::PushDialogScript({Act(DialogAction::Press, 1000)});
  cFocusTakingDialog dialog;
  EXPECT_EQ(dialog.DoModal(0), 1);
  DispatchAll();
  EXPECT_TRUE(bActive) << "a dialog of the program is no switch to another application";
  // Another program taking the focus is one.
  PushMainFocus(SDL_WINDOWEVENT_FOCUS_LOST);
  DispatchAll();
  EXPECT_FALSE(bActive);
  PushMainFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
  DispatchAll();
  EXPECT_TRUE(bActive);
}

TEST_F(DialogWindowTest, AClientSizeTheDialogStoredWinsOverTheTemplate) {
  // The probe's template is 100 x 50 units; the dialog asks for 300 x 200 pixels itself.
  class cSizedDialog : public cProbeDialog {
   public:
    cSizedDialog() { SetGeometry(300, 200, 100, 100, 640, 480, 0); }
  };
  plat::PushDialogScript({Act(DialogAction::Press, 1000)});
  cSizedDialog dialog;
  EXPECT_EQ(dialog.DoModal(0), 1);
  const plat::DialogRecord r = LastDialog();
  EXPECT_EQ(r.client.right, 300);
  EXPECT_EQ(r.client.bottom, 200);
}

TEST_F(DialogWindowTest, DialogSizeComesFromTheTemplateFont) {
  // "ＭＳ Ｐゴシック" at 9 points is 12 pixels at 96 dots per inch and stands as IPA PGothic, whose
  // 52 Latin letters at that size average 7 pixels ((sum / 26 + 1) / 2) in a 12-pixel cell: a
  // dialog unit is 7/4 pixels across and 12/8 down, not a fixed 2.
  const plat::DialogBaseUnits units = plat::MeasureDialogBaseUnits("ＭＳ Ｐゴシック", 9);
  EXPECT_EQ(units.baseX, 7);
  EXPECT_EQ(units.baseY, 12);
  std::string name;
  plat::PushDialogScript({Act(DialogAction::Press, 1001)});
  std::int32_t direct3D = 2;
  ChooseDrawingMode(direct3D);
  const plat::DialogRecord boot = LastDialog();
  plat::PushDialogScript({Act(DialogAction::Press, 1000)});
  cNameDialog nameDialog(&name);
  nameDialog.DoModal(0);
  const plat::DialogRecord named = LastDialog();
  for (const auto& [what, record, w, h] :
       {std::tuple{"start-up, 222 x 171 units", boot, 388, 256}, std::tuple{"name, 110 x 65 units", named, 192, 97}}) {
    EXPECT_EQ(record.client.right, w) << what;
    EXPECT_EQ(record.client.bottom, h) << what;
  }
}

}  // namespace
