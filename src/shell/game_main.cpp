// Program entry. Until the main window and the game thread exist, the entry only starts the report.
#include <string>

#include "shell/log.h"

int GameMain(const std::string& /*commandLine*/) {
  if (!ReportOpen("Report_Game.txt")) return 1;
  ReportPrintf("App : ver %s", "819");
  return 0;
}
