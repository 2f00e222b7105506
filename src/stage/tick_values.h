// The per-tick values of the stage being played, derived from its hit level by
// cStage::SetHitLevel: a displayed frame runs m ticks, and every speed, acceleration and counter of
// a stage object is per tick.
#pragma once
#include "records/stage.h"

// m, the ticks per displayed frame (the physics of every object runs m times per frame).
inline int TicksPerFrame() { return LoadedStage.nHitStep; }
inline double TicksPerFrameD() { return LoadedStage.dHitStep; }
// m x m.
inline double TicksPerFrameSq() { return LoadedStage.dHitStepSq; }
// Ticks in a tenth of a second (6 m).
inline int TicksPerTenth() { return LoadedStage.nHitSpeed6; }
// 8 m.
inline int TicksPerFrame8() { return LoadedStage.nHitStep8; }
// The largest speed of an object in pixels per tick.
inline double SpeedLimitPerTick() { return LoadedStage.dSpeedStep; }
// A speed held within that limit either way.
inline double LimitedSpeed(double v) {
  const double limit = SpeedLimitPerTick();
  if (v > limit) return limit;
  if (-limit > v) return -limit;
  return v;
}
// Gravity in pixels per tick per tick.
inline double GravityPerTick() { return LoadedStage.dGravityStep; }
