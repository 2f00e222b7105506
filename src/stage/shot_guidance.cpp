#include "stage/shot_guidance.h"

#include <cmath>

#include "shell/guarded_access.h"
#include "stage/chara_object.h"
#include "stage/motion_helpers.h"
#include "stage/shot_object.h"
#include "stage/stage_host.h"
#include "stage/tick_values.h"

namespace {

constexpr int kAimPlayer = 1, kAimNearest = 2, kAimTarget = 3;
constexpr int kHomePlayer = 4, kHomeTarget = 6;
constexpr double kRadPerDeg = 0.017453292519943295;

double CentreX(const cGameObj& o) { return o.rcScreen[0] + (o.nDispW >> 1); }
double CentreY(const cGameObj& o) { return o.rcScreen[1] + (o.nDispH >> 1); }

// On a handler's first tick: the shot's own speed and the ticks at which its guidance starts (and,
// for homing, ends), from distances in hbl.
void PrepareGuidance(cShot& s, bool homing) {
  if (s.nGuideTick != 0) return;
  s.dGuideSpeed = (s.shot.nSpeed + s.shot.nSpeedStep * s.nSeriesNo) * 0.1 / TicksPerFrameD();
  auto ticks = [&s](int hbl) { return s.dGuideSpeed == 0 ? 0 : static_cast<int>(hbl * 16 / s.dGuideSpeed); };
  if (s.shot.nGuideParam[0] != 0) s.nGuideStart = ticks(s.shot.nGuideParam[0]);
  if (homing && s.shot.nGuideParam[1] != 0) s.nGuideEnd = ticks(s.shot.nGuideParam[1]);
}

cChara* Protagonist() { return lpPlayScene && !lpPlayScene->vecPlayer.empty() ? &lpPlayScene->Player() : nullptr; }

// The character of a force nearest to the shot's centre.
cChara* NearestOfForce(const cShot& s, int force) {
  if (!lpPlayScene || lpPlayScene->vecForceList.empty()) return nullptr;
  return s.FindNearestToCentre(VecAt(lpPlayScene->vecForceList, force));
}

cChara* LiveTarget(const cShot& s) { return s.pTarget && !s.pTarget->bDying ? s.pTarget : nullptr; }

// The velocity of the shot's guidance speed from its screen centre to the target's.
void AimAt(cShot& s, const cChara& target, double& vx, double& vy) {
  std::int32_t request = 0;
  AimSpeed(vx, vy, request, &target, CentreX(s), CentreY(s), CentreX(target), CentreY(target), s.dGuideSpeed,
           s.bScrollLock, 1, 0);
}

// A wave component that crosses zero stops there for this tick.
void AddNoCross(double& v, double dv) {
  const double before = v;
  v += dv;
  if ((before < 0 && v > 0) || (before > 0 && v < 0)) v = 0;
}

}  // namespace

void ShotGuideAimOnce(cShot& s) {
  PrepareGuidance(s, false);
  if (!s.bGuideDone && s.nGuideTick == s.nGuideStart) {
    s.ScreenRect();
    cChara* target = nullptr;
    switch (s.shot.nGuidance) {
      case kAimPlayer: target = Protagonist(); break;
      case kAimNearest: target = NearestOfForce(s, s.shot.nGuideParam[1]); break;
      case kAimTarget: target = LiveTarget(s); break;
      default: break;
    }
    if (target) {
      AimAt(s, *target, s.dOwnVx, s.dOwnVy);
      if (s.bAccel) s.SetAccel(s.dAccelX, s.dAccelY, s.dOwnVx, s.dOwnVy);
    }
    // One look only, whether or not there was anything to aim at.
    s.bGuideDone = 1;
  }
  ++s.nGuideTick;
}

void ShotGuideHome(cShot& s) {
  PrepareGuidance(s, true);
  if (!s.bGuideDone) {
    if (s.nGuideTick >= s.nGuideEnd) {
      s.bGuideDone = 1;
    } else if (s.nGuideTick >= s.nGuideStart) {
      // The target is chosen first: the nearest search measures from the screen centre the shot had
      // when its rectangle was last refreshed; the steering then starts from where it is now.
      cChara* target = nullptr;
      switch (s.shot.nGuidance) {
        case kHomePlayer: target = Protagonist(); break;
        case kHomeTarget: target = LiveTarget(s); break;
        // Both nearest kinds look again every tick and follow whichever character is nearest.
        default: target = NearestOfForce(s, s.shot.nGuideParam[2]); break;
      }
      s.ScreenRect();
      if (target) s.Steer(target);
    }
  }
  ++s.nGuideTick;
}

void cShot::Steer(cGameObj* target) {
  if (!target) return;
  double vx = 0, vy = 0;
  std::int32_t request = 0;
  AimSpeed(vx, vy, request, dynamic_cast<const cChara*>(target), CentreX(*this), CentreY(*this), CentreX(*target),
           CentreY(*target), dGuideSpeed, bScrollLock, 1, 0);
  if (!bAccel || nGuideTick == nGuideStart) {
    dOwnVx = vx;
    dOwnVy = vy;
  }
  // Under acceleration the shot curves: only its acceleration turns towards the target.
  if (bAccel) SetAccel(dAccelX, dAccelY, vx, vy);
}

void ShotGuideWave(cShot& s) {
  const int p2 = s.shot.nGuideParam[1];
  if (s.nGuideTick == 0) {
    s.shot.nGuideParam[0] = static_cast<std::int16_t>(s.shot.nGuideParam[0] * 16);
    s.nGuideTick = 1;
    const int a = s.nFacing == 1 ? s.shot.nGuideParam[2] : s.shot.nGuideParam[2] + 180;
    // Without a wave speed the shot flies straight on.
    s.dWavePhase = p2 != 0 ? TicksPerFrameD() * (static_cast<double>(a) / p2) : 0;
    const double v = WaveVelocity(s.shot.nGuideParam[0], p2, s.dWavePhase, 1, 0);
    double angle = std::atan2(s.dOwnVy, s.dOwnVx);
    if (angle < 0) angle += 2 * M_PI;
    const double sideways = (angle * 57.29577951308239 - 90) * kRadPerDeg;
    s.dWaveCos = std::cos(sideways);
    s.dWaveSin = std::sin(sideways);
    s.dOwnVx += v * s.dWaveCos;
    s.dOwnVy += v * s.dWaveSin;
  } else {
    const double g = WaveAccel(s.shot.nGuideParam[0], p2, s.dWavePhase, 1, 0);
    AddNoCross(s.dOwnVx, g * s.dWaveCos);
    AddNoCross(s.dOwnVy, g * s.dWaveSin);
  }
  if (s.bAccel) s.SetAccel(s.dAccelX, s.dAccelY, s.dOwnVx, s.dOwnVy);
}

void ShotGuideFall(cShot& s) {
  PrepareGuidance(s, false);
  if (!s.bGuideDone && s.nGuideTick == s.nGuideStart) {
    // From here gravity acts on the shot: its vertical speed carries over from tick to tick.
    s.dSpeedY = s.dOwnVy;
    s.bFloat = 0;
    s.bGuideDone = 1;
  }
  ++s.nGuideTick;
}

const ShotGuide ShotGuideTable[kGuidanceKindCount] = {
    nullptr,       ShotGuideAimOnce, ShotGuideAimOnce, ShotGuideAimOnce, ShotGuideHome,
    ShotGuideHome, ShotGuideHome,    ShotGuideHome,    ShotGuideWave,    ShotGuideFall,
};

void RunGuidance(cShot& shot) {
  const int kind = shot.shot.nGuidance;
  if (kind < 0 || kind >= kGuidanceKindCount || !ShotGuideTable[kind]) return;
  ShotGuideTable[kind](shot);
}
