#include "platform/local_time.h"

#include <sys/time.h>

#include <ctime>
#include <mutex>
#include <optional>

namespace plat {

namespace {
std::mutex fixedLock;
std::optional<SYSTEMTIME> fixedTime;
}  // namespace

void GetLocalTime(SYSTEMTIME* out) {
  if (!out) return;
  {
    std::lock_guard<std::mutex> g(fixedLock);
    if (fixedTime) {
      *out = *fixedTime;
      return;
    }
  }
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm t{};
  const std::time_t secs = tv.tv_sec;
  localtime_r(&secs, &t);
  out->wYear = static_cast<std::uint16_t>(t.tm_year + 1900);
  out->wMonth = static_cast<std::uint16_t>(t.tm_mon + 1);
  out->wDayOfWeek = static_cast<std::uint16_t>(t.tm_wday);
  out->wDay = static_cast<std::uint16_t>(t.tm_mday);
  out->wHour = static_cast<std::uint16_t>(t.tm_hour);
  out->wMinute = static_cast<std::uint16_t>(t.tm_min);
  // A leap second shows as second 59, as Windows never reports 60.
  out->wSecond = static_cast<std::uint16_t>(t.tm_sec > 59 ? 59 : t.tm_sec);
  out->wMilliseconds = static_cast<std::uint16_t>(tv.tv_usec / 1000);
}

void SetLocalTimeForTests(const SYSTEMTIME* fixed) {
  std::lock_guard<std::mutex> g(fixedLock);
  if (fixed)
    fixedTime = *fixed;
  else
    fixedTime.reset();
}

}  // namespace plat
