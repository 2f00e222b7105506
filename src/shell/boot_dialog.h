// The start-up dialog: Direct3D or DirectDraw, and whether to ask again (user_data\Boot.dat).
#pragma once
#include <vector>

#include "shell/dialog.h"

class cBootDlg : public cDialog {
 public:
  cBootDlg();
  void OnInitDialog(plat::HDLG dlg) override;
  void OnCommand(plat::HDLG dlg, int id, int code) override;

  std::vector<cRadioButton> vecRadio;  // 1002 Direct3D (1), 1003 DirectDraw (0)
  std::vector<cCheckBox> vecCheck;     // 1004 do not ask again
  std::vector<cControl> vecStatic;     // 1005, and one unattached entry
};

// The check box with this id, or null (then a debug box, and the program is told to close).
cControl* FindControl(std::vector<cCheckBox>& list, int id);

// The dialog's template (resource 103).
plat::DlgTemplate BootDialogTemplate();

// The start-up choice of the renderer when System.ini leaves it open: Boot.dat is read (missing:
// Direct3D, ask), the dialog runs unless the user asked not to be asked again, and `direct3D`
// becomes 1 for Direct3D, else 0. False when the dialog was cancelled (the program ends quietly).
bool ChooseDrawingMode(std::int32_t& direct3D);
