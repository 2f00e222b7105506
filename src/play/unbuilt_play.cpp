// Play-scene operations that the play states already call but that are not written yet. Each keeps
// the game running (does nothing, answers 0 or "go on") until it is written; whoever writes one
// deletes it here.
#include "play/play_scene.h"
#include "records/stage.h"
#include "shell/log.h"

// ---- Stage set-up ----
// Builds the run-time state of the stage: objects, scroll windows, block cells, protagonist, timers.
// Until then: one protagonist (alive, and flying through blocks, as there is no block map yet), the
// stage's ticks per frame, no time limit.
void cPlayScene::SetStage(int bLoadStage, int /*bFirst*/) {
  LogPrintf("In SetStage bLoadStage = %d", bLoadStage);
  nPlayFrames = 0;
  for (auto& l : vecShotForceList) l.clear();
  for (auto& l : vecForceList) l.clear();
  lstShot.clear();
  lstChara.clear();
  lstItem.clear();
  LoadedStage.SetHitLevel(LoadedStage.nHitLevel);
  nPlayerCount = 1;
  vecPlayer.clear();
  vecPlayer.resize(1);
  vecPlayer[0].nHP = 1;
  vecPlayer[0].SetPhysicsMode(1);
  nTimeLeft = 999;
  bNoTimeLimit = 1;
  LogPrintf("Out SetStage");
}

// ---- Play helpers and condition checks ----
// The activity pass: which objects are active, on screen and woken in this tick.
void cPlayScene::UpdateActivity() {}
// A flow's conditions; until they are evaluated every flow may start.
int cPlayScene::CheckObjCond(cFlowRun&, cChara&) { return 1; }
// A command's conditions; until they are evaluated they hold.
int CheckCondList(const std::vector<cEdCond>&, int, cChara&) { return 1; }

// ---- Spawning objects ----
// The summon commands' placements: characters, items and blocks at a pixel position.
void cPlayScene::SummonChara(std::list<cStageChara>&, double, double, std::int8_t, std::int8_t, const cEdShot&,
                             const cEdChara&, std::int32_t&, cChara*) {}
void cPlayScene::SummonItem(std::list<cItem>&, double, double, const cEdShot&, const cEdItem&, std::int32_t&) {}
void cPlayScene::SummonBlock(double, double, const cEdShot&, const cEdBlock&) {}

// Stores the music option and asks for the music of the stage.
void PlayStageBgm(int, int) {}
