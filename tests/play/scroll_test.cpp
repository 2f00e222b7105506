/*
 * Checks the scroll window of a stage and the wait that a message starts, on bare values without a
 * scene. The scroll cases build a window, change it by a call or two and read back its position,
 * edge flag, speed or limits. Speeds depend on the shared LoadedStage, whose hit level has to be
 * set before SetSpeed.
 */
#include <gtest/gtest.h>

#include "records/stage.h"
#include "stage/game_wait.h"
#include "stage/scroll.h"

namespace {

cScroll Window(int min, int max, int view = 640) {
  cScroll s;
  s.nView = view;
  s.nOrigin = 320;
  s.nFar = 2000;
  s.nLimitMin = min;
  s.nLimitMax = max;
  return s;
}

TEST(Scroll, ClampKeepsTheViewInsideItsLimits) {
  // The last position is 2000 - 640 = 1360; standing on it already counts as at the edge, standing
  // on the lower limit 320 does not.
  struct {
    double pos;
    double after;
    int edge;
  } cases[] = {{100, 320, 1}, {320, 320, 0}, {1359, 1359, 0}, {1360, 1360, 1}, {1500, 1360, 1}};
  for (auto c : cases) {
    cScroll s = Window(320, 2000);
    s.dPos = c.pos;
    s.Clamp();
    EXPECT_EQ(s.dPos, c.after) << c.pos;
    EXPECT_EQ(s.bAtEdge, c.edge) << c.pos;
  }
}

TEST(Scroll, AutoScrollInAWindowNarrowerThanTheViewStaysOnTheLowerLimit) {
  // The highest position would be 700 - 640 = 60, below the lower limit, so the lower limit has to
  // win over it.
  cScroll s = Window(320, 700);
  s.dSpeed = 1.5;
  s.dPos = 320;
  for (int i = 0; i < 5; ++i) {
    s.Step();
    EXPECT_EQ(s.dPos, 320);
    EXPECT_EQ(s.bAtEdge, 1);
  }
}

TEST(Scroll, AutoScrollMovesByItsSpeedPerTick) {
  cScroll s = Window(320, 2000);
  s.dPos = 400;
  LoadedStage.SetHitLevel(14);  // 4 ticks per frame
  EXPECT_EQ(s.SetSpeed(1, 30), 0);
  EXPECT_EQ(s.bAuto, 1);
  // Tenths of a pixel per frame, shared among the ticks: 30 gives 3 a frame and 0.75 a tick.
  EXPECT_DOUBLE_EQ(s.dSpeed, 30 * 0.1 / 4);
  s.Step();
  EXPECT_DOUBLE_EQ(s.dPos, 400 + 0.75);
  EXPECT_EQ(s.bAtEdge, 0);
  s.SetSpeed(0, 30);
  EXPECT_EQ(s.dSpeed, 0);
  EXPECT_EQ(s.bAuto, 0);
  s.SetSpeed(1, -480);
  EXPECT_DOUBLE_EQ(s.dSpeed, -12);
}

TEST(Scroll, Bounds) {
  cScroll s = Window(0, 0);
  s.SetBounds(3, 10, 1, 1);
  // The to-cell is included: 3 gives 416, 10 gives 672. Reversed, they would give 640 and 448, so
  // the upper limit is raised to 640.
  EXPECT_EQ(s.nLimitMin, 320 + 96);
  EXPECT_EQ(s.nLimitMax, 320 + 11 * 32);
  s.SetBounds(10, 3, 1, 1);
  EXPECT_EQ(s.nLimitMax, s.nLimitMin) << "a to-cell left of the from-cell";
  s.SetBounds(3, 10, 0, 0);
  EXPECT_EQ(s.nLimitMin, 320);
  EXPECT_EQ(s.nLimitMax, 2000);
  s.SetBounds(3, 10, 0, 1);
  EXPECT_EQ(s.nLimitMin, 320);
  EXPECT_EQ(s.nLimitMax, 320 + 11 * 32);
}

TEST(GameWait, OnlyAMessageThatWaitsForAButtonDelaysIt) {
  struct {
    int kind, button, noDelay, delay;
  } cases[] = {{1, 1, 0, 10}, {1, 1, 1, 0}, {1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 0, 0}, {4, 1, 0, 0}};
  for (auto c : cases) {
    cGameWait w;
    w.nProgress = 9;
    w.Set(c.kind, c.button, 120, c.noDelay);
    EXPECT_EQ(w.nButtonDelay, c.delay) << c.kind << c.button << c.noDelay;
    EXPECT_EQ(w.nWaitKind, c.kind);
    EXPECT_EQ(w.bWaitButton, c.button);
    EXPECT_EQ(w.nFrames, 120);
    EXPECT_EQ(w.nProgress, 0);
  }
}

}  // namespace
