// Numeric helpers of the stage objects' motion: the push speed that covers a distance, the wave
// functions of circular and wavy motion, the aim that turns a target point into a velocity (with
// its rules for the automatic scroll), the per-axis approaches of the movement commands, a per-tick
// rate and the choice of the shot image. Velocities are pixels per tick; positions handed in are
// screen positions of display centres.
#pragma once
#include <cstdint>

class cChara;

// 1/sqrt(2), the diagonal share of shots and of fleeing.
extern const double g_dInvSqrt2;

// The push speeds that cover n half-cells split between the axes in proportion to (dx, dy). n = 0
// writes nothing.
void PushSpeedForDistance(double& vx, double& vy, std::int8_t n, double dx, double dy);

// Displacement per tick of a wave of amplitude a whose phase advances b degrees per frame; the
// phase (in ticks) advances by step and wraps once at 360 m.
double WaveVelocity(int a, int b, double& phase, double step, double offset);
// The change of that displacement per tick.
double WaveAccel(int a, int b, double& phase, double step, double offset);

// Velocity of the given speed from one point towards another (a negative speed flees diagonally
// unless noFlee), corrected for the automatic scroll by who moves with it. 1 when arrive is set and
// the point is within one step.
int AimSpeed(double& vx, double& vy, std::int32_t& request, const cChara* ref, double fromX, double fromY, double toX,
             double toY, double speed, int moverLocked, int noFlee, int arrive);

// One axis of an approach: v the speed towards `to`, other 0; 1 when arrive is set and the rest is
// strictly shorter than a step.
int ApproachAxisX(double& v, double& other, std::int32_t& request, const cChara* target, double from, double to,
                  double speed, int moverLocked, int arrive);
int ApproachAxisY(double& v, double& other, std::int32_t& request, const cChara* target, double from, double to,
                  double speed, int moverLocked, int arrive);

// An acceleration per frame given in pixels per frame per second, per tick.
double AccelPerTick(double x);

// The standard surface of a shot picture: under DirectDraw the system-memory twin n + 18 where the
// preferred one has no surface.
int ShotImageIndex(int n, int preferAlt);
