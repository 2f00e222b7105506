// Positions and sizes that a project's values can push past the range of int. They are worked out
// in 64 bits (or doubles) and brought back into int on its ends: a position or a size there already
// lies far outside every surface (the largest is 65536 pixels a side), so every drawing operation,
// which clips in 64 bits, draws the same with the end as with the value itself.
#pragma once
#include <climits>
#include <cmath>

#include "records/int_clamp.h"

// Truncated toward zero like a cast, but a value past either end gives that end (not a nan: 0).
inline int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}
