// The local calendar time, as Windows hands it out (GetLocalTime). Save files stamp it; tests fix it.
#pragma once
#include <cstdint>

namespace plat {

struct SYSTEMTIME {
  std::uint16_t wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};

void GetLocalTime(SYSTEMTIME* out);

// Makes GetLocalTime answer this time until called again with null (the real clock).
void SetLocalTimeForTests(const SYSTEMTIME* fixed);

}  // namespace plat
