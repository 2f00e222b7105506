#include <gtest/gtest.h>

#include <cmath>

#include "records/command.h"
#include "records/system_data.h"
#include "stage/chara_object.h"
#include "stage/motion_helpers.h"
#include "stage_fixture.h"

namespace {

class Motion : public StageFixture {
 protected:
  void TearDown() override {
    SystemData.bCompat214 = 0;
    StageFixture::TearDown();
  }
  // A character whose display centre is (cx, cy) on the screen.
  static void PlaceCentre(cChara& c, int cx, int cy, int w = 32, int h = 32) {
    c.nDispW = w;
    c.nDispH = h;
    c.rcScreen[0] = cx - (w >> 1);
    c.rcScreen[1] = cy - (h >> 1);
    c.rcScreen[2] = c.rcScreen[0] + w - 1;
    c.rcScreen[3] = c.rcScreen[1] + h - 1;
  }
};

TEST_F(Motion, PushSpeedSplitsTheDistanceByTheComponentsShare) {
  LoadedStage.SetHitLevel(1);
  double vx = 7, vy = 7;
  PushSpeedForDistance(vx, vy, 4, 3, -1);
  EXPECT_DOUBLE_EQ(vx, (std::sqrt(385.0) - 1) / 2);
  EXPECT_NEAR(vx, 9.31, 0.005);
  EXPECT_DOUBLE_EQ(vy, -(std::sqrt(129.0) - 1) / 2);

  PushSpeedForDistance(vx, vy, 4, 0, 0);
  EXPECT_EQ(vx, 0);
  EXPECT_EQ(vy, 0);

  vx = vy = 5;
  PushSpeedForDistance(vx, vy, 0, 3, 1);
  EXPECT_EQ(vx, 5) << "no distance: the speeds are kept";
  EXPECT_EQ(vy, 5);
}

TEST_F(Motion, PushSpeedDecayingByOneMthPerTickCoversTheDistance) {
  // At 3 ticks per frame, the push started for 5 half-cells loses 1/3 per tick until it stops.
  double vx = 0, vy = 0;
  PushSpeedForDistance(vx, vy, 5, 1, 0);
  double travelled = 0;
  for (double v = vx; v > 0; v -= 1.0 / 3) travelled += v;
  EXPECT_NEAR(travelled, 5 * 16, 6) << "about five half-cells";
  EXPECT_EQ(vy, 0);
}

TEST_F(Motion, WaveFunctionsUseThePhaseBeforeItAdvancesAndWrapOnce) {
  const double m = 3;
  double phase = 359 * m;
  WaveVelocity(10, 1, phase, 2 * m, 0);
  EXPECT_DOUBLE_EQ(phase, m);

  const double k = 2 * 0.017453292519943295;  // b = 2 degrees per frame
  phase = 30 * m;
  const double v = WaveVelocity(40, 2, phase, 1, 0);
  EXPECT_DOUBLE_EQ(v, k * 40 * std::cos(k * 30) / m);
  EXPECT_DOUBLE_EQ(phase, 30 * m + 1);
  const double a = WaveAccel(40, 2, phase, 1, 90);
  EXPECT_DOUBLE_EQ(a, -(k * k * 40 * std::sin(k * ((30 * m + 1) / m + 90))) / (m * m));
  EXPECT_DOUBLE_EQ(phase, 30 * m + 2);
}

TEST_F(Motion, AimSpeedPointsAtTheTargetAndArrivesWithinOneStep) {
  double vx = 9, vy = 9;
  std::int32_t request = 0;
  EXPECT_EQ(AimSpeed(vx, vy, request, nullptr, 10, 10, 10, 10, 4, 0, 0, 1), 1) << "from = to arrives";
  EXPECT_EQ(vx, 0);
  EXPECT_EQ(vy, 0);
  EXPECT_EQ(request, 0);

  EXPECT_EQ(AimSpeed(vx, vy, request, nullptr, 0, 0, 30, -40, 5, 0, 0, 1), 0);
  EXPECT_DOUBLE_EQ(vx, 3);
  EXPECT_DOUBLE_EQ(vy, -4);
  EXPECT_EQ(request, 2);
  // Arrival counts a remaining distance equal to the speed on both axes.
  EXPECT_EQ(AimSpeed(vx, vy, request, nullptr, 0, 0, -5, 5, 5, 0, 0, 1), 1);
  EXPECT_EQ(request, 1);
  EXPECT_EQ(AimSpeed(vx, vy, request, nullptr, 0, 0, -5, 5, 5, 0, 0, 0), 0) << "arrival only when asked";
}

TEST_F(Motion, ANegativeSpeedFleesDiagonally) {
  double vx = 0, vy = 0;
  std::int32_t request = 0;
  // Straight above: level on x, so x goes the positive way.
  EXPECT_EQ(AimSpeed(vx, vy, request, nullptr, 100, 100, 100, 0, -4, 0, 0, 1), 0);
  EXPECT_DOUBLE_EQ(vx, 4 * g_dInvSqrt2);
  EXPECT_DOUBLE_EQ(vy, 4 * g_dInvSqrt2);
  EXPECT_EQ(request, 2);
  AimSpeed(vx, vy, request, nullptr, 0, 0, 50, 60, -4, 0, 0, 0);
  EXPECT_DOUBLE_EQ(vx, -4 * g_dInvSqrt2);
  EXPECT_DOUBLE_EQ(vy, -4 * g_dInvSqrt2);
  EXPECT_EQ(request, 1);
  // With noFlee the negative speed aims backwards along the line.
  AimSpeed(vx, vy, request, nullptr, 0, 0, 30, 40, -5, 0, 1, 0);
  EXPECT_DOUBLE_EQ(vx, -3);
  EXPECT_DOUBLE_EQ(vy, -4);
  EXPECT_EQ(g_dInvSqrt2, 0.7071067811865475);
}

TEST_F(Motion, ScrollRulesOfTheAim) {
  scene->ScrollX.dSpeed = 2;
  scene->ScrollY.dSpeed = 1;
  scene->ScrollY.bAtEdge = 1;  // stands at its limit: not running
  cChara free, locked;
  locked.bScrollLock = 1;
  double vx = 0, vy = 0;
  std::int32_t request = 0;

  // A target that does not move with the scroll: the running scroll is taken off.
  AimSpeed(vx, vy, request, &free, 0, 0, 30, 40, 5, 1, 0, 0);
  EXPECT_DOUBLE_EQ(vx, 3 - 2);
  EXPECT_DOUBLE_EQ(vy, 4);
  // Both with the scroll: nothing to correct.
  AimSpeed(vx, vy, request, &locked, 0, 0, 30, 40, 5, 1, 0, 0);
  EXPECT_DOUBLE_EQ(vx, 3);
  EXPECT_DOUBLE_EQ(vy, 4);
  // Fleeing a scroll-bound target as a free mover subtracts the scroll too.
  AimSpeed(vx, vy, request, &locked, 0, 0, 30, 40, -4, 0, 0, 0);
  EXPECT_DOUBLE_EQ(vx, -4 * g_dInvSqrt2 - 2);
  // The old rule adds the running scroll whoever moves.
  SystemData.bCompat214 = 1;
  AimSpeed(vx, vy, request, &locked, 0, 0, 30, 40, 5, 0, 0, 0);
  EXPECT_DOUBLE_EQ(vx, 3 + 2);
  EXPECT_DOUBLE_EQ(vy, 4);
}

TEST_F(Motion, AFreeMoverInterceptsATargetCarriedByTheScroll) {
  cChara locked;
  locked.bScrollLock = 1;
  scene->ScrollY.dSpeed = 3;
  double vx = 0, vy = 0;
  std::int32_t request = 0;
  // Straight to the right at speed 5 while the view (and the target with it) moves down by 3.
  AimSpeed(vx, vy, request, &locked, 0, 0, 100, 0, 5, 0, 0, 0);
  EXPECT_DOUBLE_EQ(vx, 4);
  EXPECT_DOUBLE_EQ(vy, 3);
  EXPECT_EQ(request, 2);

  // A general case: the speed is kept and the relative motion points at the target.
  scene->ScrollX.dSpeed = -1.5;
  AimSpeed(vx, vy, request, &locked, 10, 20, 90, -30, 6, 0, 0, 0);
  EXPECT_NEAR(std::hypot(vx, vy), 6, 1e-9);
  const double rx = vx - (-1.5), ry = vy - 3;
  EXPECT_NEAR(rx * -50 - ry * 80, 0, 1e-9) << "relative velocity along (80, -50)";
  EXPECT_GT(rx * 80, 0);

  // Too slow to catch it: it aims at where the target is now.
  scene->ScrollX.dSpeed = 0;
  scene->ScrollY.dSpeed = 10;
  AimSpeed(vx, vy, request, &locked, 0, 0, 100, 0, 5, 0, 0, 0);
  EXPECT_DOUBLE_EQ(vx, 5);
  EXPECT_DOUBLE_EQ(vy, 0);
}

TEST_F(Motion, AxisApproachArrivesOnlyWhenTheRestIsShorterThanAStep) {
  double v = 0, other = 7;
  std::int32_t request = 0;
  EXPECT_EQ(ApproachAxisX(v, other, request, nullptr, 10, 15, 5, 0, 1), 0) << "equal is not enough";
  EXPECT_EQ(v, 5);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(request, 2);
  EXPECT_EQ(ApproachAxisX(v, other, request, nullptr, 15, 11, 5, 0, 1), 1);
  EXPECT_EQ(v, -5);
  EXPECT_EQ(request, 1);
  EXPECT_EQ(ApproachAxisX(v, other, request, nullptr, 15, 11, 5, 0, 0), 0);
  request = 2;
  EXPECT_EQ(ApproachAxisY(v, other, request, nullptr, 10, 12, 5, 0, 1), 1);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(request, 0) << "a vertical approach asks for no facing";

  // Only the old rule carries a free mover along with a scroll-bound target.
  cChara locked;
  locked.bScrollLock = 1;
  scene->ScrollX.dSpeed = 2;
  ApproachAxisX(v, other, request, &locked, 0, 100, 5, 0, 0);
  EXPECT_EQ(v, 5);
  SystemData.bCompat214 = 1;
  ApproachAxisX(v, other, request, &locked, 0, 100, 5, 0, 0);
  EXPECT_EQ(v, 7);
  ApproachAxisX(v, other, request, &locked, 0, 100, 5, 1, 0);
  EXPECT_EQ(v, 5) << "not for a mover that moves with the scroll itself";
}

TEST_F(Motion, ApproachPointSnapsOntoThePointWithArriveExactly) {
  cEdCmd cmd;
  cmd.pMove = NewEdMove();
  cmd.pMove->bArriveExactly = 1;
  cActionElem e;
  e.pCmd = &cmd;
  e.dSpeed = 4;
  cChara c;
  c.bFloat = 1;
  c.nHitW = c.nHitH = 32;
  c.nDispW = c.nDispH = 32;
  c.dX = 320 + 100;
  c.dY = 320 + 100;
  c.ScreenRect();
  EXPECT_EQ(c.ApproachPoint(e, nullptr, 200, 116, 0, 1), 0) << "84 pixels away";
  EXPECT_DOUBLE_EQ(e.dVx, 4);
  EXPECT_EQ(e.nFacingReq, 2);
  EXPECT_EQ(c.ApproachPoint(e, nullptr, 119, 118, 0, 1), 1);
  EXPECT_EQ(c.dX, 420 + 3) << "the display centre is put on the point";
  EXPECT_EQ(c.dY, 420 + 2);
  EXPECT_EQ(e.dVx, 0);
  EXPECT_EQ(e.dVy, 0);
}

TEST_F(Motion, TargetPointWritesTheAxesTheMoveUses) {
  cEdCmd cmd;
  cmd.pMove = NewEdMove();
  cActionElem e;
  e.pCmd = &cmd;
  e.nTargetX = 10;
  e.nTargetY = -20;
  cChara t;
  PlaceCentre(t, 300, 200);
  struct {
    int noX, noY;
    double x, y;
  } cases[] = {{0, 0, 310, 180}, {0, 1, 310, -1}, {1, 0, -1, 180}, {1, 1, 310, -1}};
  for (auto k : cases) {
    cmd.pMove->bFixX = static_cast<std::int8_t>(k.noX);
    cmd.pMove->bFixY = static_cast<std::int8_t>(k.noY);
    double x = -1, y = -1;
    t.TargetPoint(x, y, e);
    EXPECT_EQ(x, k.x) << k.noX << k.noY;
    EXPECT_EQ(y, k.y) << k.noX << k.noY;
  }
}

TEST_F(Motion, PerTickRateAndShotImageWithoutDirectDraw) {
  EXPECT_DOUBLE_EQ(AccelPerTick(18), 18.0 / 3 / 60);
  EXPECT_EQ(ShotImageIndex(20, 0), 20);
  EXPECT_EQ(ShotImageIndex(21, 1), 21);
}

}  // namespace
