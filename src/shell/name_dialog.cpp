#include "shell/name_dialog.h"

#include "shell/globals.h"
#include "shell/system_ini.h"

using plat::DlgItemKind;

plat::DlgTemplate NameDialogTemplate() {
  plat::DlgTemplate t;
  // No caption: a popup with a modal frame.
  t.style = plat::WS_POPUP | plat::DS_MODALFRAME;
  t.cx = 110;
  t.cy = 65;
  // The name field holds three characters of the template font whole, full-width ones too, inside
  // the toolkit's own padding and frame (about 18 pixels): 35 units, 61 pixels at IPA PGothic's 7/4
  // pixels a unit, with the label moved left to make room.
  t.items = {
      {1075, DlgItemKind::Bitmap, 7, 7, 20, 21, ""},
      {1007, DlgItemKind::Static, 9, 15, 56, 16, "登録名(3文字まで)"},
      {1003, DlgItemKind::Edit, 68, 12, 35, 14, ""},
      {1000, DlgItemKind::DefButton, 30, 35, 50, 18, "OK"},
  };
  return t;
}

std::string* cNameDialog::ChooseTarget(int gameType, std::string* optionName, std::string* playResultName) {
  if (gameType == 5) return optionName;
  return playResultName;
}

cNameDialog::cNameDialog(std::string* target) : cDialog(NameDialogTemplate()) {
  // Over the main window in a window; in full screen at that place of the game's screen, which the
  // desktop shows scaled. The pointer goes onto the dialog.
  plat::POINT at{240, 220};
  plat::RECT main{};
  if (bWindowMode && plat::GetWindowRect(hWndMain, &main)) {
    at.x += main.left;
    at.y += main.top;
  } else if (!bWindowMode && plat::IsWindowFullScreen(hWndMain)) {
    plat::PictureToScreen(hWndMain, &at);
  }
  m_nPosX = at.x;
  m_nPosY = at.y;
  plat::SetCursorPos(m_nPosX + 80, m_nPosY + 65);
  if (target) {
    EDITDESC d;
    d.nId = 1003;
    d.lpTarget = target;
    d.nSize = 4;
    d.nCharsPerLine = 3;
    d.nLines = 1;
    d.bDoubleByte = true;
    vecEditDesc.push_back(d);
  }
}

void cNameDialog::OnInitDialog(plat::HDLG dlg) {
  cDialog::OnInitDialog(dlg);
  vecEdit.assign(vecEditDesc.size(), cEdit());
  for (std::size_t i = 0; i < vecEditDesc.size(); ++i) {
    vecEdit[i].Create(this, vecEditDesc[i]);
    AddControl(&vecEdit[i]);
  }
  LoadControls();
  if (!vecEdit.empty()) {
    plat::SetDlgItemFocus(dlg, vecEdit[0].wId);
    plat::SetEditSel(dlg, vecEdit[0].wId, 0, 0x7FFFFFFF);
  }
  if (SystemIni.English) plat::SetDlgItemTextA(dlg, 1007, "     Name");
  bInitialized = 1;
}

void cNameDialog::OnCommand(plat::HDLG dlg, int id, int code) {
  cDialog::OnCommand(dlg, id, code);
  if (id == 1000) {
    StoreControls();
    End(1);
  } else if (id == 1001) {
    End(0);
  }
}
