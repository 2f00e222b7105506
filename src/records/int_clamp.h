// Sums of values a project or a save file can hold near the ends of int (scores, HP, totals) are
// worked out in 64 bits and brought back to the nearest end: a total that long ago left every
// table's range keeps its end rather than wrapping round to a small or negative number.
#pragma once
#include <climits>
#include <cstdint>

inline int ClampToInt(long long v) {
  if (v < INT_MIN) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

// a + b - c, each taken as it stands.
inline std::int32_t SaturatedSum(std::int64_t a, std::int64_t b, std::int64_t c = 0) {
  return ClampToInt(a + b - c);
}
