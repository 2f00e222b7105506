#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "stage/flow_run.h"
#include "stage/rand_range.h"
#include "shot_fixture.h"

namespace {

class ShotGroup : public ShotFixture {
 protected:
  void Expect(const std::vector<std::pair<int, int>>& at, double heading) {
    std::vector<cShot*> shots = Shots();
    ASSERT_EQ(shots.size(), at.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
      EXPECT_EQ(shots[i]->dX, at[i].first) << "shot " << i;
      EXPECT_EQ(shots[i]->dY, at[i].second) << "shot " << i;
      EXPECT_NEAR(AngleGap(Heading(shots[i]->dOwnVx, shots[i]->dOwnVy), heading), 0, 1e-9) << "shot " << i;
      EXPECT_NEAR(std::hypot(shots[i]->dOwnVx, shots[i]->dOwnVy), 1.0, 1e-12) << "3 px per frame";
    }
  }
  std::vector<double> Headings() {
    std::vector<double> h;
    for (cShot* s : Shots()) h.push_back(Heading(s->dOwnVx, s->dOwnVy));
    return h;
  }
  // A 32 x 32 character's sprite moved to (sx, sy) on the screen.
  static void MoveOnScreen(cChara& c, int sx, int sy) {
    c.dX = 320 + sx;
    c.dY = 320 + sy;
    c.dRight = c.dX + 31;
    c.dBottom = c.dY + 31;
    c.ScreenRect();
  }
  // The shooter's sprite 32 x 34 at (200, 200) on the screen.
  void TallShooter() {
    shooter->nDispH = 34;
    shooter->rcScreen[3] = 233;
  }
};

TEST_F(ShotGroup, DirectionChoicesFollowTheFacingAndTheFlowsStartInput) {
  struct {
    int choice, facing, code;
  } cases[] = {{0, 1, 3}, {0, 0, 2}, {1, 1, 2}, {1, 0, 3},   {4, 1, 7},  {4, 0, 6}, {5, 1, 6},
               {5, 0, 7}, {2, 1, 2}, {7, 0, 7}, {11, 1, 11}, {12, 1, 3}, {12, 0, 2}};
  for (auto c : cases) EXPECT_EQ(ResolveShotDirection(c.choice, c.facing), c.code) << c.choice << " " << c.facing;
  cFlowRun run;
  run.nStartInput = 7;  // up-right held when the flow started
  scene->pCurFlowRun = &run;
  EXPECT_EQ(ResolveShotDirection(12, 0), 10);
  run.nStartInput = 9;
  EXPECT_EQ(ResolveShotDirection(12, 1), 3);
  scene->pCurFlowRun = nullptr;

  const int angles[][2] = {{2, 0}, {3, 180}, {6, 90}, {7, 270}, {8, 45}, {9, 315}, {10, 135}, {11, 225}, {0, 0}};
  for (auto a : angles) EXPECT_EQ(DirectionAngle(a[0]), a[1]);
}

TEST_F(ShotGroup, LaunchPointsAroundTheSprite) {
  struct {
    int code, x, y;
  } cases[] = {{2, 505, 528}, {3, 552, 528}, {6, 528, 504},  {7, 528, 552},
               {8, 511, 511}, {9, 511, 544}, {10, 544, 511}, {11, 544, 544}};
  for (auto c : cases) {
    int x = 0, y = 0;
    SideLaunchPoint(*shooter, c.code, 16, 16, x, y);
    EXPECT_EQ(x, c.x) << c.code;
    EXPECT_EQ(y, c.y) << c.code;
  }
  int x = 0, y = 0;
  CentreLaunchPoint(*shooter, 16, 16, x, y);
  EXPECT_EQ(x, 528);
  EXPECT_EQ(y, 528);

  // Rotated around a 32 x 34 sprite for an 18 x 18 object: left, up and right of it.
  TallShooter();
  const int rotated[][3] = {{0, 501, 528}, {90, 526, 502}, {180, 552, 527}};
  for (auto r : rotated) {
    RotatedLaunchPoint(*shooter, r[0], 18, 18, x, y);
    EXPECT_EQ(x, r[1]) << r[0];
    EXPECT_EQ(y, r[2]) << r[0];
  }
}

TEST_F(ShotGroup, StraightARowIsCentredAcrossTheDirection) {
  def->nCount = 3;
  def->nShotParam[0] = 1;  // 16 pixels between the shots
  Fire();
  Expect({{552, 496}, {552, 528}, {552, 560}}, 180);

  scene->lstShot.clear();
  def->nDirection = 6;
  Fire();
  Expect({{496, 504}, {528, 504}, {560, 504}}, 90);

  scene->lstShot.clear();
  def->nDirection = 8;
  Fire();
  Expect({{488, 533}, {520, 501}, {552, 469}}, 45);

  scene->lstShot.clear();
  def->nDirection = 9;
  Fire();
  Expect({{488, 521}, {520, 553}, {552, 585}}, 315);
}

TEST_F(ShotGroup, RowOffsetsMirrorForAShooterFacingRight) {
  def->nRowXBase = 5;
  def->nRowYBase = 2;
  def->bMirrorY = 0;
  Fire();
  Expect({{552 - 5, 528 + 2}}, 180);
  scene->lstShot.clear();
  shooter->nFacing = 0;
  Fire();
  Expect({{505 + 5, 528 + 2}}, 0);
}

TEST_F(ShotGroup, StraightATurnsByTheAngleOrTowardsTheAim) {
  def->bMirrorAngle = 0;
  def->nAngle = 30;
  Fire();
  Expect({{552, 528}}, 210);

  // Aimed at a target: from the first shot's centre (560, 536) to the target's centre.
  scene->lstShot.clear();
  def->nAngle = 0;
  def->bAim = 1;
  def->nAimTarget = 2;
  cStageChara& t = AddChara(5, 0, 400, 300);  // centre (736, 636) in stage pixels
  shooter->SetTarget(2, &t, 0);
  Fire();
  const double aim = std::atan2(100.0, 176.0) * 57.29577951308232 + 180 + 0.5;
  Expect({{552, 528}}, static_cast<int>(aim));

  // Without the target: straight ahead of a shooter facing right.
  scene->lstShot.clear();
  shooter->SetTarget(2, nullptr, 1);
  Fire();
  Expect({{552, 528}}, 180);
}

TEST_F(ShotGroup, StraightARotatedStartsAroundTheShooter) {
  TallShooter();
  def->bMirrorAngle = 0;
  def->bRotate = 1;
  def->nAngle = 90;  // 180 + 90: downwards, from below the shooter
  Fire();
  Expect({{528, 553}}, 270);
}

TEST_F(ShotGroup, StraightBStandsOnTheShootersFeet) {
  def->nShotKind = 1;
  def->nCount = 2;
  def->nShotParam[0] = 1;
  Fire();
  Expect({{552, 536}, {552, 536 - 32}}, 180);
  scene->lstShot.clear();
  def->nDirection = 6;
  shooter->nFacing = 0;
  Fire();
  Expect({{505, 536}, {505, 504}}, 90);
}

// "直進B" unturned: each direction code flies at its own angle from the side of the shooter it
// points to (up and down from the side it faces).
TEST_F(ShotGroup, StraightBTakesItsSideAndHeadingFromEachDirection) {
  struct Row {
    int dir, facing, x;
    double heading;
  };
  const Row rows[] = {
      {2, 1, 505, 0},    {3, 0, 552, 180},  {6, 1, 552, 90}, {7, 0, 505, 270}, {8, 1, 505, 45},   {9, 1, 505, 315},
      {10, 0, 552, 135}, {11, 0, 552, 225}, {8, 0, 505, 45}, {9, 0, 505, 315}, {10, 1, 552, 135}, {11, 1, 552, 225},
  };
  def->nShotKind = 1;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "direction " << r.dir);
    scene->lstShot.clear();
    def->nDirection = static_cast<std::int8_t>(r.dir);
    shooter->nFacing = r.facing;
    Fire();
    Expect({{r.x, 536}}, r.heading);
  }
}

TEST_F(ShotGroup, SpreadFansAroundTheDirection) {
  def->nShotKind = 2;
  def->nShotParam[0] = 30;
  def->nCount = 4;
  Fire();
  std::vector<double> h = Headings();
  ASSERT_EQ(h.size(), 4u);
  const double four[] = {135, 165, 195, 225};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(h[static_cast<std::size_t>(i)], four[i], 1e-9);
  for (cShot* s : Shots()) {
    EXPECT_EQ(s->dX, 552);
    EXPECT_EQ(s->dY, 528);
  }
  scene->lstShot.clear();
  def->nCount = 3;
  Fire();
  h = Headings();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_NEAR(h[0], 150, 1e-9);
  EXPECT_NEAR(h[1], 180, 1e-9);
  EXPECT_NEAR(h[2], 210, 1e-9);
}

TEST_F(ShotGroup, ThunderEntersFromTheEdgeBehindLinedUpWithTheReference) {
  def->nShotKind = 3;
  def->nRefObject = kShotRefProtagonist;  // sprite at (100, 100)
  def->nCount = 3;
  def->nShotParam[0] = 2;  // rows 32 pixels apart
  def->nShotParam[1] = 2;  // two columns
  def->nShotParam[2] = 1;  // 16 pixels apart
  Fire();
  Expect({{320, 420}, {320, 436}, {368, 420}, {368, 436}, {416, 420}, {416, 436}}, 180);

  scene->lstShot.clear();
  SystemData.bCompat555 = 1;
  Fire();
  Expect({{320, 420}, {320, 436}, {336, 420}, {336, 436}, {352, 420}, {352, 436}}, 180);

  // From the bottom-right corner of the view, on the diagonal through the reference's centre.
  scene->lstShot.clear();
  def->nDirection = 8;
  def->nShotParam[0] = 0;
  def->nShotParam[1] = 1;
  def->nCount = 2;
  Fire();
  Expect({{784, 784}, {773, 773}}, 45);

  // The shooter's target as reference: none, nothing fired.
  scene->lstShot.clear();
  def->nRefObject = kShotRefTarget;
  Fire();
  EXPECT_TRUE(scene->lstShot.empty());
}

// Each direction of "落雷" with the protagonist's sprite (32 x 32) as the reference, the view at
// (320, 320), 16-pixel shots in two rows 16 pixels apart. The first shot stands on the screen's
// edge behind the travel: across from the reference's centre for the four straight directions; for
// a diagonal, with its corner where the diagonal through the reference's centre leaves the screen
// backwards (the first edge met: a side or the top or bottom). The next row follows one shot and
// one gap further on, along the travel (22 = trunc(32 / sqrt 2) on each axis for a diagonal).
TEST_F(ShotGroup, ThunderEntersEachDirectionFromTheEdgeBehindIt) {
  const struct {
    int code, refX, refY;  // the reference's sprite corner on the screen
    int x, y;              // the first shot's corner in stage pixels
    int stepX, stepY;
    double heading;
  } cases[] = {
      {2, 100, 100, 944, 428, -32, 0, 0},      // from the right edge, centred on y 116
      {3, 100, 100, 320, 428, 32, 0, 180},     // from the left edge
      {6, 100, 100, 428, 784, 0, -32, 90},     // from the bottom, centred on x 116
      {7, 100, 100, 428, 320, 0, 32, 270},     // from the top
      {8, 100, 100, 784, 784, -22, -22, 45},   // bottom-right corner on (480, 480): the bottom
      {8, 500, 100, 944, 544, -22, -22, 45},   // bottom-right corner on (640, 240): the right side
      {9, 100, 100, 536, 320, -22, 22, 315},   // top-right corner on (232, 0): the top
      {9, 500, 300, 944, 512, -22, 22, 315},   // top-right corner on (640, 192): the right side
      {10, 100, 100, 320, 536, 22, -22, 135},  // bottom-left corner on (0, 232): the left side
      {10, 300, 400, 572, 784, 22, -22, 135},  // bottom-left corner on (252, 480): the bottom
      {11, 100, 300, 320, 520, 22, 22, 225},   // top-left corner on (0, 200): the left side
      {11, 300, 100, 520, 320, 22, 22, 225},   // top-left corner on (200, 0): the top
  };
  def->nShotKind = 3;
  def->nRefObject = kShotRefProtagonist;
  def->nCount = 2;
  def->nShotParam[0] = 1;  // rows a shot and 16 pixels apart
  def->nShotParam[1] = 1;  // one column
  def->nShotParam[2] = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << k.code << " reference at " << k.refX << "," << k.refY);
    MoveOnScreen(*player, k.refX, k.refY);
    def->nDirection = static_cast<std::int8_t>(k.code);
    scene->lstShot.clear();
    Fire();
    Expect({{k.x, k.y}, {k.x + k.stepX, k.y + k.stepY}}, k.heading);
  }
}

// Two columns across each direction, 16 pixels apart, centred on the line the single column takes
// (the reference at (100, 100)): 8 pixels to each side straight, 5 = trunc(8 / sqrt 2) on each
// axis for a diagonal, the second column 11 = trunc(16 / sqrt 2) further on each axis.
TEST_F(ShotGroup, ThunderColumnsStandAcrossEachDirection) {
  const struct {
    int code;
    std::vector<std::pair<int, int>> at;
    double heading;
  } cases[] = {
      {2, {{944, 420}, {944, 436}}, 0},    {3, {{320, 420}, {320, 436}}, 180},  {6, {{420, 784}, {436, 784}}, 90},
      {7, {{420, 320}, {436, 320}}, 270},  {8, {{779, 789}, {790, 778}}, 45},   {9, {{531, 315}, {542, 326}}, 315},
      {10, {{315, 531}, {326, 542}}, 135}, {11, {{315, 325}, {326, 314}}, 225},
  };
  def->nShotKind = 3;
  def->nRefObject = kShotRefProtagonist;
  def->nCount = 1;
  def->nShotParam[0] = 0;
  def->nShotParam[1] = 2;  // two columns
  def->nShotParam[2] = 1;  // 16 pixels apart
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << k.code);
    def->nDirection = static_cast<std::int8_t>(k.code);
    scene->lstShot.clear();
    Fire();
    Expect(k.at, k.heading);
  }
}

TEST_F(ShotGroup, BurstCoversTheCircleFromTheDirection) {
  def->nShotKind = 4;
  def->nCount = 8;
  Fire();
  std::vector<double> h = Headings();
  ASSERT_EQ(h.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(AngleGap(180 + 45 * i, h[static_cast<std::size_t>(i)]), 0, 1e-9) << i;
  for (cShot* s : Shots()) {
    EXPECT_EQ(s->dX, 528);
    EXPECT_EQ(s->dY, 528);
  }
  // Seven shots split the circle into sevenths, not whole degrees.
  scene->lstShot.clear();
  def->nCount = 7;
  Fire();
  h = Headings();
  ASSERT_EQ(h.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(AngleGap(180 + 360.0 / 7 * i, h[static_cast<std::size_t>(i)]), 0, 1e-9) << i;
}

TEST_F(ShotGroup, SurroundPlacesARingFlyingInwards) {
  def->nShotKind = 5;
  def->nRefObject = kShotRefSelf;
  def->nShotParam[0] = 6;  // 96 pixels
  def->nCount = 4;
  Fire();
  std::vector<cShot*> s = Shots();
  ASSERT_EQ(s.size(), 4u);
  const int at[][2] = {{528 - 95, 528}, {528, 528 - 95}, {528 + 96, 528}, {528, 528 + 96}};
  const double headings[] = {180, 270, 0, 90};
  for (int i = 0; i < 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    EXPECT_EQ(s[k]->dX, at[i][0]) << i;
    EXPECT_EQ(s[k]->dY, at[i][1]) << i;
    EXPECT_NEAR(AngleGap(Heading(s[k]->dOwnVx, s[k]->dOwnVy), headings[i]), 0, 1e-9) << i;
  }
  scene->lstShot.clear();
  def->nRefObject = kShotRefTarget;
  Fire();
  EXPECT_TRUE(scene->lstShot.empty()) << "no reference object, no ring";

  // The target of the slot the shot aims at (slot 2, centre (736, 636)): the ring around it.
  def->nAimTarget = 2;
  cStageChara& t = AddChara(5, 0, 400, 300);
  shooter->SetTarget(2, &t, 0);
  Fire();
  s = Shots();
  ASSERT_EQ(s.size(), 4u);
  const int around[][2] = {{728 - 95, 628}, {728, 628 - 95}, {728 + 96, 628}, {728, 628 + 96}};
  for (int i = 0; i < 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    EXPECT_EQ(s[k]->dX, around[i][0]) << i;
    EXPECT_EQ(s[k]->dY, around[i][1]) << i;
  }
}

TEST_F(ShotGroup, RowsStepTheirAngleSpeedRangeAndTime) {
  def->bMirrorAngle = 0;
  def->nExtraShots = 2;
  def->nAngle = 10;
  def->nAngleStep = 10;
  def->nSpeedStep = 30;
  def->nRangeStep = 2;
  def->nTimeStep = 1;
  def->nRange = 10;
  def->nTime = 3;
  def->by38 = 1;
  def->by41 = 1;
  Fire();
  std::vector<cShot*> s = Shots();
  ASSERT_EQ(s.size(), 3u);
  for (int r = 0; r < 3; ++r) {
    const auto k = static_cast<std::size_t>(r);
    EXPECT_NEAR(Heading(s[k]->dOwnVx, s[k]->dOwnVy), 190 + 10 * r, 1e-9);
    EXPECT_NEAR(std::hypot(s[k]->dOwnVx, s[k]->dOwnVy), 1.0 + r, 1e-12);
    EXPECT_EQ(s[k]->nSeriesNo, r);
    EXPECT_EQ(s[k]->nTimeTicks, (3 + r) * 18);
    EXPECT_EQ(s[k]->nRangeTicks, static_cast<int>(((10 + 2 * r) * 16 - 16) / (1.0 + r)));
  }

  // Mirrored for a shooter facing right, and spread at random once per row (and once more after).
  scene->lstShot.clear();
  def->bMirrorAngle = 1;
  def->nSpread = 5;
  RandSeed(77);
  int spread[4];
  for (int& v : spread) v = RandRange(-5, 5);
  const int after = RandNext();
  RandSeed(77);
  Fire();
  EXPECT_EQ(RandNext(), after);
  s = Shots();
  ASSERT_EQ(s.size(), 3u);
  for (int r = 0; r < 3; ++r) {
    const double expected = 180 + 360 - (10 + 10 * r) + spread[r];
    const cShot& shot = *s[static_cast<std::size_t>(r)];
    EXPECT_NEAR(AngleGap(Heading(shot.dOwnVx, shot.dOwnVy), expected), 0, 1e-9) << r;
  }
}

TEST_F(ShotGroup, AimAngleRoundsAndFallsBackToTheFacing) {
  ShotLaunch launch;
  def->nAimTarget = 1;
  EXPECT_EQ(CalcAimAngle(500, 500, *shooter, *def, launch), 180);
  shooter->nFacing = 0;
  EXPECT_EQ(CalcAimAngle(500, 500, *shooter, *def, launch), 0);

  cStageChara& t = AddChara(5, 0, 100, 200);  // centre (436, 536)
  shooter->SetTarget(1, &t, 0);
  EXPECT_DOUBLE_EQ(CalcAimAngle(536, 536, *shooter, *def, launch), 360.5) << "straight left: 360 after truncation";
  EXPECT_DOUBLE_EQ(CalcAimAngle(436, 436, *shooter, *def, launch), 270.5);
}

TEST_F(ShotGroup, AimAngleMeetsATargetCarriedByTheScroll) {
  ShotLaunch launch;
  launch.dSpeed = 3;
  def->nAimTarget = 1;
  cStageChara& t = AddChara(5, 0, 500, 200);  // centre (516, 216) on the screen
  t.bScrollLock = 1;
  shooter->SetTarget(1, &t, 0);
  scene->ScrollY.dSpeed = 0.5;
  const double a = CalcAimAngle(320 + 216, 320 + 216, *shooter, *def, launch);
  EXPECT_NEAR(launch.dSpeed, 3, 1e-12) << "the same speed, turned";
  EXPECT_GT(a, 180);
  EXPECT_LT(a, 270) << "right and downwards, ahead of the target";
  EXPECT_GT(a, 180.5);

  // A shot moving with the scroll itself aims straight at the target.
  def->bHoming = 1;
  EXPECT_DOUBLE_EQ(CalcAimAngle(320 + 216, 320 + 216, *shooter, *def, launch), 180.5);
}

TEST_F(ShotGroup, SummonGroupsNeedADefinitionInThePalette) {
  cmd.nKind = kCmdSummonBlock;
  scene->vecToggledCells = {5, 6};
  def->by44 = 2;
  def->nSummonPalette = 1;
  def->nSummonIndex = 99;
  FireBlockGroup(*shooter, elem, *def);
  EXPECT_EQ(scene->vecToggledCells.size(), 2u) << "index outside the stage palette: nothing happens";
  LoadedStage.vecPaletteBlock.resize(2);
  def->nSummonIndex = 1;
  FireBlockGroup(*shooter, elem, *def);
  // A toggling group starts afresh: the cells of earlier groups are forgotten (the list then holds
  // the cells this group toggled).
  for (int old : {5, 6})
    EXPECT_EQ(std::count(scene->vecToggledCells.begin(), scene->vecToggledCells.end(), old), 0) << old;
  EXPECT_TRUE(scene->lstShot.empty());
}

}  // namespace
