/*
 * Asks at start-up for Direct3D or DirectDraw and keeps the answer in Boot.dat. ChooseDrawingMode
 * loads BootData and, unless asking is turned off, runs cBootDlg. The dialog's controls point
 * straight at BootData's fields: OnInitDialog fills the items from them, and the start button
 * stores them back and saves the file.
 */
#include "shell/boot_dialog.h"

#include "platform/messages.h"
#include "records/boot_data.h"
#include "records/system_data.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/log.h"
#include "shell/main_window.h"
#include "shell/system_ini.h"

using plat::DlgItemKind;

// The ids here are the link to the rest of the class: the constructor, OnInitDialog and OnCommand
// use the same numbers, so a changed id has to change there too.
plat::DlgTemplate BootDialogTemplate() {
  plat::DlgTemplate t;
  // A modal frame with a caption and no system menu.
  t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::DS_MODALFRAME;
  t.cx = 222;
  t.cy = 171;
  t.items = {
      {1075, DlgItemKind::Bitmap, 7, 7, 20, 21, ""},
      {1006, DlgItemKind::GroupBox, 15, 15, 190, 55, "描画モード"},
      {1002, DlgItemKind::Radio, 20, 30, 42, 10, "Direct3D"},
      {1003, DlgItemKind::Radio, 80, 30, 45, 10, "DirectDraw"},
      {1005, DlgItemKind::Static, 20, 50, 177, 12, "詳細な設定は環境設定ファイル「System.ini」で行って下さい。"},
      {1004, DlgItemKind::CheckBox, 50, 85, 120, 10, "次回からこのダイアログを表示しない"},
      {1000, DlgItemKind::DefButton, 80, 105, 50, 25, "ゲーム開始"},
      {1001, DlgItemKind::Button, 80, 140, 50, 18, "ゲーム中止"},
  };
  return t;
}

// With the main window at (100, 50) the dialog goes to (233, 154) and the pointer to (414, 352).
cBootDlg::cBootDlg() : cDialog(BootDialogTemplate()) {
  // Over the middle of the main window as the window code keeps its place, with the pointer on
  // "ゲーム開始".
  m_nPosX = MainWnd.m_nPosX + 320 - 187;
  m_nPosY = MainWnd.m_nPosY + 240 - 136;
  plat::SetCursorPos(static_cast<int>(m_nPosX + 181.9), static_cast<int>(m_nPosY + 198.9));
  vecRadio.resize(2);
  vecCheck.resize(1);
  vecStatic.resize(2);
  // Both radio buttons share nDrawMode; the checked one writes its own nValue, 1 or 0.
  VecAt(vecRadio, 0).wId = 1002;
  VecAt(vecRadio, 0).lpVar = &BootData.nDrawMode;
  VecAt(vecRadio, 0).nValue = 1;
  VecAt(vecRadio, 1).wId = 1003;
  VecAt(vecRadio, 1).lpVar = &BootData.nDrawMode;
  VecAt(vecRadio, 1).nValue = 0;
  VecAt(vecCheck, 0).wId = 1004;
  VecAt(vecCheck, 0).lpVar = &BootData.bNoAsk;
  VecAt(vecStatic, 0).wId = 1005;
}

cControl* FindControl(std::vector<cCheckBox>& list, int id) {
  for (cCheckBox& c : list)
    if (c.wId == id) return &c;
  DebugBoxPrintf("コントロールID 【%u】 が見つかりません！", static_cast<unsigned>(id));
  plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
  return nullptr;
}

// The base call comes first: it sets hDlg, which Attach copies into each control, and empties the
// control list. The list keeps addresses of vector elements, so the three vectors must not be
// resized while the dialog runs.
void cBootDlg::OnInitDialog(plat::HDLG dlg) {
  cDialog::OnInitDialog(dlg);
  plat::SetDialogCaption(dlg, SystemData.strTitle);
  for (cRadioButton& c : vecRadio) {
    c.Attach(this, c.wId);
    AddControl(&c);
  }
  for (cCheckBox& c : vecCheck) {
    c.Attach(this, c.wId);
    AddControl(&c);
  }
  for (cControl& c : vecStatic) {
    if (c.wId == 0) continue;  // the spare entry belongs to no item
    c.Attach(this, c.wId);
    AddControl(&c);
  }
  // Works through the control list, so it has to follow the AddControl calls.
  LoadControls();
  if (SystemIni.English) {
    plat::SetDlgItemTextA(dlg, 1006, "Drawing mode");
    plat::SetDlgItemTextA(dlg, 1000, "Start");
    plat::SetDlgItemTextA(dlg, 1001, "Cancel");
    // FindControl takes check boxes, so the label is searched for here, with the same report and
    // close request if it is absent.
    cControl* label = nullptr;
    for (cControl& c : vecStatic)
      if (c.wId == 1005) label = &c;
    if (label) {
      plat::SetDlgItemTextA(dlg, 1005, "Configure the detail settings at \"System.ini\".");
    } else {
      DebugBoxPrintf("コントロールID 【%u】 が見つかりません！", 1005u);
      plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
    }
    if (cControl* check = FindControl(vecCheck, 1004))
      plat::SetDlgItemTextA(dlg, check->wId, "Do not ask this dialog again");
  }
  bInitialized = 1;
}

void cBootDlg::OnCommand(plat::HDLG dlg, int id, int code) {
  cDialog::OnCommand(dlg, id, code);
  if (id == 1000) {
    // Stored before End, which empties the control list. Cancelling skips this, so BootData and
    // its file keep their old values.
    StoreControls();
    BootData.Save("user_data\\Boot.dat");
    End(1);
  } else if (id == 1001) {
    End(0);
  }
  // Anything else, Escape (IDCANCEL) included, leaves the dialog open.
}

bool ChooseDrawingMode(std::int32_t& direct3D) {
  BootData.Load("user_data\\Boot.dat");
  if (BootData.bNoAsk == 0) {
    cBootDlg dialog;
    // Cancel and the close box both give 0; direct3D is then left untouched.
    if (dialog.DoModal(0) == 0) return false;
  }
  direct3D = BootData.nDrawMode == 1 ? 1 : 0;
  return true;
}
