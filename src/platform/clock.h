// The one millisecond clock of the program. Tests replace it with a fake that they step, so frame
// pacing and every per-frame sequence run the same on every machine.
#pragma once
#include <cstdint>
#include <functional>

namespace plat {

using DWORD = std::uint32_t;

class IClock {
 public:
  virtual ~IClock() = default;
  virtual DWORD NowMs() = 0;           // timeGetTime: milliseconds, wraps at 2^32
  virtual void SleepMs(DWORD ms) = 0;  // Sleep
};

// Installs a clock (nullptr restores the real one). The caller keeps ownership.
void SetClock(IClock* clock);
IClock& GetClock();

DWORD timeGetTime();
void Sleep(DWORD ms);

// The machine's monotonic clock (CLOCK_MONOTONIC) in microseconds, never the injected one: traces
// stamped with it compare with other programs' times, the X server's event times among them.
std::int64_t MonotonicMicroseconds();

// A clock for tests: time moves only when the test advances it or when someone sleeps on it.
class FakeClock : public IClock {
 public:
  DWORD NowMs() override { return now; }
  void SleepMs(DWORD ms) override { now += ms; }
  void Advance(DWORD ms) { now += ms; }
  DWORD now = 0;
};

}  // namespace plat
