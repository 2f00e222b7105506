// The program's modal dialogs: a list of control objects that move values between program
// variables and the dialog's items, over the platform's dialogs (GTK, or a script in tests).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "shell/edit_limiter.h"
#include "shell/keyboard_hook.h"
#include "shell/window_base.h"

class cDialog;

// Control types.
constexpr int CONTROL_PLAIN = 0;
constexpr int CONTROL_EDIT = 3;
constexpr int CONTROL_LABEL = 4;
constexpr int CONTROL_CHECKBOX = 5;
constexpr int CONTROL_RADIO = 6;

class cControl {
 public:
  virtual ~cControl() = default;
  virtual void Enable(bool enable);
  virtual void Load() {}   // program value -> item
  virtual void Store() {}  // item -> program value
  virtual void OnChange() {}
  virtual int OnNotify(int /*code*/, plat::LPARAM /*lParam*/) { return 0; }
  virtual void Refresh() {}
  virtual void OnLeave() {}
  virtual void Redraw() {}
  virtual void OnKey(int /*key*/, plat::LPARAM /*lParam*/, bool /*ctrl*/) {}

  void Attach(cDialog* dialog, int id);

  cDialog* lpDialog = nullptr;
  plat::HDLG hDlg = nullptr;
  std::int32_t nType = CONTROL_PLAIN;
  std::uint16_t wId = 0;
  std::string strName;
};

// What a dialog gives to create an edit field.
struct EDITDESC {
  int nId = 0;
  std::string* lpTarget = nullptr;
  int nSize = 0;          // 0: 4096
  int nCharsPerLine = 0;  // 0: 1024
  int nLines = 0;         // 0: 32
  bool bDoubleByte = false;
};

class cEdit : public cControl {
 public:
  cEdit() { nType = CONTROL_EDIT; }
  void Create(cDialog* dialog, const EDITDESC& desc);
  void Load() override;
  void Store() override;
  void OnChange() override;

  std::string* lpTarget = nullptr;
  EditLimits Limits;
  int bChanging = 0;
  EditText Last;  // the last accepted text and its selection
};

// A radio button stands for one value of an int variable.
class cRadioButton : public cControl {
 public:
  cRadioButton() { nType = CONTROL_RADIO; }
  void Load() override;
  void Store() override;
  std::int32_t* lpVar = nullptr;
  std::int32_t nValue = 0;
};

class cCheckBox : public cControl {
 public:
  cCheckBox() { nType = CONTROL_CHECKBOX; }
  void Load() override;
  void Store() override;
  std::int32_t* lpVar = nullptr;
};

// A modal dialog of the program: a window (placed, measured and given messages as every window of
// the program is) run from a template, with the main window as its parent.
class cDialog : public cWindow, public plat::IDialogHandler {
 public:
  explicit cDialog(plat::DlgTemplate tmpl);
  ~cDialog() override = default;

  // The value given to End, or 0 when the dialog is already running.
  int DoModal(int param = 0);
  void End(int result);
  void LoadControls();
  void StoreControls();
  void AddControl(cControl* control) { vecControls.push_back(control); }

  // Derived dialogs call these first. The base part places the dialog at its stored position
  // (kept inside the work area) and hooks the keyboard for it.
  void OnInitDialog(plat::HDLG dlg) override;
  void OnCommand(plat::HDLG dlg, int id, int code) override;
  // The window's own command handler stays reachable beside the dialog's.
  using cWindow::OnCommand;
  // The close box ends the dialog with 0.
  void OnClose(plat::HDLG) override { End(0); }
  // Messages to the dialog's window go to its message handler.
  LRESULT OnMessage(plat::HDLG, UINT msg, WPARAM wParam, LPARAM lParam) override;

  // The program's dialogs handle their messages this way: WM_CLOSE ends the dialog with 0.
  LRESULT HandleMessage(plat::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Relays: WM_NOTIFY to the controls' OnNotify, WM_KEYDOWN to every control's OnKey (with the
  // hook's Ctrl state), the hook's WM_HOOK_KEY back to the dialog as WM_KEYDOWN.
  int WndProc(plat::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

  cHook m_Hook;
  plat::DlgTemplate Template;
  std::vector<cControl*> vecControls;
  std::int32_t bLoading = 0;
  std::int32_t nResult = 0;
  std::int32_t bInitialized = 0;
  plat::HDLG hDlg = nullptr;
};
