/*
 * Starts a single stage outside the normal course of play. Progress is reset before loading, and
 * the stage number, lives and file name are filled in only after the load succeeds, so a failed
 * load leaves the progress reset.
 */
#include "records/free_stage.h"

#include <cstring>

#include "platform/win_types.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/stage_loader.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "shell/path_helpers.h"

namespace {

// Index into the system data's lists of lives.
constexpr int kFreePlayKind = 2;
constexpr int kUnlimitedLives = 999999;

}  // namespace

int StartFreeStage(const char* lpFileName, int bFindNumbered) {
  // A name that does not fit the program's path buffers is refused rather than cut.
  if (!lpFileName || std::strlen(lpFileName) >= plat::MAX_PATH) return 0;
  char name[plat::MAX_PATH];
  std::strcpy(name, lpFileName);
  SaveData.Reset();
  if (!LoadStageForPlay(name, bFindNumbered, &StageStartCopy)) return 0;
  SaveData.nStageNo = 1;
  SaveData.nSeriesNo = 1;
  if (bDirectStageStart || VecAt(SystemData.InfiniteLives, kFreePlayKind)) {
    SaveData.nStartLives = SaveData.nLives = kUnlimitedLives;
  } else {
    SaveData.nStartLives = VecAt(SystemData.InitialLives, kFreePlayKind);
    // Initial lives of 3 give 3 at the start and 2 in the counter.
    SaveData.nLives = SaveData.nStartLives - 1;
  }
  char relative[plat::MAX_PATH];
  // The loaded stage's own name comes first, since a numbered search can load another file than
  // the one named.
  std::strncpy(relative, LoadedStage.strFileName.empty() ? name : LoadedStage.strFileName.c_str(), sizeof relative - 1);
  relative[sizeof relative - 1] = '\0';
  MakeRelativePath(relative);
  SaveData.SetStageFile(relative, 0, 0, 0);
  return 1;
}
