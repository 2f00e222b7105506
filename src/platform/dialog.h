// Modal dialogs made from templates of our own, shown with GTK 3 on the main thread. The dialog
// keeps its items' state (CP932 text, check marks, selection) itself; the GTK widgets mirror it.
// Tests and display-less runs drive a dialog by a script of actions instead of a person: without a
// script a display-less run presses the default button, and a dialog that cannot be shown at all is
// cancelled (result 0).
#pragma once
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace plat {

constexpr int BN_CLICKED = 0;
constexpr int EN_KILLFOCUS = 0x200;
constexpr int EN_UPDATE = 0x400;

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
  int cx = 0, cy = 0;
  std::vector<DlgItemTemplate> items;
  // Top-left corner on the screen in pixels; the dialog is kept inside the work area. Without a
  // place the dialog is centred.
  bool bPlaced = false;
  int x = 0, y = 0;
};

// The top-left corner that keeps a w x h window at (x, y) wholly inside the work area
// (areaX, areaY, areaW, areaH); a window larger than the area keeps to its top-left.
void PlaceInWorkArea(int& x, int& y, int w, int h, int areaX, int areaY, int areaW, int areaH);

class Dialog;
using HDLG = Dialog*;

// The program's side of a running dialog.
class IDialogHandler {
 public:
  virtual ~IDialogHandler() = default;
  virtual void OnInitDialog(HDLG dlg) = 0;
  // A button pressed (BN_CLICKED), an edit changed (EN_UPDATE) or left (EN_KILLFOCUS); Escape
  // arrives as IDCANCEL.
  virtual void OnCommand(HDLG dlg, int id, int code) = 0;
  // The close box.
  virtual void OnClose(HDLG dlg) = 0;
};

// Runs the dialog modally; returns the value given to EndDialog (0 when it could not be shown).
int RunDialog(const DlgTemplate& tmpl, IDialogHandler& handler);
void EndDialog(HDLG dlg, int result);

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
  enum Kind { Type, Check, Press, Key, Close } kind = Press;
  int id = 0;            // the item (Type, Check, Press) or the key (Key: VK_ESCAPE, VK_RETURN)
  std::string text;      // Type: CP932 characters typed one by one at the caret
  int value = 1;         // Check: the new state
};
// The actions for the next dialog that runs (each call scripts one more dialog, in order). The
// environment variable PLAYER_DIALOG_SCRIPT adds scripts at the first dialog: dialogs separated by
// '|', actions by ',': "type:1003:ABC", "check:1004", "uncheck:1004", "press:1000", "key:escape",
// "key:enter", "close".
void PushDialogScript(std::vector<DialogAction> actions);
void ClearDialogScripts();
std::vector<std::vector<DialogAction>> ParseDialogScripts(const std::string& text);

// A dialog's log line per run, for tests: the template's caption and the result.
struct DialogRecord {
  std::string caption;
  int result = 0;
  bool shown = false;  // a GTK window was shown
  std::vector<std::pair<int, std::string>> texts;  // every item's text (CP932) when it ended
};
std::vector<DialogRecord> GetDialogLog();
void ClearDialogLog();

}  // namespace plat
