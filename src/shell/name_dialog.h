// The ranking-name dialog: a name of up to three characters, single- or double-byte.
#pragma once
#include <string>
#include <vector>

#include "shell/dialog.h"

class cNameDialog : public cDialog {
 public:
  // `target` receives the name on OK; without one the dialog has no edit field.
  explicit cNameDialog(std::string* target);
  void OnInitDialog(plat::HDLG dlg) override;
  void OnCommand(plat::HDLG dlg, int id, int code) override;

  std::vector<EDITDESC> vecEditDesc;
  std::vector<cEdit> vecEdit;

  // The string the name goes to: the options' default name when the title choice is the option
  // item (game type 5), else the play scene's result name when a play scene exists, else none.
  static std::string* ChooseTarget(int gameType, std::string* optionName, std::string* playResultName);
};

plat::DlgTemplate NameDialogTemplate();
