// The save record's stage-start copies put back after a miss or a retry. Which variables come back
// follows the play kind of the mode manager, so this member of the save record is built with the
// play scene that calls it.
#include "play/scene_manager.h"
#include "records/save_data.h"
#include "records/system_data.h"

void cSaveData::RestoreStageStart(int all) {
  if (all) {
    Vars = StartVars;
    nRankValue0 = nStartCopyValue0;
    nLives = nStartCopyLives;
    return;
  }
  int on = 1;
  if (bDirectStageStart) {
    on = SystemData.bRestoreVarsDirect;
  } else {
    switch (SceneManager.nPlayKind) {
      case 0: on = SystemData.bRestoreVarsStory; break;
      case 1: on = SystemData.bRestoreVarsChallenge; break;
      case 2: on = SystemData.bRestoreVarsFree; break;
      default: on = 1; break;
    }
  }
  if (on) Vars = StartVars;
  nRankValue0 = nStartCopyValue0;
}
