#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "shell/frame_timing.h"

namespace {

class FrameTimingTest : public ::testing::Test {
 protected:
  plat::FakeClock clock;
  void SetUp() override {
    clock.now = 5000;
    plat::SetClock(&clock);
    ResetFrameTiming();
    SetFpsStatsDrawing({});
  }
  void TearDown() override {
    plat::SetClock(nullptr);
    SetFpsStatsDrawing({});
    ResetFrameTiming();
  }
};

TEST_F(FrameTimingTest, FrameLimiterPolledEveryMillisecondReleasesEvery16Ms) {
  std::vector<plat::DWORD> releases;
  for (int ms = 0; ms < 1000; ++ms) {
    if (FrameLimiter(60)) releases.push_back(clock.now);
    clock.Advance(1);
  }
  ASSERT_GE(releases.size(), 60u);
  for (std::size_t i = 1; i < releases.size(); ++i) EXPECT_EQ(releases[i] - releases[i - 1], 16u) << i;
}

TEST_F(FrameTimingTest, FrameLimiterDoesNotMakeUpALateFrame) {
  EXPECT_TRUE(FrameLimiter(60));
  clock.Advance(40);  // a frame that took far too long
  EXPECT_TRUE(FrameLimiter(60));
  clock.Advance(15);
  EXPECT_FALSE(FrameLimiter(60));
  clock.Advance(1);
  EXPECT_TRUE(FrameLimiter(60));
}

TEST_F(FrameTimingTest, ZeroFrameRateNeverWaits) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(FrameLimiter(0));
    EXPECT_TRUE(DrawFpsStats(0, 0, nullptr));
  }
}

TEST_F(FrameTimingTest, FrameSkipCheckCountsResetsAndReports) {
  std::vector<int> got;
  for (int i = 0; i < 6; ++i) got.push_back(FrameSkipCheck(1, 3));
  EXPECT_EQ(got, (std::vector<int>{0, 0, 1, 0, 0, 1}));
  FrameSkipCheck(1, 3);
  EXPECT_EQ(FrameSkipCheck(2, 99), 0);
  EXPECT_EQ(FrameSkipCheck(0, 3), 0);
  EXPECT_EQ(FrameSkipCheck(2, 99), 1);
}

TEST_F(FrameTimingTest, FpsCounterAt60PerSecondReports59Or60AndLatchesEachSecond) {
  EXPECT_EQ(FpsCounter(0), 0);
  int latched = -1;
  // 60 frames a second for three seconds, 1000/60 ms apart on average.
  for (int f = 0; f < 180; ++f) {
    clock.now = 5000 + static_cast<plat::DWORD>(f * 1000 / 60);
    latched = FpsCounter(1);
    if (f >= 61) {
      EXPECT_TRUE(latched == 59 || latched == 60) << f << " " << latched;
    }
  }
  EXPECT_EQ(FpsCounter(0), latched);
}

TEST_F(FrameTimingTest, FpsCounterLeavesTheLatchingFrameUncounted) {
  // Ten frames 100 ms apart from the first call: the call at +1000 latches 10. The calls at
  // +1100 .. +1900 are the next second's nine frames (the latching one is not counted): +2000 latches 9.
  std::vector<int> got;
  for (int k = 0; k <= 20; ++k) {
    clock.now = 5000 + static_cast<plat::DWORD>(100 * k);
    got.push_back(FpsCounter(1));
  }
  EXPECT_EQ(got[9], 0);
  EXPECT_EQ(got[10], 10);
  EXPECT_EQ(got[19], 10);
  EXPECT_EQ(got[20], 9);
}

TEST_F(FrameTimingTest, StopwatchKeepsItsLastMeasurement) {
  EXPECT_EQ(StopwatchElapsed(0), 1u);
  StopwatchStart();
  clock.Advance(7);
  EXPECT_EQ(StopwatchElapsed(1), 7u);
  clock.Advance(5);
  EXPECT_EQ(StopwatchElapsed(0), 7u);
}

struct Printed {
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> v;
    return v;
  }
  static void Print(DDSURFACEDATA*, int x, int y, const char* text) {
    Lines().push_back(std::to_string(x) + "," + std::to_string(y) + ":" + text);
  }
};

TEST_F(FrameTimingTest, DrawFpsStatsCatchesUpLateFramesWithinTheSecond) {
  SetFpsStatsDrawing({[] { return true; }, nullptr});
  EXPECT_TRUE(DrawFpsStats(60, 0, nullptr));  // frame 0 of the second, due at once
  clock.Advance(16);
  EXPECT_FALSE(DrawFpsStats(60, 0, nullptr));  // frame 1 is due at 16.67 ms
  clock.Advance(34);                           // 50 ms: frames 1, 2 and 3 are all due now
  EXPECT_TRUE(DrawFpsStats(60, 0, nullptr));
  EXPECT_TRUE(DrawFpsStats(60, 0, nullptr));
  EXPECT_TRUE(DrawFpsStats(60, 0, nullptr));
  EXPECT_FALSE(DrawFpsStats(60, 0, nullptr));  // frame 4 at 66.7 ms is not
  clock.Advance(17);
  EXPECT_TRUE(DrawFpsStats(60, 0, nullptr));
  EXPECT_FALSE(DrawFpsStats(60, 0, nullptr));
}

TEST_F(FrameTimingTest, DrawFpsStatsWithoutDirect3DNeverWaits) {
  EXPECT_TRUE(DrawFpsStats(60, 0, nullptr));
  EXPECT_TRUE(DrawFpsStats(60, 0, nullptr));
}

TEST_F(FrameTimingTest, DrawFpsStatsStartsANewSecondWhenTheRateIsLowered) {
  Printed::Lines().clear();
  SetFpsStatsDrawing({[] { return true; }, &Printed::Print});
  auto* sheet = reinterpret_cast<DDSURFACEDATA*>(1);
  // 40 frames into a second at 60 frames per second...
  for (int i = 0; i < 40; ++i) {
    while (!DrawFpsStats(60, 0, nullptr)) clock.Advance(1);
  }
  // ...then the rate drops to 30: the index is already past it, so the frame that is let through
  // starts a new second there instead of counting on from 40.
  while (!DrawFpsStats(30, 1, sheet)) clock.Advance(1);
  const plat::DWORD start = clock.now;
  ASSERT_EQ(Printed::Lines().size(), 1u);
  EXPECT_NE(Printed::Lines()[0].find("dwTime_OneSec " + std::to_string(start) + "\nnFrameCt_OneSec 0"),
            std::string::npos)
      << Printed::Lines()[0];
  // From there 30 frames a second: frame k of the new second is due at 1000 k / 30 ms (the first
  // millisecond at or past it), and the 30th release starts the next second.
  std::vector<plat::DWORD> released;
  for (int ms = 0; ms <= 967; ++ms) {
    if (DrawFpsStats(30, 1, sheet)) released.push_back(clock.now - start);
    clock.Advance(1);
  }
  std::vector<plat::DWORD> due;
  for (int k = 0; k < 30; ++k) due.push_back(static_cast<plat::DWORD>((1000 * k + 29) / 30));
  EXPECT_EQ(released, due);
  EXPECT_NE(Printed::Lines().back().find("dwTime_OneSec " + std::to_string(start + 967) + "\nnFrameCt_OneSec 0"),
            std::string::npos)
      << Printed::Lines().back();
}

TEST_F(FrameTimingTest, DrawFpsStatsOverlayText) {
  Printed::Lines().clear();
  SetFpsStatsDrawing({[] { return true; }, &Printed::Print});
  auto* sheet = reinterpret_cast<DDSURFACEDATA*>(1);
  EXPECT_TRUE(DrawFpsStats(60, 1, sheet));
  ASSERT_EQ(Printed::Lines().size(), 1u);
  EXPECT_EQ(Printed::Lines()[0], "0,16:FPS-Ave 0(0)\ndwTime_OneSec 5000\nnFrameCt_OneSec 1");
}

}  // namespace
