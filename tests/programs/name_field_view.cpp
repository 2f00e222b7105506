// name_field_view NAME...: shows the ranking-name dialog on the display for each name (UTF-8), once
// opened with the name as the current one and once with the name typed over it, and prints how the
// name field showed it when OK was pressed, one line a dialog:
//   opened|typed NAME TEXT_AREA TEXT_WIDTH SCROLLED STORED
// (the field's text area and the name laid out in the field's own font, in pixels; how far the field
// had scrolled its text to the left; the name the dialog stored). With PLAYER_DIALOG_SHOT set each
// dialog also leaves a picture of itself. The desktop test judges the numbers.
#include <cstdio>
#include <string>

#include "platform/cp932.h"
#include "platform/dialog.h"
#include "shell/name_dialog.h"

namespace {

plat::DialogAction Action(plat::DialogAction::Kind kind, int id, const std::string& text = "") {
  plat::DialogAction a;
  a.kind = kind;
  a.id = id;
  a.text = text;
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: name_field_view NAME...\n");
    return 2;
  }
  plat::ClearDialogScripts();
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string name = plat::Utf8ToCp932(argv[i]);
    for (const bool typed : {false, true}) {
      std::string target = typed ? std::string("A") : name;
      if (typed)
        plat::PushDialogScript({Action(plat::DialogAction::Type, 1003, name), Action(plat::DialogAction::Press, 1000)});
      else
        plat::PushDialogScript({Action(plat::DialogAction::Press, 1000)});
      plat::ClearDialogLog();
      cNameDialog dialog(&target);
      const int result = dialog.DoModal(0);
      const auto log = plat::GetDialogLog();
      if (result != 1 || log.empty() || !log.back().shown || log.back().edits.size() != 1) {
        std::fprintf(stderr, "name_field_view: the dialog for %s was not shown with its name field\n", argv[i]);
        ++failures;
        continue;
      }
      const auto& view = log.back().edits.front();
      std::printf("%s %s %d %d %d %s\n", typed ? "typed" : "opened", argv[i], view.textArea, view.textWidth,
                  view.scrolled, plat::Cp932ToUtf8(target).c_str());
    }
  }
  return failures ? 1 : 0;
}
