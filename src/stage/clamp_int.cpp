/*
 * Limits a value in place, testing the lower bound first.
 */
#include "stage/clamp_int.h"

std::int32_t ClampInt(std::int32_t& value, std::int32_t min, std::int32_t max) {
  if (value < min)
    value = min;
  else if (value > max)
    value = max;
  return value;
}
