#include "stage/rand_range.h"

#include <algorithm>

namespace {
thread_local std::uint32_t state = 1;
}  // namespace

void RandSeed(std::uint32_t seed) { state = seed; }

int RandNext() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

int RandRange(int a, int b) {
  const std::int64_t lo = std::min(a, b);
  const std::int64_t hi = std::max(a, b);
  // The width is taken in 64 bits: the full int range would overflow an int.
  const std::int64_t width = hi - lo + 1;
  return static_cast<int>(lo + RandNext() % width);
}
