#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "stage/game_obj.h"
#include "stage_fixture.h"

namespace {

class GameObj : public StageFixture {
 protected:
  // A 32 x 32 walking object.
  cGameObj Box(double x, double y, int w = 32, int h = 32) {
    cGameObj o;
    o.Init(1, 1, 0, 2, 0, nullptr, 0, 0, 0, w, h, w, h, 1, 0, 0);
    o.dX = x;
    o.dY = y;
    return o;
  }
};

TEST_F(GameObj, InitSetsCurrentAndBaseGeometryAndClearsTheFlags) {
  cGameObj o;
  o.bActive = o.bOnScreen = 1;
  o.bCondMet = 1;
  o.dSpeedX = 3;
  o.Init(7, 1, 0, 3, 12, ShotAnimeTable, 1, 4, 5, 16, 20, 32, 32, 0, 3, 2);
  EXPECT_EQ(o.nId, 7);
  EXPECT_EQ(o.nLifeSteps, kNoLifeLimit);
  EXPECT_EQ(o.nForce, 3);
  EXPECT_EQ(o.nSeriesNo, 2);
  EXPECT_EQ(o.nHitW, 16);
  EXPECT_EQ(o.nBaseHitH, 20);
  EXPECT_EQ(o.nDispOffX, 4);
  EXPECT_EQ(o.nBaseDispOffY, 5);
  EXPECT_EQ(o.dSpeedX, 0);
  EXPECT_EQ(o.bActive + o.bOnScreen + o.bCondMet, 0);
  EXPECT_EQ(o.bFloat, 1);
  EXPECT_EQ(o.nBlockHit, 2);
  EXPECT_EQ(o.anime.nSeq, 1);
  EXPECT_EQ(o.anime.Seqs.size(), 2u);
}

TEST_F(GameObj, PhysicsModes) {
  struct {
    int mode, bFloat, nBlockHit;
  } cases[] = {{0, 0, 1}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}};
  for (auto c : cases) {
    cGameObj o;
    o.SetPhysicsMode(c.mode);
    EXPECT_EQ(o.bFloat, c.bFloat) << c.mode;
    EXPECT_EQ(o.nBlockHit, c.nBlockHit) << c.mode;
    o.SetPhysicsMode(7);
    EXPECT_EQ(o.bFloat, c.bFloat) << "mode 7 changes nothing";
    EXPECT_EQ(o.nBlockHit, c.nBlockHit);
    o.SetPhysicsMode(-1);
    EXPECT_EQ(o.bFloat, c.bFloat);
  }
}

TEST_F(GameObj, ABoxTouchingTheWindowsUpperLimitCountsAsBeyondIt) {
  scene->ScrollX.nLimitMax = 900;
  const double touching = 900 - 32 + 1;  // dX + w - 1 == hi
  cGameObj o = Box(touching, 400);
  EXPECT_EQ(o.ClampStageX(0), 0);
  EXPECT_EQ(o.dX, 900 - 32);
  o.dX = touching;
  EXPECT_EQ(o.ClampStageX(1), 1);
  EXPECT_EQ(o.dX, touching) << "mode 1 only reports the window";
  EXPECT_EQ(o.ClampStageX(2), 1);
  o.dX = touching - 1;
  EXPECT_EQ(o.ClampStageX(1), 0);
  EXPECT_EQ(o.ClampStageX(2), 0);
}

TEST_F(GameObj, HorizontalSideCodes) {
  struct {
    double x;
    int mode;
    int code;
    double after;
  } cases[] = {
      {-0.5, 2, 3, 0},          // stopped at the outer left edge
      {0, 2, 2, 0},             // inside the outer area, left of the stage: no clamp
      {1900, 2, 3, 1920 - 32},  // stopped at the outer right edge (60 cells)
      {1590, 2, 2, 1590},       // beyond the stage's far end
      {100, 1, 0, 320},         // mode 1 clamps into the stage
      {1590, 1, 0, 1600 - 32},
      {100, 0, 0, 320},  // mode 0 clamps into the window
      {100, 5, 0, 100},  // other modes only update the box
  };
  for (auto c : cases) {
    cGameObj o = Box(c.x, 400);
    EXPECT_EQ(o.ClampStageX(c.mode), c.code) << c.x << " mode " << c.mode;
    EXPECT_EQ(o.dX, c.after) << c.x << " mode " << c.mode;
    EXPECT_EQ(o.dRight, o.dX + 31);
    EXPECT_EQ(o.nCellLeft, static_cast<int>(o.dX) >> 5);
    EXPECT_EQ(o.nCellRight, static_cast<int>(o.dRight) >> 5);
  }
}

TEST_F(GameObj, VerticalSideCodesTellTheSide) {
  scene->ScrollY.nLimitMin = 400;
  scene->ScrollY.nLimitMax = 1000;
  struct {
    double y;
    int code;
  } cases[] = {{-3, 3}, {1590, 6}, {200, 2}, {1270, 5}, {350, 1}, {990, 4}, {500, 0}};
  for (auto c : cases) {
    cGameObj o = Box(400, c.y);
    EXPECT_EQ(o.ClampStageY(2), c.code) << c.y;
    EXPECT_EQ(o.dBottom, o.dY + 31);
    EXPECT_EQ(o.nCellBottom, static_cast<int>(o.dBottom) >> 5);
  }
  cGameObj o = Box(400, 350);
  EXPECT_EQ(o.ClampStageY(1), 1);
  o.dY = 990;
  EXPECT_EQ(o.ClampStageY(1), 4);
}

// A box whose edge lies exactly on a limit: the window's and the stage's low limits are inside
// (the box is not moved and not reported beyond them), a far limit touched by the box's last pixel
// is beyond it (the box is moved back by one pixel, or reported). The window is 400..1200 across
// and 400..1000 down; the stage 320..1600 and 320..1280; the outer area 0..1920 and 0..1600; the
// box 32 x 32.
TEST_F(GameObj, AnEdgeOnALimitIsInsideAtTheLowEndAndBeyondAtTheFarEnd) {
  scene->ScrollX.nLimitMin = 400;
  scene->ScrollX.nLimitMax = 1200;
  scene->ScrollY.nLimitMin = 400;
  scene->ScrollY.nLimitMax = 1000;
  struct {
    bool vertical;
    int mode;
    double at;
    int code;
    double after;
  } cases[] = {
      {false, 0, 400, 0, 400},         // on the window's low limit
      {false, 0, 1200 - 31, 0, 1168},  // touching its far limit
      {false, 1, 320, 1, 320},         // on the stage's left edge: still left of the window
      {false, 1, 1600 - 31, 0, 1568},  // touching the stage's far end
      {false, 1, 400, 0, 400},         // on the window's low limit
      {false, 2, 1920 - 31, 3, 1888},  // touching the outer far edge
      {false, 2, 1600 - 31, 2, 1569},  // touching the stage's far end
      {false, 2, 320, 1, 320},         // on the stage's left edge
      {false, 2, 400, 0, 400},         // on the window's low limit
      {true, 0, 400, 0, 400},          // on the window's top
      {true, 0, 1000 - 31, 0, 968},    // touching its bottom
      {true, 1, 320, 1, 320},          // on the stage's top: above the window
      {true, 1, 1280 - 31, 0, 1248},   // touching the stage's bottom
      {true, 1, 400, 0, 400},          // on the window's top
      {true, 1, 1000 - 31, 4, 969},    // touching the window's bottom
      {true, 2, 0, 2, 0},              // on the outer top edge: above the stage, not held
      {true, 2, 1600 - 31, 6, 1568},   // touching the outer bottom edge
      {true, 2, 320, 1, 320},          // on the stage's top
      {true, 2, 1280 - 31, 5, 1249},   // touching the stage's bottom
      {true, 2, 400, 0, 400},          // on the window's top
      {true, 2, 1000 - 31, 4, 969},    // touching the window's bottom
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vertical ? "y " : "x ") + std::to_string(c.at) + " mode " + std::to_string(c.mode));
    cGameObj o = c.vertical ? Box(700, c.at) : Box(c.at, 700);
    EXPECT_EQ(c.vertical ? o.ClampStageY(c.mode) : o.ClampStageX(c.mode), c.code);
    EXPECT_EQ(c.vertical ? o.dY : o.dX, c.after);
  }
}

TEST_F(GameObj, BoxesAsHighAsTheMarginAreNeverHeldAtTheOuterEdges) {
  cGameObj tall = Box(400, -10, 32, 320);
  EXPECT_EQ(tall.ClampStageY(2), 0);
  EXPECT_EQ(tall.dY, -10);
  tall.dY = 1300;
  EXPECT_EQ(tall.ClampStageY(2), 0);
  EXPECT_EQ(tall.dY, 1300);
  cGameObj shorter = Box(400, -10, 32, 319);
  EXPECT_EQ(shorter.ClampStageY(2), 3);
  EXPECT_EQ(shorter.dY, 0);
}

TEST_F(GameObj, SpeedLimitPerTickByHitLevel) {
  struct {
    int level;
    double limit;
  } cases[] = {{5, 6.0}, {10, 6.0}, {13, 20.0}, {15, 12.0}, {11, 60.0}};
  for (auto c : cases) {
    LoadedStage.SetHitLevel(c.level);
    cGameObj o = Box(600, 600);
    o.dSpeedX = 100;
    o.StepX(2);
    EXPECT_DOUBLE_EQ(o.dSpeedX, c.limit) << c.level;
    EXPECT_DOUBLE_EQ(o.dX, 600 + c.limit);
    o.dSpeedY = -100;
    o.StepY(2);
    EXPECT_DOUBLE_EQ(o.dSpeedY, -c.limit) << c.level;
  }
}

TEST_F(GameObj, StepResultsAreTheSideCodes) {
  cGameObj o = Box(5, 400);
  o.dSpeedX = -10;
  EXPECT_EQ(o.StepX(2), 3);
  o = Box(400, 5);
  o.dSpeedY = -10;
  EXPECT_EQ(o.StepY(2), 3);
  o = Box(400, 1565);
  o.dSpeedY = 10;
  EXPECT_EQ(o.StepY(2), 6);
}

TEST_F(GameObj, GravityIsPerTickSquaredAndSparesFloatingObjects) {
  LoadedStage.dGravity = 0.9;
  LoadedStage.SetHitLevel(13);
  cGameObj o = Box(400, 400);
  o.ApplyGravity();
  EXPECT_DOUBLE_EQ(o.dSpeedY, 0.9 / 9);
  o.dSpeedY = 50;  // no limit here
  o.ApplyGravity();
  EXPECT_DOUBLE_EQ(o.dSpeedY, 50 + 0.1);
  o.SetPhysicsMode(2);
  o.ApplyGravity();
  EXPECT_DOUBLE_EQ(o.dSpeedY, 50 + 0.1);
}

TEST_F(GameObj, FrictionNeverCrossesZero) {
  cGameObj o;
  o.dDecel = 0.5;
  struct {
    double v;
    int enabled;
    double after;
  } cases[] = {{0.3, 1, 0}, {-0.3, 1, 0}, {1.0, 1, 0.5}, {-1.0, 1, -0.5}, {0, 1, 0}, {1.0, 0, 1.0}};
  for (auto c : cases) {
    double v = c.v;
    o.Decelerate(v, c.enabled);
    EXPECT_DOUBLE_EQ(v, c.after) << c.v;
  }
}

TEST_F(GameObj, ScaleMultipliesTheBaseValuesAndKeepsTheCentre) {
  cGameObj o = Box(400, 400);
  o.nDispOffX = o.nBaseDispOffX = 2;
  o.SetScale(2, 1);
  EXPECT_EQ(o.nHitW, 64);
  EXPECT_EQ(o.nHitH, 64);
  EXPECT_EQ(o.nDispW, 64);
  EXPECT_EQ(o.nDispOffX, 4);
  EXPECT_EQ(o.dX, 384);
  EXPECT_EQ(o.dRight, 384 + 63);
  o.SetScale(3, 2);
  EXPECT_EQ(o.nHitW, 96) << "scales are never accumulated";
  cGameObj same = Box(400, 400);
  same.SetScale(1, 1);
  EXPECT_EQ(same.nHitW, 32);
  EXPECT_EQ(same.dX, 400);
}

TEST_F(GameObj, OnScreenEdges) {
  scene->ScrollX.dPos = 1000;
  scene->ScrollY.dPos = 500;
  cGameObj o = Box(1000 - 31, 600);
  o.ClampStageX(9);
  o.ClampStageY(9);
  EXPECT_EQ(o.IsOnScreen(), 1) << "right edge on the view's left edge";
  o.dX = 1640;
  o.ClampStageX(9);
  EXPECT_EQ(o.IsOnScreen(), 0) << "left edge at scroll x + 640";
  EXPECT_EQ(o.IsOnScreenEx(1, 0), 1);
  o.dY = 500 - 31;
  o.ClampStageY(9);
  EXPECT_EQ(o.IsOnScreenEx(1, 0), 1) << "bottom edge on the view's top edge";
  o.dY = 980;
  o.ClampStageY(9);
  EXPECT_EQ(o.IsOnScreenEx(1, 0), 0);
  EXPECT_EQ(o.IsOnScreenEx(1, 1), 1);
}

// The whole box inside the area, each edge at its limit and one pixel past it: the stage is
// 320..1599 across and 320..1279 down, the outer area 0..1919 and 0..1599; the box 32 x 32.
TEST_F(GameObj, InsideArea) {
  struct {
    double x, y;
    int outer, inside;
  } cases[] = {
      {320, 320, 0, 1},       {319, 320, 0, 0},
      {320, 319, 0, 0},       {1600 - 32, 1280 - 32, 0, 1},
      {1600 - 31, 700, 0, 0}, {700, 1280 - 31, 0, 0},
      {0, 0, 1, 1},           {-1, 0, 1, 0},
      {0, -1, 1, 0},          {1920 - 32, 1600 - 32, 1, 1},
      {1920 - 31, 700, 1, 0}, {700, 1600 - 31, 1, 0},
      {319, 319, 1, 1},
  };
  for (const auto& c : cases) {
    cGameObj o = Box(c.x, c.y);
    o.ClampStageX(9);
    o.ClampStageY(9);
    EXPECT_EQ(o.IsInsideArea(c.outer), c.inside) << c.x << ", " << c.y << (c.outer ? " outer" : " stage");
  }
}

TEST_F(GameObj, OutOfRange) {
  cStageSub range;
  range.Set(1, 1, 1, 1, 2, 3, 1, 4);
  scene->ScrollX.dPos = 600;
  scene->ScrollY.dPos = 400;
  auto at = [&](double x, double y) {
    cGameObj o = Box(x, y);
    o.ClampStageX(9);
    o.ClampStageY(9);
    return o;
  };
  EXPECT_EQ(at(600 - 64 - 32, 500).IsOutOfRange(range), 1) << "right edge 2 cells left of the view";
  EXPECT_EQ(at(600 - 64 - 31, 500).IsOutOfRange(range), 1) << "touching the margin counts";
  EXPECT_EQ(at(600 - 64 - 30, 500).IsOutOfRange(range), 0);
  EXPECT_EQ(at(600 + 640 + 96, 500).IsOutOfRange(range), 1);
  EXPECT_EQ(at(600 + 640 + 95, 500).IsOutOfRange(range), 0);
  EXPECT_EQ(at(700, 400 + 480 + 128).IsOutOfRange(range), 1);
  EXPECT_EQ(at(700, 400 - 32 - 32).IsOutOfRange(range), 1);
  cStageSub off;
  EXPECT_EQ(at(100, 500).IsOutOfRange(off), 0) << "switches off";
  EXPECT_EQ(at(0, 500).IsOutOfRange(off), 1) << "the outer area ends any object";
  EXPECT_EQ(at(700, 1600 - 32).IsOutOfRange(off), 1);
  EXPECT_EQ(at(700, 1600 - 33).IsOutOfRange(off), 0);
  cGameObj far = at(0, 0);
  far.bOnScreen = 1;
  EXPECT_EQ(far.IsOutOfRange(range), 0) << "never while on screen";
}

TEST_F(GameObj, RectanglesThatShareAnEdgeOverlap) {
  cRectD a{0, 0, 10, 10};
  EXPECT_TRUE(a.Overlaps({10, 10, 20, 20}));
  EXPECT_TRUE(a.Overlaps({-5, 10, 0, 12}));
  EXPECT_FALSE(a.Overlaps({10.5, 0, 20, 10}));
  EXPECT_FALSE(a.Overlaps({0, -4, 10, -0.5}));
  cGameObj o = Box(400, 400);
  o.ClampStageX(9);
  o.ClampStageY(9);
  EXPECT_EQ(o.OverlapsRect(431, 431, 500, 500), 1);
  EXPECT_EQ(o.OverlapsRect(432, 300, 500, 500), 0);
}

TEST_F(GameObj, BlocksAtTheCornersStopTheObjectUnlessTheyLetItsForceThrough) {
  scene->ScrollX.nPitchShift = 6;
  cBlockCell empty;
  empty.nImage = 0;
  empty.nHitKind = 0;
  scene->vecBlockCell.assign(50 * 64, empty);
  cBlockCell& solid = scene->vecBlockCell[(14 << 6) + 13];
  solid.nImage = 1;
  solid.nHitKind = 1;
  solid.nHitExcept = 5;
  cGameObj o = Box(13 * 32 - 16, 14 * 32 + 8);  // bottom-right corner in cell (13, 14)
  o.ClampStageX(9);
  o.ClampStageY(9);
  for (int force : {0, 2, 5}) {
    o.nForce = force;
    const int expected = force == 5 ? 0 : 1;
    EXPECT_EQ(o.TouchesBlock(), expected) << force;
    for (int arg : {-1, 0, 3}) EXPECT_EQ(o.TouchesBlockEx(arg), expected) << force;
  }
  o.dX = 13 * 32 - 33;
  o.ClampStageX(9);
  o.nForce = 0;
  EXPECT_EQ(o.TouchesBlock(), 0);
}

TEST_F(GameObj, ScreenRect) {
  scene->ScrollX.dPos = 400.75;
  scene->ScrollY.dPos = 300.5;
  cGameObj o = Box(500.6, 400.9);
  o.nDispOffX = 3;
  o.nDispOffY = 2;
  o.ScreenRect();
  EXPECT_EQ(o.rcScreen[0], 97);  // trunc((500.6 - 3) - 400)
  EXPECT_EQ(o.rcScreen[1], 98);  // trunc((400.9 - 2) - 300)
  EXPECT_EQ(o.rcScreen[2], 97 + 31);
  EXPECT_EQ(o.rcScreen[3], 98 + 31);
  o.SetPhysicsMode(1);
  o.ScreenRect();
  EXPECT_EQ(o.rcScreen[0], 500 - 400 - 3) << "floating, no automatic scroll";
  EXPECT_EQ(o.rcScreen[1], 400 - 300 - 2);
  scene->ScrollX.dSpeed = 0.5;
  scene->ScrollY.dSpeed = 0.5;
  o.ScreenRect();
  EXPECT_EQ(o.rcScreen[0], 97) << "while the horizontal scroll runs";
  EXPECT_EQ(o.rcScreen[1], 100 - 2 + 1) << "one pixel lower while the vertical scroll runs";
  o.bScrollLock = 1;
  o.ScreenRect();
  EXPECT_EQ(o.rcScreen[0], 99 - 3);  // trunc(500.6 - 400.75) - 3
  scene->ScrollX.bAtEdge = 1;
  o.ScreenRect();
  EXPECT_EQ(o.rcScreen[0], 500 - 400 - 3) << "the scroll stands at a limit";
}

TEST_F(GameObj, CopyTakesEveryRootField) {
  cGameObj a = Box(123.5, 456.25);
  a.anime.Load(ItemAnimeTable);
  a.anime.Step();
  a.rcScreen[2] = 9;
  a.nBaseDispW = 11;
  a.bDecelY = 1;
  a.bCondMet = 1;
  a.nLifeSteps = 77;
  cGameObj b;
  b.CopyFrom(a);
  EXPECT_EQ(b.dX, 123.5);
  EXPECT_EQ(b.anime.nTimer, 1);
  EXPECT_EQ(b.anime.Seqs.size(), 1u);
  EXPECT_EQ(b.rcScreen[2], 9);
  EXPECT_EQ(b.nBaseDispW, 11);
  EXPECT_EQ(b.bDecelY, 1);
  EXPECT_EQ(b.bCondMet, 1);
  EXPECT_EQ(b.nLifeSteps, 77);
}

}  // namespace
