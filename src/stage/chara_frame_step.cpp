// What every character's frame step does alike: it names itself the current object, takes the
// scroll's own motion as its speed, steps its running flows and tidies them afterwards.
#include <vector>

#include "stage/chara_object.h"
#include "stage/stage_host.h"

namespace {

constexpr int kTriggerDeath = 3;  // "死亡した時"

double ScrollSpeed(const cScroll& s) { return s.bAtEdge ? 0 : s.dSpeed; }

}  // namespace

void cChara::BeginFrameStep(bool followScroll) {
  if (cStageHost* scene = lpPlayScene) {
    scene->pCurObj = this;
    scene->bDefeatCheck = 0;
  }
  // Movement commands set the speeds anew each tick; what is left is the scroll's own motion, and
  // only a flier's vertical speed is reset.
  dSpeedX = followScroll ? ScrollSpeed(ObjScrollX()) : 0;
  if (bFloat) dSpeedY = followScroll ? ScrollSpeed(ObjScrollY()) : 0;
  bMoveDisabled = 0;
  bMovedThisFrame = 0;
  bDecelX = bDecelY = 1;
  if (nCrushGrace > 0) --nCrushGrace;
  StartScheduledAnimes();
}

int cChara::StepFlows(int dyingPass, bool endOnVanish) {
  // By index, and the instance looked up again after each step: a command may change the flows.
  for (std::size_t i = 0; i < vecFlowRun.size(); ++i) {
    if (!vecFlowRun[i].bRunning) continue;
    if (vecFlowRun[i].vecElem.empty()) {
      vecFlowRun[i].Stop(*this);
      continue;
    }
    if (vecFlowRun[i].bPaused || vecFlowRun[i].bEnded) continue;
    const bool deathFlow = vecFlowRun[i].pFlow && vecFlowRun[i].pFlow->nTrigger == kTriggerDeath;
    if (dyingPass && !deathFlow) continue;
    if (vecFlowRun[i].Step() && i < vecFlowRun.size()) vecFlowRun[i].Stop(*this);
    if (endOnVanish && bVanish) return 1;
    if (!dyingPass && !deathFlow && nHP <= 0) return 1;
  }
  if (cStageHost* scene = lpPlayScene) {
    scene->pCurObj = nullptr;
    scene->pCurFlowRun = nullptr;
    scene->pCurElem = nullptr;
  }
  return 0;
}

void cChara::EndFrameStep() {
  if (bFlowsToDelete) {
    std::vector<char> gone(vecFlowRun.size(), 0);
    for (std::size_t i = 0; i < vecFlowRun.size(); ++i) gone[i] = vecFlowRun[i].bDelete ? 1 : 0;
    RemoveFlows(gone);
    bFlowsToDelete = 0;
  }
  if (bLettersChanged) {
    for (std::size_t l = 0; l < vecLetterStopped.size() && l < vecLetterRunning.size(); ++l) {
      if (vecLetterStopped[l]) vecLetterRunning[l] = vecLetterStopped[l] = 0;
    }
    bLettersChanged = 0;
  }
  // Standing still: the idle pictures of the animation set.
  if (!bMovedThisFrame && dAccelX == 0 && dAccelY == 0) anime.Change(bFloat ? 2 : 0, 1);
}
