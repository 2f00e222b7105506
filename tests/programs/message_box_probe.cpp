// message_box_probe TYPE CAPTION: shows the program's message box of TYPE (ok, okcancel, yesno or
// yesnocancel) captioned CAPTION, with no main window behind it, as the double-start question is
// shown, and prints the answer: ok, cancel, yes or no. The desktop tests answer it with keys and
// window actions.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/message_box.h"

int main(int argc, char** argv) {
  struct Kind {
    const char* name;
    plat::UINT type;
  };
  static const Kind kinds[] = {{"ok", plat::MB_OK},
                               {"okcancel", plat::MB_OKCANCEL},
                               {"yesno", plat::MB_YESNO},
                               {"yesnocancel", plat::MB_YESNOCANCEL}};
  if (argc != 3) {
    std::fprintf(stderr, "usage: message_box_probe ok|okcancel|yesno|yesnocancel CAPTION\n");
    return 1;
  }
  for (const Kind& kind : kinds) {
    if (std::strcmp(argv[1], kind.name) != 0) continue;
    const int answer = plat::MessageBoxA(nullptr, "probe", argv[2], kind.type);
    const char* word = answer == plat::IDYES      ? "yes"
                       : answer == plat::IDNO     ? "no"
                       : answer == plat::IDCANCEL ? "cancel"
                       : answer == plat::IDOK     ? "ok"
                                                  : "?";
    std::printf("%s\n", word);
    return 0;
  }
  std::fprintf(stderr, "message_box_probe: unknown type %s\n", argv[1]);
  return 1;
}
