// Limiting a value to a range, used by the code's assignments and the status comparisons.
#pragma once
#include <cstdint>

// Replaces value by the nearer bound when it lies outside [min, max], and returns it.
std::int32_t ClampInt(std::int32_t& value, std::int32_t min, std::int32_t max);
