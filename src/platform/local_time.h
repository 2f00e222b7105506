// The local date and time (GetLocalTime). Tests put a fixed time in place of the machine's.
#pragma once
#include <cstdint>
#include <functional>

namespace plat {

struct SYSTEMTIME {
  std::uint16_t wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};

void GetLocalTime(SYSTEMTIME* out);

// Replaces the machine's time (an empty function restores it).
void SetLocalTimeSource(std::function<SYSTEMTIME()> source);
// Makes GetLocalTime answer this one time until called again with null (the real clock).
void SetLocalTimeForTests(const SYSTEMTIME* fixed);

}  // namespace plat
