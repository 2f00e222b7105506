// One tick of a placed character: its flows (the frame step), its moves and the jump command.
#include "frontend/system_data.h"
#include "play/play_scene.h"
#include "shell/main_window.h"
#include "stage/stage_chara.h"
#include "stage/tick_values.h"

namespace {
constexpr int kTriggerDeath = 3;  // "死亡した時"
}  // namespace

int cStageChara::MoveX() {
  if (dPushX != 0) {
    dSpeedX = dPushX;
  } else if (dAccelX != 0) {
    Decelerate(dAccelX, bDecelX);
    dSpeedX += dAccelX;
  }
  const int code = StepX(2);
  ClampX();
  return code == 3 ? 4 : code;
}

int cStageChara::MoveY() {
  ApplyPushY();
  if (dPushY == 0 && bFloat && dAccelY != 0) {
    Decelerate(dAccelY, bDecelY);
    dSpeedY += dAccelY;
  }
  const int code = StepY(2);
  ClampY();
  // A flier stopped at the top or bottom edge of the outer area vanishes; a walker that fell below
  // the stage is defeated.
  if (bFloat) return code == 3 || code == 6 ? 8 : code;
  return code == 5 || code == 6 ? 7 : code;
}

int cStageChara::FrameStep(int dyingPass) {
  cPlayScene* scene = lpPlayScene;
  if (scene) {
    scene->pCurObj = this;
    scene->bDefeatCheck = 0;
  }
  const cScroll& sx = ObjScrollX();
  const cScroll& sy = ObjScrollY();
  if (SystemData.bCompat214) {
    dSpeedX = 0;
    if (bFloat) dSpeedY = 0;
  } else if (bScrollLock) {
    // Carried along by the automatic scroll until the view stands at its limit.
    dSpeedX = sx.bAtEdge ? 0 : sx.dSpeed;
    if (bFloat) dSpeedY = sy.bAtEdge ? 0 : sy.dSpeed;
  } else {
    dSpeedX = 0;
    if (bFloat) dSpeedY = 0;
  }
  bMoveDisabled = 0;
  bDecelX = bDecelY = 1;
  bMovedThisFrame = 0;
  if (nCrushGrace > 0) --nCrushGrace;
  StartScheduledAnimes();

  // By index: a command may add flows while the flows run.
  for (std::size_t i = 0; i < vecFlowRun.size(); ++i) {
    if (!vecFlowRun[i].bRunning) continue;
    if (vecFlowRun[i].vecElem.empty()) {
      vecFlowRun[i].Stop(*this);
      continue;
    }
    if (vecFlowRun[i].bPaused || vecFlowRun[i].bEnded) continue;
    const int trigger = vecFlowRun[i].pFlow ? vecFlowRun[i].pFlow->nTrigger : 0;
    if (dyingPass && trigger != kTriggerDeath) continue;
    if (vecFlowRun[i].Step() && i < vecFlowRun.size()) vecFlowRun[i].Stop(*this);
    if (bVanish) return 1;
    if (!dyingPass && trigger != kTriggerDeath && nHP <= 0) return 1;
  }
  if (scene) {
    scene->pCurObj = nullptr;
    scene->pCurFlowRun = nullptr;
    scene->pCurElem = nullptr;
  }

  if (bFlowsToDelete) {
    for (std::size_t i = 0; i < vecFlowRun.size();) {
      const std::size_t before = vecFlowRun.size();
      if (vecFlowRun[i].bDelete) RemoveFlow(static_cast<int>(i));
      if (vecFlowRun.size() == before) ++i;
    }
    bFlowsToDelete = 0;
  }
  if (bLettersChanged) {
    for (std::size_t l = 0; l < vecLetterStopped.size() && l < vecLetterRunning.size(); ++l) {
      if (!vecLetterStopped[l]) continue;
      vecLetterRunning[l] = 0;
      vecLetterStopped[l] = 0;
    }
    bLettersChanged = 0;
  }
  // Standing still: the idle pictures of the animation set.
  if (!bMovedThisFrame && dAccelX == 0 && dAccelY == 0) anime.Change(bFloat ? 2 : 0, 1);
  return nHP <= 0 ? 1 : 0;
}

void cStageChara::Jump(cActionElem& e) {
  auto start = [&] {
    dSpeedY = e.dSpeed;
    bJumping = 1;
    bRiseEnded = 1;
    bRiding = 0;
  };
  const bool unsteady = bAirborne || bCeilingStop || bPushed || nAirTicks != 0;
  const std::int16_t sound = e.pCmd ? e.pCmd->nSound : 0;
  if (SystemData.bCompat749) {
    if (unsteady) return;
    e.bStarted = 1;
    PlaySeEx(sound);
    start();
    return;
  }
  if (e.bStarted) {
    // The jump completes when the character stands again.
    if (IsStanding()) {
      bCeilingStop = bPushed = 0;
      e.nRemain = 0;
    }
    return;
  }
  if (unsteady) {
    // It waits for firm ground, and gives up after four frames.
    if (e.nCounter >= 4 * TicksPerFrame()) {
      e.bStarted = 1;
      bCeilingStop = bPushed = 0;
      e.nRemain = 0;
    }
    return;
  }
  e.bStarted = 1;
  if (!(e.pCmd && e.pCmd->bSoundFilter && !bOnScreen)) PlaySeEx(sound);
  start();
}
