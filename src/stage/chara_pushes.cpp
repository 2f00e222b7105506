// Pushes: an impact moves a character by a distance, through push speeds that decay by 1/m per
// tick, instead of setting its speed.
#include <algorithm>

#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/motion_helpers.h"
#include "stage/shot_object.h"
#include "stage/tick_values.h"

namespace {

constexpr double kEpsilon = 1e-8;

// Values within kEpsilon of 0 have no direction and so oppose nothing.
bool Opposite(double a, double b) { return (a > kEpsilon && b < -kEpsilon) || (a < -kEpsilon && b > kEpsilon); }

// Stops at 0 instead of swinging past it: with 4 ticks per frame, 0.6 goes to 0.35, 0.1 and then
// 0.
void Decay(double& push) {
  const double step = 1.0 / TicksPerFrameD();
  if (push > 0)
    push = std::max(0.0, push - step);
  else if (push < 0)
    push = std::min(0.0, push + step);
}

}  // namespace

// Resistance weakens an impact of either sign but cannot reverse it, and the strength is held
// within -20..20. With resistance 3, impact 8 becomes 5, -8 becomes -5 and 2 becomes 0.
void cChara::ApplyImpact(std::int8_t impact, double dirX, double dirY) {
  if (impact == 0) return;
  const int resist = charDef.nImpactResist;
  int k = 0;
  if (impact < 0) {
    k = std::max(impact + resist, -20);
    if (k > 0) k = 0;
  } else {
    k = std::min(impact - resist, 20);
    if (k < 0) k = 0;
  }
  PushSpeedForDistance(dPushX, dPushY, static_cast<std::int8_t>(k), dirX, dirY);
  // Motion against the push is cancelled, since it would eat up the distance.
  if (Opposite(dAccelX, dPushX)) dAccelX = 0;
  if (Opposite(dAccelY, dPushY)) dAccelY = 0;
  if (Opposite(dSpeedY, dPushY)) dSpeedY = 0;
  bPushed = 1;
}

void cChara::StartBodyPush(const cChara& attacker) {
  double dirY = attacker.dSpeedY;
  // A walker's body pushes downwards only when it falls fast.
  if (DefFlying(attacker.charDef) == 0 && !(attacker.dSpeedY >= 8 * TicksPerFrame() * GravityPerTick())) dirY = 0;
  ApplyImpact(attacker.charDef.nImpact, attacker.dSpeedX, dirY);
}

void cChara::StartShotPush(const cShot& shot) {
  const auto impact = static_cast<std::int8_t>(shot.shot.nImpact);
  if (shot.bShot)
    ApplyImpact(impact, shot.dSpeedX, shot.dSpeedY);
  else
    ApplyImpact(impact, shot.FacingSign(), 0);
}

// Without bFloat the speed still contains the last tick's push, so that share is swapped for the
// new one: speed 3 with an old push of 2 and a new one of 1.5 becomes 2.5. A downward push ends on
// standing ground.
void cChara::ApplyPushY() {
  if (dPushY != 0) {
    if (bFloat)
      dSpeedY += dPushY;
    else if (dPushY > 0 && IsStanding())
      dPushY = 0;
    else
      dSpeedY = dPushY + (dSpeedY - dPrevPushY);
  }
  dPrevPushY = dPushY;
}

void cChara::DecayPushX() { Decay(dPushX); }
void cChara::DecayPushY() { Decay(dPushY); }
