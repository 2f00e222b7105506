#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shot_fixture.h"
#include "stage/tick_values.h"

namespace {

// The shooter fires one 16 x 16 shot to the right from (552, 528) at 1 pixel per tick (3 ticks per
// frame).
class ShotStep : public ShotFixture {
 protected:
  cShot& FireOne() {
    Fire();
    return Only();
  }
  // Runs n ticks; the number of the tick on which the shot ended, or 0.
  static int Run(cShot& s, int n) {
    for (int i = 1; i <= n; ++i)
      if (Tick(s)) return i;
    return 0;
  }
  // The own velocity points from the shot's screen centre at the character's, at speed v.
  static void ExpectAimedAt(const cShot& s, const cChara& c, double v) {
    const double dx = c.rcScreen[0] + 16 - (s.rcScreen[0] + 8);
    const double dy = c.rcScreen[1] + 16 - (s.rcScreen[1] + 8);
    EXPECT_NEAR(std::hypot(s.dOwnVx, s.dOwnVy), v, 1e-12);
    EXPECT_NEAR(s.dOwnVx * dy - s.dOwnVy * dx, 0, 1e-9) << "along the line to the character";
    EXPECT_GT(s.dOwnVx * dx + s.dOwnVy * dy, 0) << "towards it";
  }
};

TEST_F(ShotStep, StraightShotsKeepTheirVelocityAndFacing) {
  cShot& s = FireOne();
  EXPECT_EQ(Run(s, 6), 0);
  EXPECT_DOUBLE_EQ(s.dX, 558);
  EXPECT_DOUBLE_EQ(s.dY, 528);
  EXPECT_EQ(s.nFacing, 1);
  scene->lstShot.clear();
  shooter->nFacing = 0;
  cShot& l = FireOne();
  Run(l, 3);
  EXPECT_DOUBLE_EQ(l.dX, 505 - 3);
  EXPECT_EQ(l.nFacing, 0);
}

TEST_F(ShotStep, ScrollFollowingSpeed) {
  def->bHoming = 1;  // moves with the automatic scroll
  cShot& s = FireOne();
  scene->ScrollX.dSpeed = 2;
  s.Step();
  EXPECT_DOUBLE_EQ(s.dSpeedX, 3);
  scene->ScrollX.bAtEdge = 1;
  s.Step();
  EXPECT_DOUBLE_EQ(s.dSpeedX, 1) << "the view stands at its limit";
  scene->ScrollX.bAtEdge = 0;
  SystemData.bCompat214 = 1;
  s.Step();
  EXPECT_DOUBLE_EQ(s.dSpeedX, 1) << "the old rule never carries shots";
  SystemData.bCompat214 = 0;
  s.bScrollLock = 0;
  s.Step();
  EXPECT_DOUBLE_EQ(s.dSpeedX, 1);
}

TEST_F(ShotStep, ExistenceTime) {
  def->by41 = 1;
  def->nTime = 0;
  cShot& s = FireOne();
  EXPECT_EQ(s.Step(), 1) << "time 0 ends on the first step";
  scene->lstShot.clear();
  def->nTime = 1;  // a tenth of a second: 18 ticks
  cShot& t = FireOne();
  EXPECT_EQ(Run(t, 30), 19);
}

TEST_F(ShotStep, RangeEndsTheShotOrStopsIt) {
  def->by38 = 1;
  def->nRange = 4;  // 64 pixels less its width: 48 ticks at 1 pixel per tick
  cShot& s = FireOne();
  EXPECT_EQ(Run(s, 100), 49);
  EXPECT_DOUBLE_EQ(s.dX, 552 + 48);

  scene->lstShot.clear();
  def->by40 = 1;  // stop at the range
  def->by41 = 1;
  def->nTime = 5;  // 90 ticks
  def->nGuidance = 4;
  cShot& t = FireOne();
  EXPECT_EQ(Run(t, 48), 0);
  EXPECT_EQ(Run(t, 10), 0);
  EXPECT_DOUBLE_EQ(t.dX, 552 + 48) << "stands still after its range";
  EXPECT_EQ(t.shot.nGuidance, 0) << "and guides no more";
  EXPECT_EQ(t.dOwnVx, 0);
  EXPECT_EQ(Run(t, 100), 91 - 58) << "its time still runs out";

  // Stopped with the scroll: it drifts with the view.
  scene->lstShot.clear();
  def->by41 = 0;
  def->bHoming = 1;
  cShot& u = FireOne();
  Run(u, 48);
  scene->ScrollX.dSpeed = 2;
  Run(u, 2);
  EXPECT_DOUBLE_EQ(u.dX, 552 + 48 + 4);
}

TEST_F(ShotStep, AimAtTheProtagonistOnceAfterItsDistance) {
  def->nGuidance = 1;
  def->nGuideParam[0] = 1;  // after 16 pixels: tick 16 at 1 pixel per tick
  cShot& s = FireOne();
  Run(s, 16);
  EXPECT_DOUBLE_EQ(s.dOwnVx, 1);
  EXPECT_NEAR(s.dOwnVy, 0, 1e-12);
  EXPECT_DOUBLE_EQ(s.dGuideSpeed, 1);
  EXPECT_EQ(s.nGuideStart, 16);
  Run(s, 1);
  ExpectAimedAt(s, *player, 1);
  EXPECT_EQ(s.bGuideDone, 1);
  const double vx = s.dOwnVx, vy = s.dOwnVy;
  player->rcScreen[0] += 200;
  Run(s, 5);
  EXPECT_EQ(s.dOwnVx, vx) << "aimed once only";
  EXPECT_EQ(s.dOwnVy, vy);
}

TEST_F(ShotStep, AimAtTheNearestOfAForce) {
  cStageChara& far = AddChara(5, 2, 500, 20);
  cStageChara& near = AddChara(6, 2, 300, 250);
  AddChara(7, 3, 260, 210);  // nearer, but of another force
  def->nGuidance = 2;
  def->nGuideParam[1] = 2;
  cShot& s = FireOne();
  Run(s, 1);
  ExpectAimedAt(s, near, 1);
  (void)far;

  // Nobody of that force: it flies on, and looks no more.
  scene->lstShot.clear();
  def->nGuideParam[1] = 6;
  cShot& t = FireOne();
  Run(t, 1);
  EXPECT_DOUBLE_EQ(t.dOwnVx, 1);
  EXPECT_EQ(t.bGuideDone, 1);
}

TEST_F(ShotStep, AimAtTheTargetUnlessItIsDying) {
  cStageChara& target = AddChara(5, 0, 400, 50);
  shooter->SetTarget(0, &target, 0);
  def->nGuidance = 3;
  cShot& s = FireOne();
  EXPECT_EQ(s.pTarget, &target);
  Run(s, 1);
  ExpectAimedAt(s, target, 1);

  scene->lstShot.clear();
  target.bDying = 1;
  cShot& t = FireOne();
  Run(t, 1);
  EXPECT_DOUBLE_EQ(t.dOwnVx, 1);
  EXPECT_NEAR(t.dOwnVy, 0, 1e-12);
}

TEST_F(ShotStep, HomingEndsAtItsEndDistanceAndNeverStartsWithAnEndOfZero) {
  def->nGuidance = 4;
  def->nGuideParam[0] = 0;
  def->nGuideParam[1] = 0;
  cShot& s = FireOne();
  Run(s, 5);
  EXPECT_DOUBLE_EQ(s.dOwnVx, 1);
  EXPECT_NEAR(s.dOwnVy, 0, 1e-12);
  EXPECT_EQ(s.bGuideDone, 1);

  // From its first tick to tick 32 (2 hbl), following the protagonist as it moves.
  scene->lstShot.clear();
  def->nGuideParam[1] = 2;
  cShot& h = FireOne();
  Run(h, 1);
  ExpectAimedAt(h, *player, 1);
  player->rcScreen[1] += 300;
  Run(h, 1);
  ExpectAimedAt(h, *player, 1);
  Run(h, 30);
  EXPECT_EQ(h.bGuideDone, 0);
  Run(h, 1);
  EXPECT_EQ(h.bGuideDone, 1) << "tick 32 ends it";
  const double vx = h.dOwnVx, vy = h.dOwnVy;
  player->rcScreen[0] -= 300;
  Run(h, 3);
  EXPECT_EQ(h.dOwnVx, vx) << "homing is over";
  EXPECT_EQ(h.dOwnVy, vy);
}

// A shot takes the facing of its travel: one fired right that turns to home on the protagonist,
// up and left of it, faces left from that tick on.
TEST_F(ShotStep, AShotThatTurnsLeftFacesLeft) {
  def->nGuidance = 4;
  def->nGuideParam[0] = 0;
  def->nGuideParam[1] = 2;
  cShot& s = FireOne();
  ASSERT_EQ(s.nFacing, 1);
  Run(s, 1);
  ASSERT_LT(s.dOwnVx, 0) << "homing turned it left";
  EXPECT_EQ(s.nFacing, 0) << "a shot travelling left faces left";
}

// An accelerating shot fired left speeds up as the same shot fired right does, the other way.
TEST_F(ShotStep, AnAcceleratingShotFiredLeftMirrorsTheOneFiredRight) {
  def->bAccel = 1;
  def->nAccel = 18;
  std::vector<double> travelled[2];
  for (const int facing : {1, 0}) {
    scene->lstShot.clear();
    shooter->nFacing = facing;
    cShot& s = FireOne();
    const double x0 = s.dX;
    for (int i = 0; i < 30; ++i) {
      ASSERT_EQ(Tick(s), 0);
      travelled[facing].push_back(facing ? s.dX - x0 : x0 - s.dX);
    }
  }
  EXPECT_GT(travelled[1].back(), 30) << "faster than without acceleration";
  for (std::size_t i = 0; i < travelled[0].size(); ++i)
    ASSERT_NEAR(travelled[0][i], travelled[1][i], 1e-9) << "tick " << i + 1 << ": fired left, as far as fired right";
}

TEST_F(ShotStep, HomingOnTheNearestSwitchesToWhoeverIsNearest) {
  for (int kind : {5, 7}) {
    scene->lstShot.clear();
    scene->vecForceList[2].clear();
    cStageChara& a = AddChara(5, 2, 300, 100);
    cStageChara& b = AddChara(6, 2, 300, 400);
    def->nGuidance = static_cast<std::int8_t>(kind);
    def->nGuideParam[1] = 10;
    def->nGuideParam[2] = 2;
    cShot& s = FireOne();
    Run(s, 1);
    ExpectAimedAt(s, a, 1);
    a.bDying = 1;
    Run(s, 1);
    ExpectAimedAt(s, b, 1);
    b.bDying = 1;
    const double vx = s.dOwnVx, vy = s.dOwnVy;
    Run(s, 1);
    EXPECT_EQ(s.dOwnVx, vx) << "nobody left: no correction";
    EXPECT_EQ(s.dOwnVy, vy);
    EXPECT_EQ(s.bGuideDone, 0);
  }
}

// The nearest character is looked for before the shot's rectangle is refreshed: from where the shot
// was when the rectangle was last made (nowhere yet on its first tick: the screen's corner), and the
// steering starts from where it is now.
TEST_F(ShotStep, HomingChoosesTheNearestBeforeRefreshingWhereTheShotIs) {
  cStageChara& corner = AddChara(5, 2, 0, 0);
  cStageChara& ahead = AddChara(6, 2, 280, 200);  // 56 pixels right of the shot's centre
  def->nGuidance = 5;
  def->nGuideParam[1] = 10;
  def->nGuideParam[2] = 2;
  cShot& s = FireOne();
  Run(s, 1);
  ExpectAimedAt(s, corner, 1);
  Run(s, 1);
  ExpectAimedAt(s, ahead, 1);
}

TEST_F(ShotStep, HomingOnTheTargetWithAccelerationCurves) {
  cStageChara& target = AddChara(5, 0, 250, 50);
  shooter->SetTarget(0, &target, 0);
  def->nGuidance = 6;
  def->nGuideParam[1] = 10;
  def->bAccel = 1;
  def->nAccel = 18;  // 0.6 per tick, per second: 0.6 / 3 / 60 per tick
  cShot& s = FireOne();
  const double a = s.dAccel / 3 / 60;
  Run(s, 1);
  // Set once, on its first homing tick, then accelerated along it.
  ExpectAimedAt(s, target, 1 + a);
  EXPECT_NEAR(std::hypot(s.dAccelX, s.dAccelY), a, 1e-15);
  const double vx = s.dOwnVx, vy = s.dOwnVy;
  Run(s, 1);
  EXPECT_DOUBLE_EQ(s.dOwnVx, vx + s.dAccelX) << "now only the acceleration turns";
  EXPECT_DOUBLE_EQ(s.dOwnVy, vy + s.dAccelY);
  EXPECT_NEAR(std::hypot(s.dOwnVx, s.dOwnVy), 1 + 2 * a, 1e-4);
}

TEST_F(ShotStep, WaveSwingsSidewaysAndScalesOnlyItsOwnCopy) {
  def->nGuidance = 8;
  def->nGuideParam[0] = 4;  // 64 pixels
  def->nGuideParam[1] = 4;
  def->nGuideParam[2] = 0;
  cShot& s = FireOne();
  Run(s, 1);
  EXPECT_EQ(s.shot.nGuideParam[0], 64);
  EXPECT_EQ(def->nGuideParam[0], 4) << "shots fired later start from the unchanged part";
  EXPECT_EQ(s.nGuideTick, 1);
  // Facing right: the phase starts at m x (0 / 4), the swing goes sideways (up for a shot
  // travelling right) by the wave velocity.
  const double k = 4 * 0.017453292519943295;
  EXPECT_NEAR(s.dOwnVy, -(k * 64 / 3), 1e-12);
  EXPECT_NEAR(s.dOwnVx, 1, 1e-12);
  double lowest = s.dY, highest = s.dY;
  for (int i = 0; i < 400; ++i) {
    Tick(s);
    lowest = std::max(lowest, s.dY);
    highest = std::min(highest, s.dY);
  }
  EXPECT_EQ(s.nGuideTick, 1);
  EXPECT_GT(lowest - highest, 64);
  EXPECT_LT(lowest - highest, 160);

  scene->lstShot.clear();
  def->nGuideParam[1] = 0;
  cShot& t = FireOne();
  Run(t, 20);
  EXPECT_DOUBLE_EQ(t.dY, 528) << "no wave speed: straight on";
  EXPECT_DOUBLE_EQ(t.dX, 552 + 20);
}

// A wave fired to the left starts its phase half a turn on, so it is the mirror image of the same
// wave fired to the right: the same heights tick by tick, the same distances travelled. Start
// angles 0 and 45 swing first the same way on both sides only with that half turn.
TEST_F(ShotStep, WaveFiredLeftMirrorsTheOneFiredRight) {
  def->nGuidance = 8;
  def->nGuideParam[0] = 4;
  def->nGuideParam[1] = 4;
  for (const int start : {0, 45}) {
    def->nGuideParam[2] = static_cast<std::int16_t>(start);
    std::vector<double> rightY, rightX, leftY, leftX;
    for (const int facing : {1, 0}) {
      scene->lstShot.clear();
      shooter->nFacing = facing;
      cShot& s = FireOne();
      const double x0 = s.dX;
      for (int i = 0; i < 90; ++i) {
        ASSERT_EQ(Tick(s), 0);
        (facing ? rightY : leftY).push_back(s.dY);
        (facing ? rightX : leftX).push_back(std::fabs(s.dX - x0));
      }
    }
    for (std::size_t i = 0; i < rightY.size(); ++i) {
      ASSERT_NEAR(leftY[i], rightY[i], 1e-9)
          << "start angle " << start << ", tick " << i + 1 << ": a wave fired left swings as its mirror";
      ASSERT_NEAR(leftX[i], rightX[i], 1e-9) << "start angle " << start << ", tick " << i + 1;
    }
    EXPECT_LT(rightY[0], 528) << "start angle " << start << ": the first swing goes up";
  }
}

TEST_F(ShotStep, FallStartsAfterItsDistanceAndGravityAccumulates) {
  def->nGuidance = 9;
  def->nGuideParam[0] = 1;  // 16 ticks
  cShot& s = FireOne();
  Run(s, 16);
  EXPECT_EQ(s.bFloat, 1);
  EXPECT_DOUBLE_EQ(s.dY, 528);
  Run(s, 1);
  EXPECT_EQ(s.bFloat, 0);
  const double g = LoadedStage.dGravity / 9;
  EXPECT_NEAR(s.dSpeedY, g, 1e-12);
  Run(s, 2);
  EXPECT_NEAR(s.dSpeedY, 3 * g, 1e-12);
  EXPECT_DOUBLE_EQ(s.dSpeedX, 1);
}

TEST_F(ShotStep, HorizontalMoveIsLimitedAndHeldAtTheOuterEdge) {
  def->nSpeed = 900;
  cShot& s = FireOne();
  s.Step();
  EXPECT_DOUBLE_EQ(s.dSpeedX, 30);
  s.MoveX();
  EXPECT_DOUBLE_EQ(s.dSpeedX, SpeedLimitPerTick());
  EXPECT_LT(SpeedLimitPerTick(), 30);
  EXPECT_DOUBLE_EQ(s.dX, 552 + SpeedLimitPerTick());
  s.dX = scene->ScrollX.nObjLimit - 15;
  EXPECT_EQ(s.ClampX(), 3);
  EXPECT_EQ(s.dX, scene->ScrollX.nObjLimit - 16);
  EXPECT_EQ(s.nCellRight, (scene->ScrollX.nObjLimit - 1) >> 5);
  EXPECT_EQ(s.rcHitArea.rc.right, scene->ScrollX.nObjLimit - 16 + 3 + 9);
  s.dX = -4;
  EXPECT_EQ(s.ClampX(), 3);
  EXPECT_EQ(s.dX, 0);
}

TEST_F(ShotStep, BlocksStopShotsAtTheirCornersOrEvery32Pixels) {
  cShot& s = FireOne();  // (552, 528) .. (567, 543): cells 17..17, 16..16
  EXPECT_EQ(s.HitsBlock(), 0);
  SetBlock(17, 16);
  EXPECT_EQ(s.HitsBlock(), 1);
  s.shot.by44 = 1;
  EXPECT_EQ(s.HitsBlock(), 0) << "block mode 1 passes through";
  s.shot.by44 = 0;
  scene->vecBlockCell[(16 << 6) + 17].nHitExcept = static_cast<std::int8_t>(s.nForce);
  EXPECT_EQ(s.HitsBlock(), 0) << "the block lets the shot's force through";

  // 112 pixels wide: samples at x + 0, 32, 64, 96 and the right edge; a block under the middle only.
  scene->lstShot.clear();
  def->nSize = 7;
  cShot& big = FireOne();
  const int left = static_cast<int>(big.dX), top = static_cast<int>(big.dY);
  const int col = (left + 64) >> 5, row = (top + 64) >> 5;
  EXPECT_EQ(big.HitsBlock(), 0);
  SetBlock(col, row);
  EXPECT_EQ(big.HitsBlock(), 1);
  EXPECT_NE(col, left >> 5);
  EXPECT_NE(col, (left + 111) >> 5);
}

}  // namespace
