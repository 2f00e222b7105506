/*
 * Loads the database and, only if that succeeds, builds the run-time data in a fixed order. The
 * load must come first because the later steps derive from its entries.
 */
#include "stage/database_setup.h"

#include "records/database.h"
#include "records/frame_tables.h"
#include "shell/log.h"
#include "stage/effect_states.h"

int SetUpDatabase() {
  if (!Database.LoadDatabase()) {
    ReportErrBox("データベースの読み込みに失敗…");
    return 0;
  }
  Database.MakeEffectWorkCopies();
  BuildAnimeFrameTable(AnimeFrameTable);
  BuildEffectFrameTable(EffectFrameTable);
  PrepareCharaEffects(CharaFxStates[0], CharaFxStates[1]);
  PrepareScrEffects(ScrFxStates[0], ScrFxStates[1]);
  return 1;
}
