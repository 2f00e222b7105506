/*
 * Turns distances, wave angles and per-frame rates into per-tick speeds. The caller owns a wave's
 * phase; each wave call reads it, then advances it, so two calls on one phase advance it twice.
 */
#include "stage/motion_helpers.h"

#include <cmath>

#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "stage/tick_values.h"

namespace {

constexpr double kRadPerDeg = 0.017453292519943295;

// The speed whose decay of 1/m per tick carries it d half-cells (d > 0).
double PushFor(double d) {
  // Losing 1/m per tick, v covers about (m * v * v + v) / 2 pixels; this solves that for 16 * d.
  // With m = 1 and d = 1, v is about 5.18.
  const double m = TicksPerFrameD();
  return (std::sqrt(1 + 128 * m * d) - 1) / (2 * m);
}

double WaveTheta(int b, double phase, double offset) {
  const double k = b * kRadPerDeg;
  return k * (phase / TicksPerFrameD() + offset);
}

void AdvancePhase(double& phase, double step) {
  phase += step;
  const double turn = 360 * TicksPerFrameD();
  // 360 frames are b whole turns, so the wrap leaves the wave unbroken. Only one turn is taken off
  // per call.
  if (phase >= turn) phase -= turn;
}

}  // namespace

const double g_dInvSqrt2 = 1.0 / std::sqrt(2.0);

void PushSpeedForDistance(double& vx, double& vy, std::int8_t n, double dx, double dy) {
  if (n == 0) return;
  const double s = std::fabs(dx) + std::fabs(dy);
  if (s == 0) {
    vx = vy = 0;
    return;
  }
  // The distance is split by the components' share of |dx| + |dy|, not by the Euclidean length.
  const double partX = dx * n / s;
  // For n = 4, dx = 30 and dy = 10 the axes get 3 and 1 half-cells; a negative n reverses both.
  const double partY = dy * n / s;
  vx = partX > 0 ? PushFor(partX) : partX < 0 ? -PushFor(-partX) : 0;
  vy = partY > 0 ? PushFor(partY) : partY < 0 ? -PushFor(-partY) : 0;
}

double WaveVelocity(int a, int b, double& phase, double step, double offset) {
  const double k = b * kRadPerDeg;
  const double result = k * a * std::cos(WaveTheta(b, phase, offset)) / TicksPerFrameD();
  AdvancePhase(phase, step);
  return result;
}

double WaveAccel(int a, int b, double& phase, double step, double offset) {
  const double k = b * kRadPerDeg;
  const double result = -(k * k * a * std::sin(WaveTheta(b, phase, offset))) / TicksPerFrameSq();
  AdvancePhase(phase, step);
  return result;
}

double AccelPerTick(double x) { return x / TicksPerFrameD() * (1.0 / 60); }

int ShotImageIndex(int n, int preferAlt) {
  if (!lpDDCon) return n;
  const int alt = n + 18;
  if (n < 0 || alt >= STD_SURFACE_COUNT) return n;
  // The fallback index is returned without checking that it has a surface.
  if (!preferAlt) return StdSurface[n].lpDD ? n : alt;
  return StdSurface[alt].lpDD ? alt : n;
}
