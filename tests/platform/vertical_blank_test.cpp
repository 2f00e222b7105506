#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/vertical_blank.h"

namespace {

struct ClockGuard {
  plat::FakeClock clock;
  ClockGuard() { plat::SetClock(&clock); }
  ~ClockGuard() { plat::SetClock(nullptr); }
};

TEST(VerticalBlank, PresentsFollowTheRefreshScheduleAndRestartWhenFarBehind) {
  ClockGuard g;
  g.clock.now = 1000;
  plat::WaitForVerticalBlank(30);
  const std::uint32_t start = g.clock.now;
  plat::WaitForVerticalBlank(60);  // a new rate starts its schedule here
  EXPECT_EQ(g.clock.now - start, 16u);
  plat::WaitForVerticalBlank(60);
  EXPECT_EQ(g.clock.now - start, 33u);
  g.clock.Advance(10);  // work inside the frame does not add to the period
  plat::WaitForVerticalBlank(60);
  EXPECT_EQ(g.clock.now - start, 50u);
  g.clock.Advance(200);  // a long stall: no burst of catch-up frames, a new schedule
  const std::uint32_t stalled = g.clock.now;
  plat::WaitForVerticalBlank(60);
  EXPECT_EQ(g.clock.now, stalled);
  plat::WaitForVerticalBlank(60);
  EXPECT_EQ(g.clock.now - stalled, 16u);
}

}  // namespace
