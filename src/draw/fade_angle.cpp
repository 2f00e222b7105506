/*
 * Turns a fade's angle into overlay strength and steps it between 0 and 90.
 */
#include "draw/fade_angle.h"

#include <cmath>

namespace fade {

int OverlayAlpha(double angle) { return 255 - static_cast<int>(255.0 * std::sin(angle * kDegToRad)); }

int BlendWeight(double angle) { return static_cast<int>(256.0 * std::sin(angle * kDegToRad)); }

bool StepOut(double& angle, double step) {
  if (angle <= 0.0) {
    angle = 90.0;
    return true;
  }
  // Reaching 0 still returns false, so the caller draws once at 0 before the fade ends.
  angle -= step;
  if (angle < 0.0) angle = 0.0;
  return false;
}

bool StepIn(double& angle, double step) {
  if (angle >= 90.0) {
    angle = 0.0;
    return true;
  }
  angle += step;
  if (angle > 90.0) angle = 90.0;
  return false;
}

}  // namespace fade
