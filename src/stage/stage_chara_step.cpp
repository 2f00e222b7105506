// One tick of a placed character: its flows (the frame step), its moves and the jump command.
#include "records/system_data.h"
#include "shell/window_requests.h"
#include "stage/stage_chara.h"
#include "stage/stage_host.h"
#include "stage/tick_values.h"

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
  // Carried along by the automatic scroll until the view stands at its limit.
  BeginFrameStep(!SystemData.bCompat214 && bScrollLock);
  if (StepFlows(dyingPass, true)) return 1;
  EndFrameStep();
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
    // It waits for firm ground, and gives up once four frames of the element have passed.
    if (e.nTime - e.nRemain >= 4 * TicksPerFrame()) {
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
