// Numeric helpers of the stage objects' motion.
#pragma once
#include <cstdint>

// Push speeds (pixels per tick, decaying by 1/m per tick) that cover n half-cells in the direction
// (dx, dy), the distance split in proportion to the components; n = 0 writes nothing.
void PushSpeedForDistance(double& vx, double& vy, std::int8_t n, double dx, double dy);
