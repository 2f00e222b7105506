// The angle a shot group aims at the shooter's target, meeting a target that moves with the
// automatic scroll.
#include <cmath>

#include "stage/chara_object.h"
#include "stage/motion_helpers.h"
#include "stage/scroll.h"
#include "stage/shot_def.h"
#include "stage/shot_group.h"
#include "stage/tick_values.h"

namespace {

constexpr double kDegPerRad = 57.29577951308232;

bool Still(const cScroll& s) { return s.dSpeed == 0 || s.bAtEdge; }

}  // namespace

double CalcAimAngle(double x, double y, cChara& shooter, cEdShot& def, ShotLaunch& launch) {
  const cChara* t = ShooterTarget(shooter, def.nAimTarget);
  if (!t) return shooter.nFacing == 1 ? 180 : 0;
  const cScroll& sx = ObjScrollX();
  const cScroll& sy = ObjScrollY();
  const double tx = t->rcScreen[0] + (t->nDispW >> 1);
  const double ty = t->rcScreen[1] + (t->nDispH >> 1);
  if ((Still(sx) && Still(sy)) || ShotScrollSync(def) || !t->bScrollLock) {
    const double dx = static_cast<int>(sx.dPos) + tx - x;
    const double dy = static_cast<int>(sy.dPos) + ty - y;
    return std::atan2(dy, dx) * kDegPerRad + 180 + 0.5;
  }
  // The target keeps its place on a moving screen: aim where shot and target meet. The shot does
  // not move with the scroll itself.
  const double m = TicksPerFrameD();
  const double e = (def.nSpeed + def.nSpeedStep * launch.nSeries) * 0.1 / m;
  double vx = 0, vy = 0;
  std::int32_t request = 0;
  AimSpeed(vx, vy, request, t, x - static_cast<int>(sx.dPos), y - static_cast<int>(sy.dPos), tx, ty, e, 0, 1, 0);
  launch.dSpeed = std::sqrt(vx * vx + vy * vy) * m;
  return std::atan2(vy, vx) * kDegPerRad + 180;
}
