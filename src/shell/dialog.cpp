/*
 * Runs modal dialogs and moves values between program variables and dialog items. DoModal hands
 * the template to the platform, which calls back into OnInitDialog, OnCommand and OnMessage;
 * derived dialogs attach and add their controls once the base OnInitDialog has set hDlg.
 * LoadControls then fills the items, StoreControls reads them back, and End closes the dialog and
 * empties the control list, so storing must come before it.
 */
#include "shell/dialog.h"

#include "platform/input_devices.h"
#include "platform/messages.h"
#include "shell/globals.h"
#include "shell/log.h"

void cControl::Enable(bool enable) { plat::EnableDlgItem(hDlg, wId, enable); }

// Copies the dialog's handle as it is now, so it has to be called after hDlg is set; earlier, the
// control would keep a null handle.
void cControl::Attach(cDialog* dialog, int id) {
  lpDialog = dialog;
  hDlg = dialog ? dialog->hDlg : nullptr;
  wId = static_cast<std::uint16_t>(id);
}

void cEdit::Create(cDialog* dialog, const EDITDESC& desc) {
  Attach(dialog, desc.nId);
  lpTarget = desc.lpTarget;
  Limits.nSize = desc.nSize ? desc.nSize : 4096;
  Limits.nCharsPerLine = desc.nCharsPerLine ? desc.nCharsPerLine : 1024;
  Limits.nLines = desc.nLines ? desc.nLines : 32;
  Limits.bDoubleByte = desc.bDoubleByte;
  const std::string initial = lpTarget ? *lpTarget : std::string();
  plat::SetDlgItemTextA(hDlg, wId, initial);
  Last = {initial, 0, 0};
  // The initial text is made to fit, once.
  bChanging = 1;
  EditText now{plat::GetDlgItemTextA(hDlg, wId, Limits.ByteLimit()), 0, 0};
  // With initial true, a text with too many lines is cut to its first nCharsPerLine characters; a
  // later change of that sort is rejected in favour of Last.
  Last = LimitEditText(now, Last, Limits, true, false);
  plat::SetDlgItemTextA(hDlg, wId, Last.text);
  bChanging = 0;
}

void cEdit::Load() {
  if (lpTarget) plat::SetDlgItemTextA(hDlg, wId, *lpTarget);
}

// Does nothing during LoadControls, so an item not yet filled cannot overwrite its variable.
void cEdit::Store() {
  if (lpDialog && lpDialog->bLoading) return;
  if (lpTarget) *lpTarget = plat::GetDlgItemTextA(hDlg, wId, Limits.ByteLimit());
}

// Passes the edited text through the limiter, which compares it with the last accepted one, and
// writes the result back. Writing it can raise another change notice; bChanging makes that nested
// call return at once.
void cEdit::OnChange() {
  if (bChanging) return;
  bChanging = 1;
  EditText now;
  now.text = plat::GetDlgItemTextA(hDlg, wId, Limits.ByteLimit());
  plat::GetEditSel(hDlg, wId, &now.selStart, &now.selEnd);
  // The high bit means the key is down at this moment.
  const bool backspace = (plat::GetAsyncKeyState(plat::VK_BACK) & 0x8000) != 0;
  const EditText result = LimitEditText(now, Last, Limits, false, backspace);
  plat::SetDlgItemTextA(hDlg, wId, result.text);
  // Set after the text, because the positions refer to the limited text.
  plat::SetEditSel(hDlg, wId, result.selStart, result.selEnd);
  Last = result;
  bChanging = 0;
}

void cRadioButton::Load() { plat::CheckDlgButton(hDlg, wId, lpVar && *lpVar == nValue ? 1 : 0); }

void cRadioButton::Store() {
  if (lpDialog && lpDialog->bLoading) return;
  // An unchecked button writes nothing; otherwise the last button of a group would overwrite the
  // value of the checked one.
  if (lpVar && plat::IsDlgButtonChecked(hDlg, wId)) *lpVar = nValue;
}

void cCheckBox::Load() { plat::CheckDlgButton(hDlg, wId, lpVar ? *lpVar : 0); }

void cCheckBox::Store() {
  if (lpDialog && lpDialog->bLoading) return;
  if (lpVar) *lpVar = plat::IsDlgButtonChecked(hDlg, wId);
}

cDialog::cDialog(plat::DlgTemplate tmpl) : Template(std::move(tmpl)) {
  m_bCreated = 1;
  Init(0, hWndMain);
  SetGeometry(0, 0, 100, 100, 640, 480, 0);
}

// Returns 0 at once if the dialog is already running, so 0 does not always mean that the user
// cancelled.
int cDialog::DoModal(int) {
  if (hDlg) return 0;
  // hDlg is null here, so this just resets the result and the control list left from an earlier
  // run.
  End(0);
  const int result = plat::RunDialog(Template, *this, m_hParent);
  // Cleared so that the same object can be run again.
  hDlg = nullptr;
  m_hWnd = nullptr;
  return result;
}

void cDialog::End(int result) {
  nResult = result;
  vecControls.clear();
  if (hDlg) plat::EndDialog(hDlg, result);
}

void cDialog::LoadControls() {
  bLoading = 1;
  for (cControl* c : vecControls) c->Load();
  bLoading = 0;
}

void cDialog::StoreControls() {
  for (cControl* c : vecControls) c->Store();
}

// The handles come first, since the later steps and the controls' Attach depend on them. A failed
// keyboard hook is reported, but the dialog still opens.
void cDialog::OnInitDialog(plat::HDLG dlg) {
  hDlg = dlg;
  m_hWnd = plat::DialogWindow(dlg);
  vecControls.clear();
  // The dialog's window knows its object (its messages come to this object already).
  plat::SetPropA(m_hWnd, "DLG_CLASS", this);
  // A client size the dialog asked for itself (SetGeometry) wins over the template's; reading the
  // window back below would otherwise forget it.
  const int storedW = m_nClientW, storedH = m_nClientH;
  UpdateStyle();
  Place();
  if (!m_Hook.KeyboardHook(m_hWnd)) ErrBox("KeyboardHookに失敗!");
  UpdateMouse(0, 7);
  m_MouseAtInit = m_Mouse;
  if (storedW > 0 && storedH > 0) SetClientSize(storedW, storedH);
}

LRESULT cDialog::OnMessage(plat::HDLG, UINT msg, WPARAM wParam, LPARAM lParam) {
  return HandleMessage(m_hWnd, msg, wParam, lParam);
}

// WndProc sees WM_CLOSE before End(0) ends the dialog.
LRESULT cDialog::HandleMessage(plat::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int handled = WndProc(hwnd, msg, wParam, lParam);
  if (msg == plat::WM_DESTROY) return 1;
  if (msg == plat::WM_CLOSE) {
    End(0);
    return 1;
  }
  return handled;
}

int cDialog::WndProc(plat::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case plat::WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const plat::NMHDR*>(lParam);
      const int code = hdr ? static_cast<int>(hdr->code) : 0;
      // The first control that returns non-zero takes the notification; a key, below, goes to all
      // controls.
      for (cControl* c : vecControls)
        if (c->OnNotify(code, lParam)) break;
      break;
    }
    case plat::WM_KEYDOWN:
      for (cControl* c : vecControls) c->OnKey(static_cast<int>(wParam), lParam, bHookCtrl != 0);
      break;
    // Sent to the same window, so it comes back through the WM_KEYDOWN case and reaches the
    // controls.
    case WM_HOOK_KEY: plat::SendMessageA(hwnd, plat::WM_KEYDOWN, wParam, lParam); break;
    default: break;
  }
  return cWindow::WndProc(hwnd, msg, wParam, lParam);
}

// The first control with the id ends the search, and just edit fields react. Buttons such as the
// boot dialog's 1000 and 1001 are left to the derived class.
void cDialog::OnCommand(plat::HDLG, int id, int code) {
  for (cControl* c : vecControls) {
    if (c->wId != id) continue;
    if (c->nType == CONTROL_EDIT) {
      if (code == plat::EN_UPDATE) c->OnChange();
      if (code == plat::EN_KILLFOCUS) c->OnLeave();
    }
    return;
  }
}
