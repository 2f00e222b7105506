// Modal dialogs made from templates of our own, shown with GTK 3 on the main thread. The dialog
// keeps its items' state (CP932 text, check marks, selection) itself; the GTK widgets mirror it.
// Each running dialog is also a window of the program (a handle with style, geometry, properties
// and messages), so the window code places it and the keyboard hook sees its keys.
// Tests and display-less runs drive a dialog by a script of actions instead of a person: without a
// script a display-less run presses the default button, and a dialog that cannot be shown at all is
// cancelled (result 0).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_types.h"
#include "platform/window.h"

namespace plat {

constexpr int BN_CLICKED = 0;
constexpr int EN_KILLFOCUS = 0x200;
constexpr int EN_UPDATE = 0x400;

constexpr UINT WM_NOTIFY = 0x004E;
constexpr DWORD DS_MODALFRAME = 0x80;

// What a WM_NOTIFY's lParam points to.
struct NMHDR {
  HWND hwndFrom = nullptr;
  std::uintptr_t idFrom = 0;
  UINT code = 0;
};

enum class DlgItemKind { Static, Bitmap, Button, DefButton, GroupBox, Radio, CheckBox, Edit };

// Positions and sizes in dialog units, as the Windows templates give them. Texts are CP932.
struct DlgItemTemplate {
  int id = 0;
  DlgItemKind kind = DlgItemKind::Static;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string text;
};

struct DlgTemplate {
  std::string caption;
  // Without WS_CAPTION the window has no title bar and no frame decoration; without WS_SYSMENU no
  // close box.
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  int cx = 0, cy = 0;
  std::vector<DlgItemTemplate> items;
  // The template's font: dialog units are measured on it, and the dialog's texts use it.
  std::string fontFace = "ＭＳ Ｐゴシック";  // CP932
  int fontPoints = 9;
};

// Dialog units of a font, as Windows measures them: the average width of the Latin letters and
// the character cell height, in pixels at 96 dots per inch. A dialog unit is baseX / 4 pixels
// across and baseY / 8 pixels down.
struct DialogBaseUnits {
  int baseX = 0, baseY = 0;
  int ToPixelsX(int units) const { return units * baseX / 4; }
  int ToPixelsY(int units) const { return units * baseY / 8; }
};
DialogBaseUnits MeasureDialogBaseUnits(const std::string& faceCp932, int points);

class Dialog;
using HDLG = Dialog*;

// The program's side of a running dialog.
class IDialogHandler {
 public:
  virtual ~IDialogHandler() = default;
  // The window exists (DialogWindow) but is not shown yet; the handler may place it.
  virtual void OnInitDialog(HDLG dlg) = 0;
  // A button pressed (BN_CLICKED), an edit changed (EN_UPDATE) or left (EN_KILLFOCUS); Escape
  // arrives as IDCANCEL.
  virtual void OnCommand(HDLG dlg, int id, int code) = 0;
  // The close box.
  virtual void OnClose(HDLG dlg) = 0;
  // Every other message to the dialog's window: keys the hook posted, WM_NOTIFY, WM_CLOSE, ...
  virtual LRESULT OnMessage(HDLG, UINT, WPARAM, LPARAM) { return 0; }
};

// Runs the dialog modally, owned by `owner` (kept above it; the main window when null); returns
// the value given to EndDialog (0 when it could not be shown). While it runs the dialog's window
// is the active window, and every key it gets goes through the thread's keyboard hooks first.
int RunDialog(const DlgTemplate& tmpl, IDialogHandler& handler, HWND owner = nullptr);
void EndDialog(HDLG dlg, int result);
HWND DialogWindow(HDLG dlg);

bool HasDlgItem(HDLG dlg, int id);
void SetDialogCaption(HDLG dlg, const std::string& text);
void SetDlgItemTextA(HDLG dlg, int id, const std::string& text);
// The item's text cut to `maxBytes` - 1 bytes (as a buffer of that size with its NUL would hold),
// never in the middle of a double-byte character.
std::string GetDlgItemTextA(HDLG dlg, int id, int maxBytes);
void CheckDlgButton(HDLG dlg, int id, int checked);
int IsDlgButtonChecked(HDLG dlg, int id);
void SetEditSel(HDLG dlg, int id, int start, int end);  // byte positions; end -1 or beyond: the end
void GetEditSel(HDLG dlg, int id, int* start, int* end);
void SetDlgItemFocus(HDLG dlg, int id);
void EnableDlgItem(HDLG dlg, int id, bool enable);

// --- Scripts ---
struct DialogAction {
  enum Kind { Type, Check, Press, Key, KeyDown, KeyUp, Close } kind = Press;
  int id = 0;        // the item (Type, Check, Press) or the virtual key (Key, KeyDown, KeyUp)
  std::string text;  // Type: CP932 characters typed one by one at the caret
  int value = 1;     // Check: the new state
};
// The actions for the next dialog that runs (each call scripts one more dialog, in order). The
// environment variable PLAYER_DIALOG_SCRIPT adds scripts at the first dialog: dialogs separated by
// '|', actions by ',': "type:1003:ABC", "check:1004", "uncheck:1004", "press:1000", "close", and
// keys pressed and let go ("key:NAME"), or only pressed or let go ("keydown:NAME", "keyup:NAME"),
// with NAME escape, enter, space, tab, delete, ctrl, left, up, right, down, f1..f12, a letter or a
// digit.
void PushDialogScript(std::vector<DialogAction> actions);
void ClearDialogScripts();
std::vector<std::vector<DialogAction>> ParseDialogScripts(const std::string& text);
// The virtual key of a key name of the scripts; 0 for none.
int VirtualKeyOfName(const std::string& name);

// A dialog's log line per run, for tests: the template's caption and the result.
struct DialogRecord {
  std::string caption;
  int result = 0;
  bool shown = false;                              // a GTK window was shown
  std::vector<std::pair<int, std::string>> texts;  // every item's text (CP932) when it ended
  RECT window;                                     // the whole window on the screen when it ended
  RECT client;                                     // its client area (0, 0, width, height)
  DWORD style = 0;
  // Each edit field as the display showed it when the dialog ended (shown dialogs only), in pixels:
  // the width of its text area, the width of its text laid out in the field's own font, and how far
  // the field had scrolled its text to the left to keep the caret in sight.
  struct EditView {
    int id = 0;
    int textArea = 0;
    int textWidth = 0;
    int scrolled = 0;
  };
  std::vector<EditView> edits;
};
std::vector<DialogRecord> GetDialogLog();
void ClearDialogLog();

}  // namespace plat
