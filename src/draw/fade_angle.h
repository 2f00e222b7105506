// The arithmetic of the screen fades. A fade keeps an angle in degrees; the picture's visibility is
// sin(angle): 1 at 90 degrees, 0 at 0. Computed in double, exactly as written, so every machine
// fades through the same values.
#pragma once

namespace fade {

constexpr double kDegToRad = 0.017453292519943295;  // pi / 180 as a double

// Alpha of the black overlay under Direct3D: 255 - trunc(255 * sin(angle)).
int OverlayAlpha(double angle);
// Blend weight of the picture under DirectDraw: trunc(256 * sin(angle)), 0..256.
int BlendWeight(double angle);

// One step of a fade-out: an angle already at 0 or below is set back to 90 and the fade is done
// (true); otherwise it goes down by the step, not below 0 (false).
bool StepOut(double& angle, double step);
// One step of a fade-in: an angle already at 90 or above is set back to 0 and the fade is done;
// otherwise it goes up by the step, not above 90.
bool StepIn(double& angle, double step);

}  // namespace fade
