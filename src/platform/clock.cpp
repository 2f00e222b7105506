#include "platform/clock.h"

#include <time.h>

#include <atomic>
// <chrono> itself cannot be included under the CP932 execution charset (its micro sign has no CP932
// form); <thread> brings the clocks and durations.
#include <thread>

namespace plat {

namespace {

class RealClock : public IClock {
 public:
  DWORD NowMs() override {
    auto t = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(t).count());
  }
  void SleepMs(DWORD ms) override {
    if (ms == 0)
      std::this_thread::yield();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

RealClock realClock;
std::atomic<IClock*> current{&realClock};

}  // namespace

void SetClock(IClock* clock) { current.store(clock ? clock : &realClock); }
IClock& GetClock() { return *current.load(); }
DWORD timeGetTime() { return GetClock().NowMs(); }
void Sleep(DWORD ms) { GetClock().SleepMs(ms); }

std::int64_t MonotonicMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

}  // namespace plat
