// The movement commands (kinds 2 to 10): each tick they work out the velocity they want and hand it
// to cChara::ApplyMove; the physics step then moves the character. The stop, the turn and the jump
// act on the character directly.
#include <cmath>
#include <cstdint>

#include "records/command.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "shell/window_requests.h"
#include "stage/action_executors.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/motion_helpers.h"
#include "stage/stage_host.h"
#include "stage/tick_values.h"

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Null when the element has no command or the command has no move part; the callers then leave
// without moving the character.
const cEdMove* MovePart(const cActionElem& e) { return e.pCmd && e.pCmd->pMove ? e.pCmd->pMove.get() : nullptr; }

void ClearFixedScreen(cChara& c) { c.bFixScreenX = c.bFixScreenY = 0; }

// Target slot 0..3 of a character; null when empty or the slot is out of range.
cChara* TargetIn(cChara& c, int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= c.vecTarget.size()) return nullptr;
  return c.vecTarget[static_cast<std::size_t>(slot)];
}

int DisplayCentreX(const cGameObj& o) { return o.rcScreen[0] + (o.nDispW >> 1); }
int DisplayCentreY(const cGameObj& o) { return o.rcScreen[1] + (o.nDispH >> 1); }

// Counts a tick of an executor that acts once per tenth of a second.
void CountTenth(cActionElem& e) {
  // The counter runs from 0 to TicksPerTenth() - 1, so an executor that acts at 0 acts on its
  // first counted tick and then once per tenth.
  if (++e.nCounter >= TicksPerTenth()) e.nCounter = 0;
}

// The target point (display centre moved by the element's offsets); axes the point does not set stay
// at the target's display centre.
void TargetPointOf(const cChara& target, const cActionElem& e, double& x, double& y) {
  x = DisplayCentreX(target);
  y = DisplayCentreY(target);
  target.TargetPoint(x, y, e);
}

}  // namespace

// The velocity is worked out on the first tick and kept in the element; later ticks hand the same
// one to ApplyMove, changed only by the ground rule, a turn of the character or a fixed axis.
void CmdStraightMove(cChara& chara, cActionElem& elem) {
  const cEdMove* part = MovePart(elem);
  if (!part) return;
  ClearFixedScreen(chara);
  if (!elem.bStarted) {
    elem.bStarted = 1;
    chara.MoveAngle(elem, *part);
    if (part->nPosMode == 1) chara.MoveTargetOffset(elem, *part);
    if (part->nPosMode == 0) {
      if (elem.nAngle != 0)
        chara.DirAngleSpeed(elem, elem.dSpeed, elem.nDir, elem.nAngle);
      else
        chara.DirSpeed(elem, elem.dSpeed, elem.nDir);
    } else if (part->nPosMode == 1) {
      chara.TargetSpeed(elem, elem.dSpeed, *part);
    }
    if (!chara.bFloat) elem.dVy = 0;
  } else {
    // The zero is stored in the element, so a character that leaves the floating state during the
    // move loses its vertical speed for the rest of it, even if it floats again.
    if (!chara.bFloat) elem.dVy = 0;
    // nSavedFacing is the facing at the end of the previous tick, so each turn reverses the
    // velocity once: 3 becomes -3 on the tick after the turn and then stays. A move aimed at a
    // target (nPosMode 1) reverses only under bCompat783.
    if (part->bFollowFacing && DefFixedFacing(chara.charDef) == 1 && chara.nFacing != elem.nSavedFacing &&
        (SystemData.bCompat783 || part->nPosMode == 0)) {
      elem.dVx = -elem.dVx;
      elem.dVy = -elem.dVy;
    }
  }
  if (!SystemData.bCompat773) {
    if (part->bFixX) elem.dVx = 0;
    if (part->bFixY) elem.dVy = 0;
  }
  chara.ApplyMove(elem.dVx, elem.dVy, elem.nFacingReq, elem, *part, 0);
  // Saved after ApplyMove, so that a facing change made in that call is not taken for a turn on
  // the next tick.
  elem.nSavedFacing = chara.nFacing;
}

// Does nothing while the character floats. The velocity is worked out anew on each tick, so
// nothing has to be set up at the start.
void CmdGroundTurnMove(cChara& chara, cActionElem& elem) {
  const cEdMove* part = MovePart(elem);
  if (!part || chara.bFloat) return;
  ClearFixedScreen(chara);
  if (chara.dPushX == 0 && chara.dPushY == 0) {
    chara.TurnBackSpeed(elem, elem.dSpeed);
  } else {
    // While a push is under way on either axis, the character keeps walking the way it faces and
    // asks for no turn; TurnBackSpeed is consulted only once both push components are exactly 0.
    elem.dVx = chara.FacingSign() * elem.dSpeed;
    elem.dVy = 0;
    elem.nFacingReq = 0;
  }
  chara.ApplyMove(elem.dVx, elem.dVy, elem.nFacingReq, elem, *part, 1);
}

// Moves by the slope of a circle's two waves instead of placing the character on the circle, so
// the path starts wherever the character stands. Both axes start from the same phase, and each
// advances its own.
void CmdCircleMove(cChara& chara, cActionElem& elem) {
  const cEdMove* part = MovePart(elem);
  if (!part || elem.nRadius == 0) return;
  ClearFixedScreen(chara);
  if (!elem.bStarted) {
    elem.bStarted = 1;
    elem.dPhaseX = elem.dPhaseY = elem.nCirclePhase;
  }
  // The sense of rotation, as the flow's set-up left it for the character's facing.
  int sense = elem.nDir;
  // Senses 2 and 3 follow the current facing and are resolved on every tick, so turning round
  // reverses the rotation. With facing 1, sense 2 becomes 1 and sense 3 becomes 0.
  if (sense == 2)
    sense = chara.nFacing == 1 ? 1 : 0;
  else if (sense == 3)
    sense = chara.nFacing == 1 ? 0 : 1;
  double vx = 0, vy = 0;
  // WaveTheta divides the phase by the ticks per frame, so this step turns the angle by dSpeed
  // degrees per call.
  const double step = TicksPerFrameD() * elem.dSpeed;
  if (!part->bFixX) vx = -(WaveVelocity(elem.nRadius, 1, elem.dPhaseX, step, 0) * elem.dSpeed);
  // The y wave runs a quarter turn off the x wave, and the offset picks the side. Both senses move
  // towards smaller x at phase 0; at phase 90 an offset of 90 gives larger y and 270 gives smaller
  // y.
  const double offset = sense == 1 ? 90 : 270;
  if (!part->bFixY && chara.bFloat) vy = -(WaveVelocity(elem.nRadius, 1, elem.dPhaseY, step, offset) * elem.dSpeed);
  elem.dVx = vx;
  elem.dVy = vy;
  chara.ApplyMove(vx, vy, 0, elem, *part, 0);
}

// Aims once, on the first tick, and then keeps that velocity, so the charge does not follow a
// target that moves away afterwards.
void CmdChargeMove(cChara& chara, cActionElem& elem) {
  const cEdMove* part = MovePart(elem);
  if (!part) return;
  ClearFixedScreen(chara);
  if (!elem.bStarted) {
    elem.bStarted = 1;
    chara.MoveAngle(elem, *part);
    chara.MoveTargetOffset(elem, *part);
    cChara* target = TargetIn(chara, part->nTargetSlot);
    if (!target) {
      // bStarted is already set, so the following ticks skip the aiming and pass on this zero
      // velocity.
      elem.dVx = elem.dVy = 0;
      return;
    }
    if (target->bDying) return;
    const double speed = elem.dSpeed;
    if (chara.bFloat) {
      double x, y;
      TargetPointOf(*target, elem, x, y);
      chara.ApproachSpeed(elem, target, x, y, *part);
    } else if (part->bFixX) {
      // On the ground only the side of the target counts, not its distance: the character runs at
      // full speed towards it. Equal centres count as being to the right of the target and give a
      // run to the left.
      elem.dVx = 0;
    } else if (DisplayCentreX(chara) >= DisplayCentreX(*target) + elem.nTargetX) {
      elem.dVx = -speed;
      elem.nFacingReq = 1;
    } else {
      elem.dVx = speed;
      elem.nFacingReq = 2;
    }
    if (elem.nAngle != 0) {
      double theta;
      if (SystemData.bCompat728) {
        theta = static_cast<std::int16_t>(static_cast<std::int16_t>(std::atan2(elem.dVx, elem.dVy) * kRadToDeg + 90) +
                                          static_cast<std::int16_t>(elem.nAngle));
        elem.dVx = speed * std::cos(theta * kDegToRad);
      } else {
        // The added 180 degrees keep the angle from going negative before it is cut to whole
        // degrees, and the minus signs below cancel them. A velocity of (3, 0) with nAngle 30
        // gives 210 degrees, so about (2.6, 1.5) for a floating character.
        theta = static_cast<std::int16_t>(static_cast<std::int16_t>(std::atan2(elem.dVy, elem.dVx) * kRadToDeg + 180) +
                                          static_cast<std::int16_t>(elem.nAngle));
        elem.dVx = -speed * std::cos(theta * kDegToRad);
      }
      if (chara.bFloat) elem.dVy = -speed * std::sin(theta * kDegToRad);
    }
  } else if (!chara.bFloat) {
    elem.dVy = 0;
  }
  chara.ApplyMove(elem.dVx, elem.dVy, elem.nFacingReq, elem, *part, 0);
}

// Steers towards the target again and again, either on each tick or, with a delay, once per delay
// at a point sampled one interval earlier. Between those ticks the element's last velocity goes
// on.
void CmdGuidedMove(cChara& chara, cActionElem& elem) {
  const cEdMove* part = MovePart(elem);
  if (!part) return;
  cChara* target = TargetIn(chara, part->nTargetSlot);
  // Without a living target the tick is neither moved nor counted, so the delay schedule goes on
  // from the same place when a target is there again.
  if (!target || target->bDying) return;
  if (!elem.bStarted) {
    elem.bStarted = 1;
    chara.MoveTargetOffset(elem, *part);
  }
  ClearFixedScreen(chara);
  // This command uses nRadius as the delay, counted in its own completed ticks; 0 or less means no
  // delay.
  const int delay = elem.nRadius;
  if (chara.bFloat) {
    double x, y;
    if (delay <= 0) {
      TargetPointOf(*target, elem, x, y);
      chara.ApproachSpeed(elem, target, x, y, *part);
    } else if (elem.nCounter == 0) {
      elem.lstPoints.clear();
      TargetPointOf(*target, elem, x, y);
      elem.lstPoints.emplace_back(x, y);
      chara.ApproachSpeed(elem, target, x, y, *part);
    } else if (elem.nCounter % delay == 0) {
      if (!elem.lstPoints.empty()) {
        const auto oldest = elem.lstPoints.front();
        chara.ApproachSpeed(elem, target, oldest.first, oldest.second, *part);
      }
      // The sample is taken after aiming, so it is used one interval later. With a delay of 10,
      // ticks 0 and 10 both aim at the point of tick 0, and tick 20 aims at the point of tick 10.
      TargetPointOf(*target, elem, x, y);
      elem.lstPoints.emplace_back(x, y);
      if (elem.lstPoints.size() > 1) elem.lstPoints.pop_front();
    }
  } else {
    if (part->bFixX) return;
    elem.dVy = 0;
    const double x = DisplayCentreX(*target) + elem.nTargetX;
    if (delay <= 0) {
      chara.ApproachX(elem, target, x, chara.bScrollLock, part->bArriveExactly);
    } else if (elem.nCounter == 0) {
      elem.lstPoints.clear();
      // Only the x of a stored point is read on the ground; the 0 fills the unused y.
      elem.lstPoints.emplace_back(x, 0);
      chara.ApproachX(elem, target, x, chara.bScrollLock, part->bArriveExactly);
    } else if (elem.nCounter % delay == 0) {
      if (!elem.lstPoints.empty())
        chara.ApproachX(elem, target, elem.lstPoints.front().first, chara.bScrollLock, part->bArriveExactly);
      elem.lstPoints.emplace_back(x, 0);
      if (elem.lstPoints.size() > 1) elem.lstPoints.pop_front();
    }
    elem.dVy = 0;
  }
  chara.ApplyMove(elem.dVx, elem.dVy, elem.nFacingReq, elem, *part, 0);
  ++elem.nCounter;
}

// Asks for the return speed anew on each tick. The vertical part is dropped after that call, so a
// character on the ground keeps only the horizontal part.
void CmdAvoidMove(cChara& chara, cActionElem& elem) {
  const cEdMove* part = MovePart(elem);
  if (!part) return;
  ClearFixedScreen(chara);
  chara.ScreenReturnSpeed(elem, elem.dSpeed, elem.nDir);
  if (!chara.bFloat) elem.dVy = 0;
  chara.ApplyMove(elem.dVx, elem.dVy, elem.nFacingReq, elem, *part, 0);
}

// Works on the character's own speed, acceleration and push instead of handing a velocity to
// ApplyMove, so movement left from earlier ticks ends too.
void CmdStopMove(cChara& chara, cActionElem& /*elem*/) {
  chara.dSpeedX = chara.dSpeedY = 0;
  chara.dAccelX = chara.dAccelY = 0;
  chara.dPushX = chara.dPushY = 0;
  ClearFixedScreen(chara);
  chara.bMoveDisabled = 1;
}

// Acts only on characters whose definition gives a fixed facing of 1, and only when the counter is
// 0.
void CmdTurn(cChara& chara, cActionElem& elem) {
  if (!elem.pCmd || DefFixedFacing(chara.charDef) != 1) return;
  if (elem.nCounter == 0) {
    PlaySeEx(elem.pCmd->nSound);
    const int how = elem.pCmd->Params.empty() ? 0 : elem.pCmd->Params[0];
    if (how == 0) {
      chara.nFacing = 0;
    } else if (how == 1) {
      chara.nFacing = 1;
    } else if (how >= 2 && how <= 9) {
      // Values 2 to 9 are pairs, one per target slot: even faces the target, odd faces away. For
      // example, 5 gives slot 1 and away.
      cChara* target = TargetIn(chara, (how - 2) / 2);
      if (!target) return;  // the tick is not counted
      const bool toward = how % 2 == 0;
      // Compares the centres of the hit boxes, not of the pictures. A target exactly level with
      // the character counts as being on the left.
      const bool rightOfMe = target->dX + target->nHitW / 2 > chara.dX + chara.nHitW / 2;
      chara.nFacing = (rightOfMe == toward) ? 1 : 0;
    } else if (how == 10 || how == 11) {
      // Any other wall side leaves the facing as it is. 10 takes the wall's side as the facing and
      // 11 the opposite one.
      if (chara.nWallSide == 0 || chara.nWallSide == 1)
        chara.nFacing = how == 10 ? chara.nWallSide : 1 - chara.nWallSide;
    }
  }
  CountTenth(elem);
}

// Needs no move part: the element goes straight to the character's Jump, after the screen fixing
// has been released.
void CmdJump(cChara& chara, cActionElem& elem) {
  ClearFixedScreen(chara);
  chara.Jump(elem);
}
