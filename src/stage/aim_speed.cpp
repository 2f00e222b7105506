// The aim that turns a target point into a velocity, and the per-axis approaches of the movement
// commands, with their rules for who moves with the automatic scroll.
#include <cmath>

#include "records/system_data.h"
#include "stage/chara_object.h"
#include "stage/motion_helpers.h"
#include "stage/scroll.h"

namespace {

bool Running(const cScroll& s) { return s.dSpeed != 0 && !s.bAtEdge; }
double RunningSpeed(const cScroll& s) { return Running(s) ? s.dSpeed : 0; }
// How far a scroll-bound target moves per tick: the scroll speed, 0 once the view stands at its limit.
double CarrySpeed(const cScroll& s) { return s.bAtEdge ? 0 : s.dSpeed; }

std::int32_t RequestOf(double vx) { return vx < 0 ? 1 : vx > 0 ? 2 : 0; }

// Replaces (vx, vy) by the velocity of the same speed that meets a target moving with the scroll.
// False when the computation ends early: the velocities stay as far as they were computed.
bool Intercept(double& vx, double& vy, double fromX, double fromY, double toX, double toY) {
  const double sx = CarrySpeed(ObjScrollX());
  const double sy = CarrySpeed(ObjScrollY());
  double dx = toX - fromX, dy = toY - fromY;
  const double v = std::sqrt(vx * vx + vy * vy);
  const double cross = dx * sy - dy * sx;
  const double r = cross * cross;
  if (std::fabs(dy) >= std::fabs(dx)) {
    if (dy == 0) return false;
    const double w = dx * dx / (dy * dy) + 1;
    const double y = (2 * sy * dx * dx - 2 * dx * dy * sx) / (dy * dy);
    const double disc = y * y - 4 * w * (r / (dy * dy) - v * v);
    // Too slow to catch the target: keep aiming at where it is now.
    if (disc < 0) return true;
    double u = (y + std::sqrt(disc)) / (2 * w);
    if (dy < 0) u = -u;
    vy = u;
    if (sy - vy == 0) return false;
    const double tau = (fromY - toY) / (sy - vy);
    if (tau == 0) return false;
    vx = (dx + tau * sx) / tau;
  } else {
    const double w = dy * dy / (dx * dx) + 1;
    const double y = (2 * sx * dy * dy - 2 * dx * dy * sy) / (dx * dx);
    const double disc = y * y - 4 * w * (r / (dx * dx) - v * v);
    if (disc < 0) return true;
    double u = (y + std::sqrt(disc)) / (2 * w);
    if (dx < 0) u = -u;
    vx = u;
    if (sx - vx == 0) return false;
    const double tau = (fromX - toX) / (sx - vx);
    if (tau == 0) return false;
    vy = (dy + tau * sy) / tau;
  }
  return true;
}

void AddRunning(double& vx, double& vy, double sign) {
  vx += sign * RunningSpeed(ObjScrollX());
  vy += sign * RunningSpeed(ObjScrollY());
}

}  // namespace

int AimSpeed(double& vx, double& vy, std::int32_t& request, const cChara* ref, double fromX, double fromY, double toX,
             double toY, double speed, int moverLocked, int noFlee, int arrive) {
  vx = vy = 0;
  const double dx = toX - fromX, dy = toY - fromY;
  if (!noFlee && speed < 0) {
    const double t = std::fabs(speed) * g_dInvSqrt2;
    vx = fromX < toX ? -t : t;
    vy = fromY < toY ? -t : t;
    request = RequestOf(vx);
    if (SystemData.bCompat214)
      AddRunning(vx, vy, 1);
    else if (ref && ((moverLocked && !ref->bScrollLock) || (!moverLocked && ref->bScrollLock)))
      AddRunning(vx, vy, -1);
    return 0;
  }
  double r = std::sqrt(dx * dx + dy * dy);
  if (r == 0) r = 1;
  vx = speed * dx / r;
  vy = speed * dy / r;
  if (SystemData.bCompat214) {
    AddRunning(vx, vy, 1);
  } else if (ref) {
    if (!ref->bScrollLock) {
      AddRunning(vx, vy, -1);
    } else if (!moverLocked && (Running(ObjScrollX()) || Running(ObjScrollY()))) {
      if (!Intercept(vx, vy, fromX, fromY, toX, toY)) return 0;
    }
  }
  request = RequestOf(vx);
  return arrive && std::fabs(dx) <= std::fabs(speed) && std::fabs(dy) <= std::fabs(speed) ? 1 : 0;
}

int ApproachAxisX(double& v, double& other, std::int32_t& request, const cChara* target, double from, double to,
                  double speed, int moverLocked, int arrive) {
  if (from < to) {
    v = speed;
    request = 2;
  } else {
    v = -speed;
    request = 1;
  }
  if (!moverLocked && target && target->bScrollLock && SystemData.bCompat214 && Running(ObjScrollX()))
    v += ObjScrollX().dSpeed;
  other = 0;
  return arrive && std::fabs(speed) > std::fabs(from - to) ? 1 : 0;
}

int ApproachAxisY(double& v, double& other, std::int32_t& request, const cChara* target, double from, double to,
                  double speed, int moverLocked, int arrive) {
  v = from < to ? speed : -speed;
  request = 0;
  if (!moverLocked && target && target->bScrollLock && SystemData.bCompat214 && Running(ObjScrollY()))
    v += ObjScrollY().dSpeed;
  other = 0;
  return arrive && std::fabs(speed) > std::fabs(from - to) ? 1 : 0;
}
