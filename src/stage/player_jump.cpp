// The protagonist's jump command: a jump starts only early in a press, rises while the input is
// held up to the command's hold limit, and is damped when the input is let go before it.
#include <cmath>

#include "records/command.h"
#include "shell/window_requests.h"
#include "stage/player.h"
#include "stage/stage_host.h"
#include "stage/tick_values.h"

namespace {

// What a jump from a block character gains over a plain one (the single-precision 1.02).
constexpr double kRideJumpFactor = 1.0199999809265137;
// An early release keeps this share of the rising speed.
constexpr double kReleaseDamping = 0.3;

enum { kJumpAlways = 0, kJumpWhileKeys = 1, kJumpBySpeed = 2 };

}  // namespace

void cPlayer::Jump(cActionElem& elem) {
  if (bFloat || bJumpTicked || !elem.pCmd) return;
  cEdCmd& cmd = *elem.pCmd;
  const int kind = CmdParam(cmd, 0);
  const int m = TicksPerFrame();
  // Ready for the next press: no hold counted, no ceiling stop.
  auto rearm = [this] {
    nJumpHold = 0;
    bJumpArmed = 1;
    bCeilingStop = 0;
  };

  cFlowRun* run = lpPlayScene ? lpPlayScene->pCurFlowRun : nullptr;
  const bool hasKeys = run && !run->vecKeyConds.empty();
  int held = 1;
  if (kind != kJumpAlways)
    held = hasKeys && lpInput && run->vecKeyConds.back() && TestKeyCondNow(*run->vecKeyConds.back(), *lpInput);

  if (kind == kJumpBySpeed) {
    // The faster the run-up, the higher the jump: low height at or below the low speed, full height
    // at or above the full-height speed, in between in proportion.
    const double d = 10.0 * m;
    const int fullSpeed = CmdParam(cmd, 1), fullHeight = CmdParam(cmd, 2);
    const int lowSpeed = CmdParam(cmd, 3), lowHeight = CmdParam(cmd, 4);
    const double a = fullSpeed / d;
    const double b = lowSpeed / d;
    const double s = std::fabs(dAccelX);
    int height;
    if (s >= a)
      height = fullHeight;
    else if (s <= b)
      height = lowHeight;
    else
      height = static_cast<int>(lowHeight + (fullHeight - lowHeight) * s / a);
    elem.dSpeed = SpeedForHeight(height * 16.0);
  }

  if (held && !bJumpLock) {
    ++nJumpHold;
    if (nJumpHold >= elem.nTime && (!bRiseEnded || bRiding) && bJumpArmed && !bCeilingStop &&
        (dSpeedY < 0 || bRiding)) {
      // Held to the limit: the rise ends here without damping.
      bRiseEnded = 1;
      bJumpArmed = 0;
    } else if (!bAirborne && nJumpHold <= m && (!bRiseEnded || bRiding) && bJumpArmed && !bCeilingStop && !bPushed &&
               !elem.bStarted) {
      bJumping = 1;
      if (!bRiding) {
        dSpeedY = elem.dSpeed;
        elem.bStarted = 1;
        PlaySeEx(cmd.nSound);
      } else if (lpPlayScene && lpPlayScene->nStep == m) {
        // From a block character the jump leaves on the frame's last tick, after the platform moved.
        bRiding = 0;
        dSpeedY = elem.dSpeed * kRideJumpFactor;
        elem.bStarted = 1;
        PlaySeEx(cmd.nSound);
      }
    }
  } else {
    if (nJumpHold > 0 && nJumpHold < elem.nTime && !bRiseEnded && !bCeilingStop && !bJumpLock && !bPushed) {
      bRiding = 0;
      if (dSpeedY < 0) dSpeedY *= kReleaseDamping;
      bRiseEnded = 1;
    }
    rearm();
  }

  if (IsStanding()) {
    if (!hasKeys && dSpeedY >= 0) {
      rearm();
      bPushed = 0;
      elem.bStarted = 0;
      bJumpTicked = 1;
      return;
    }
    if (hasKeys && dSpeedY >= 0 && !held) {
      rearm();
      bPushed = 0;
      elem.nRemain = 0;
    }
  }
  bJumpTicked = 1;
}
