// A character's approach to a point for the movement commands, and the point a mover aims at on
// its target.
#include "records/command.h"
#include "stage/chara_object.h"
#include "stage/motion_helpers.h"

namespace {

double CentreX(const cGameObj& o) { return o.rcScreen[0] + (o.nDispW >> 1); }
double CentreY(const cGameObj& o) { return o.rcScreen[1] + (o.nDispH >> 1); }

const cEdMove* MovePart(const cActionElem& e) { return e.pCmd ? e.pCmd->pMove.get() : nullptr; }

// Before snapping onto the point both screen rectangles are made current, except under inertia,
// where the mover keeps the rectangle it was drawn with.
bool SnapsExactly(cChara& self, const cChara* target, const cActionElem& e) {
  const cEdMove* part = MovePart(e);
  if (!part || !part->bArriveExactly) return false;
  if (!part->bInertia) {
    self.ScreenRect();
    // The target's screen rectangle is a cached view of its position, not part of its state.
    if (target) const_cast<cChara*>(target)->ScreenRect();
  }
  return true;
}

}  // namespace

int cChara::ApproachPoint(cActionElem& e, const cChara* target, double toX, double toY, int moverLocked, int arrive) {
  const int r = AimSpeed(e.dVx, e.dVy, e.nFacingReq, target, CentreX(*this), CentreY(*this), toX, toY, e.dSpeed,
                         moverLocked, 0, arrive);
  if (r && SnapsExactly(*this, target, e)) SetScreenCenterStop(static_cast<int>(toX), static_cast<int>(toY), &e);
  return r;
}

int cChara::ApproachX(cActionElem& e, const cChara* target, double toX, int moverLocked, int arrive) {
  const int r = ApproachAxisX(e.dVx, e.dVy, e.nFacingReq, target, CentreX(*this), toX, e.dSpeed, moverLocked, arrive);
  if (r && SnapsExactly(*this, target, e)) SetScreenCenterXStop(static_cast<int>(toX), &e);
  return r;
}

int cChara::ApproachY(cActionElem& e, const cChara* target, double toY, int moverLocked, int arrive) {
  const int r = ApproachAxisY(e.dVy, e.dVx, e.nFacingReq, target, CentreY(*this), toY, e.dSpeed, moverLocked, arrive);
  if (r && SnapsExactly(*this, target, e)) SetScreenCenterYStop(static_cast<int>(toY), &e);
  return r;
}

void cChara::TargetPoint(double& x, double& y, const cActionElem& e) const {
  const cEdMove* part = MovePart(e);
  const bool noX = part && part->bFixX;
  const bool noY = part && part->bFixY;
  if (!noX && !noY) {
    x = CentreX(*this) + e.nTargetX;
    y = CentreY(*this) + e.nTargetY;
  } else if (noY) {
    // With both set only x is written.
    x = CentreX(*this) + e.nTargetX;
  } else {
    y = CentreY(*this) + e.nTargetY;
  }
}
