/*
 * Passes a stage file to the play loader, null becoming an empty name.
 */
#include "frontend/free_stage.h"

#include "records/stage.h"
#include "records/stage_loader.h"

int StartFreeStage(const char* lpFileName, int bFindNumbered) {
  return LoadStageForPlay(lpFileName ? lpFileName : "", bFindNumbered, &StageStartCopy);
}
