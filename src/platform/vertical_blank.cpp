#include "platform/vertical_blank.h"

#include <cstdint>
#include <mutex>

#include "platform/clock.h"

namespace plat {

namespace {
std::mutex g_mutex;
DWORD g_base = 0;           // clock time of tick 0 of the schedule
std::int64_t g_ticks = -1;  // ticks waited for since the base; -1: no schedule yet
int g_hz = 0;
}  // namespace

void WaitForVerticalBlank(int hz) {
  if (hz <= 0) hz = 60;
  std::unique_lock<std::mutex> lock(g_mutex);
  const DWORD now = GetClock().NowMs();
  if (g_ticks < 0 || hz != g_hz) {
    g_base = now;
    g_ticks = 0;
    g_hz = hz;
  }
  std::int64_t next = g_ticks + 1;
  // Ticks fall on whole milliseconds: tick k is at base + floor(k * 1000 / hz).
  auto due = [&](std::int64_t k) { return static_cast<DWORD>(g_base + static_cast<DWORD>(k * 1000 / hz)); };
  const std::int64_t late = static_cast<std::int32_t>(now - due(next));
  if (late > 1000 / hz) {
    g_base = now;
    g_ticks = 0;
    return;
  }
  g_ticks = next;
  const DWORD target = due(next);
  lock.unlock();
  while (static_cast<std::int32_t>(GetClock().NowMs() - target) < 0) Sleep(1);
}

}  // namespace plat
