/*
 * Gives the local wall-clock time in Windows' SYSTEMTIME layout, from an installed source function
 * or, while that is empty, from the realtime clock. One mutex guards the source as it is copied or
 * replaced.
 */
#include "platform/local_time.h"

#include <ctime>
#include <mutex>

namespace plat {

namespace {

std::mutex sourceLock;
std::function<SYSTEMTIME()> timeSource;

SYSTEMTIME MachineTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm t{};
  localtime_r(&ts.tv_sec, &t);
  SYSTEMTIME st{};
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  st.wYear = static_cast<std::uint16_t>(t.tm_year + 1900);
  st.wMonth = static_cast<std::uint16_t>(t.tm_mon + 1);
  st.wDayOfWeek = static_cast<std::uint16_t>(t.tm_wday);
  st.wDay = static_cast<std::uint16_t>(t.tm_mday);
  st.wHour = static_cast<std::uint16_t>(t.tm_hour);
  st.wMinute = static_cast<std::uint16_t>(t.tm_min);
  st.wSecond = static_cast<std::uint16_t>(t.tm_sec > 59 ? 59 : t.tm_sec);  // no leap second on Windows
  st.wMilliseconds = static_cast<std::uint16_t>(ts.tv_nsec / 1000000);
  return st;
}

}  // namespace

void GetLocalTime(SYSTEMTIME* out) {
  if (!out) return;
  // Calling a copy after the lock is released lets a source call SetLocalTimeSource itself without
  // deadlock.
  std::function<SYSTEMTIME()> source;
  {
    std::lock_guard<std::mutex> lock(sourceLock);
    source = timeSource;
  }
  *out = source ? source() : MachineTime();
}

void SetLocalTimeSource(std::function<SYSTEMTIME()> source) {
  std::lock_guard<std::mutex> lock(sourceLock);
  timeSource = std::move(source);
}

void SetLocalTimeForTests(const SYSTEMTIME* fixed) {
  if (!fixed) {
    SetLocalTimeSource(nullptr);
    return;
  }
  const SYSTEMTIME copy = *fixed;
  SetLocalTimeSource([copy] { return copy; });
}

}  // namespace plat
