/*
 * Checks how a cShot is filled in from a shooter, a shot definition and a launch record, and how
 * it joins and leaves the lists that refer to it. The first tests mostly call Setup on local
 * shots, so the launch values are exact. The link tests go through Fire, which stores the shot in
 * the scene. The shared def is changed between steps and keeps earlier settings, so the order of
 * lines within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shot_fixture.h"

namespace {

using ShotObject = ShotFixture;

// Velocities are in pixels per frame. The speed is passed separately and not worked out from vx
// and vy, so a test of range ticks has to supply it.
ShotLaunch Launch(int x, int y, double vx, double vy, double speed = 0) {
  ShotLaunch l;
  l.nX = x;
  l.nY = y;
  l.dVx = vx;
  l.dVy = vy;
  l.dSpeed = speed;
  return l;
}

// Compares pointer and kind together: a shot is listed under kind 0 at its target and kind 4 at
// its shooter. The const_cast just serves to build a value to compare with.
bool Linked(const cChara& c, const cShot* s, int kind) {
  return std::count(c.vecShotLinks.begin(), c.vecShotLinks.end(), cShotLink{const_cast<cShot*>(s), kind}) > 0;
}

// bShot is 0 here and becomes 1 in Setup, which tells a blank shot from a launched one.
TEST_F(ShotObject, ANewShotHasTheDefinitionDefaults) {
  cShot s;
  EXPECT_EQ(s.shot.bInheritForce, 1);
  EXPECT_EQ(s.shot.bMirrorAngle, 1);
  EXPECT_EQ(s.shot.bMirrorX, 1);
  EXPECT_EQ(s.shot.bMirrorY, 0);
  EXPECT_EQ(s.shot.nSize, 1);
  EXPECT_EQ(s.pTarget, nullptr);
  EXPECT_EQ(s.pShooter, nullptr);
  EXPECT_EQ(s.bShot, 0);
  EXPECT_TRUE(s.HitList.empty());
}

TEST_F(ShotObject, SetupTakesTheShootersSideAndTheStageHitSize) {
  def->nForce = 5;
  def->bInheritForce = 1;
  def->nGraphic = 7;
  shooter->nForce = 3;
  shooter->nPlayerNo = 2;
  cShot s;
  s.Setup(9, shooter, 11, *def, Launch(600, 500, 3, 0));
  EXPECT_EQ(s.nId, 9);
  EXPECT_EQ(s.nShooterId, shooter->nId);
  EXPECT_EQ(s.bShot, 1);
  EXPECT_EQ(s.nControl, 1);
  EXPECT_EQ(s.nPlayerNo, 2);
  EXPECT_EQ(s.nForce, 3) << "inherited";
  // The definition itself keeps its 5, which the shot without inheritance relies on further down.
  EXPECT_EQ(s.shot.nForce, 3) << "in the copy too";
  EXPECT_EQ(s.nGraphic, 7);
  EXPECT_EQ(s.nFacing, 1);
  EXPECT_EQ(s.bFloat, 1);
  EXPECT_EQ(s.nBlockHit, 0) << "physics mode 1";
  EXPECT_EQ(s.anime.nSeq, 1);
  EXPECT_EQ(s.nHitW, 16);
  EXPECT_EQ(s.nDispW, 16);
  EXPECT_EQ(s.dX, 600);
  EXPECT_EQ(s.dY, 500);
  EXPECT_EQ(s.dRight, 615);
  // Computer shooters use the second hit size, centred in the 16 x 16 picture.
  EXPECT_EQ(s.rcHitArea.nOffX, 8 - 5);
  EXPECT_EQ(s.rcHitArea.nOffY, 8 - 3);
  // Right and bottom edges are inclusive: 600 + 3 = 603 and, 10 pixels wide, up to 612.
  EXPECT_EQ(s.rcHitArea.rc.left, 603);
  EXPECT_EQ(s.rcHitArea.rc.right, 612);
  EXPECT_EQ(s.rcHitArea.rc.top, 505);
  EXPECT_EQ(s.rcHitArea.rc.bottom, 510);
  EXPECT_DOUBLE_EQ(s.dOwnVx, 1.0) << "3 pixels per frame at 3 ticks per frame";
  EXPECT_EQ(s.dSpeedX, 0);
  EXPECT_EQ(s.pShooter, shooter);

  def->bInheritForce = 0;
  cShot p;
  p.Setup(1, player, 11, *def, Launch(600, 500, -3, 0));
  EXPECT_EQ(p.nForce, 5);
  EXPECT_EQ(p.nFacing, 0);
  EXPECT_EQ(p.rcHitArea.nW, 12) << "a player's shot";
  EXPECT_EQ(p.rcHitArea.nOffX, 2);
  player->nFacing = 1;
  p.Setup(1, player, 11, *def, Launch(600, 500, 0, 3));
  EXPECT_EQ(p.nFacing, 1) << "no horizontal motion: the shooter's facing";
}

TEST_F(ShotObject, SizeFactorScalesBoxAndHitAreaAndZeroCountsAsOne) {
  def->nSize = 3;
  cShot s;
  s.Setup(1, shooter, 11, *def, Launch(600, 500, 3, 0));
  EXPECT_EQ(s.nHitW, 48);
  EXPECT_EQ(s.nDispH, 48);
  EXPECT_EQ(s.rcHitArea.nW, 30);
  EXPECT_EQ(s.rcHitArea.nOffY, 15);
  // Growing from 16 to 48 about the centre would shift the corner by 16 pixels, so the launch
  // position has to be applied last.
  EXPECT_EQ(s.dX, 600) << "placed after scaling";
  EXPECT_EQ(s.dY, 500);
  def->nSize = 0;
  s.Setup(1, shooter, 11, *def, Launch(600, 500, 3, 0));
  EXPECT_EQ(s.shot.nSize, 1);
  EXPECT_EQ(s.nHitW, 16);
}

TEST_F(ShotObject, AGroupFiredWithSizeFactor0LeavesItsDefinitionAt1) {
  def->nSize = 0;
  Fire();
  EXPECT_EQ(Only().nHitW, 16);
  EXPECT_EQ(cmd.pShot->nSize, 1) << "the command's shot part holds 1 from now on";
}

TEST_F(ShotObject, AccelerationFollowsTheLaunchVelocity) {
  def->bAccel = 1;
  def->nAccel = 30;
  def->nAccelStep = 6;
  ShotLaunch l = Launch(600, 500, 3, -4);
  // Series 2 adds two steps of 6 to the base 30, giving 42 tenths, or 1.4 once divided by the 3
  // ticks of a frame.
  l.nSeries = 2;
  cShot s;
  s.Setup(1, shooter, 11, *def, l);
  EXPECT_EQ(s.bAccel, 1);
  EXPECT_DOUBLE_EQ(s.dAccel, (30 + 12) * 0.1 / 3);
  const double a = s.dAccel / 3 / 60;
  // The launch velocity (3, -4) has length 5, so the acceleration splits into 3/5 and -4/5 of a.
  EXPECT_DOUBLE_EQ(s.dAccelX, a * 3 / 5);
  EXPECT_DOUBLE_EQ(s.dAccelY, a * -4 / 5);
  def->bAccel = 0;
  // Setting up the same shot again must clear the components left from the first run.
  s.Setup(1, shooter, 11, *def, l);
  EXPECT_EQ(s.bAccel, 0);
  EXPECT_EQ(s.dAccelX, 0);
  EXPECT_EQ(s.dAccelY, 0);
}

TEST_F(ShotObject, RangeAndTimeTicks) {
  def->by38 = 1;  // range on
  def->by41 = 1;  // time on
  ShotLaunch l = Launch(600, 500, 6, 0, 6);
  l.nRange = 4;  // 64 pixels, less its width: 48 at 2 pixels per tick
  l.nTime = 5;
  cShot s;
  s.Setup(1, shooter, 11, *def, l);
  EXPECT_EQ(s.nRangeTicks, 24);
  EXPECT_EQ(s.nTimeTicks, 5 * 3 * 6);

  // Too short to fly a whole frame: the distance is covered within one frame.
  l.nRange = 1;
  l.nX = 600;
  l.dVx = 30;
  l.dVy = 10;
  l.dSpeed = 31.6;
  def->nSize = 1;
  s.Setup(1, shooter, 11, *def, l);
  EXPECT_EQ(s.nRangeTicks, 3);
  EXPECT_DOUBLE_EQ(s.dOwnVx, 0) << "16 - 16 = nothing to fly";
  l.nRange = 2;  // 16 pixels in one frame, split 3 : 1 between the axes
  s.Setup(1, shooter, 11, *def, l);
  EXPECT_EQ(s.nRangeTicks, 3);
  // The 16 pixels are shared by each axis's part of 30 + 10 = 40, not by vector length: 12 across
  // and 4 down over the 3 ticks.
  EXPECT_DOUBLE_EQ(s.dOwnVx, 16.0 / 3 * 30 / 40);
  EXPECT_DOUBLE_EQ(s.dOwnVy, 16.0 / 3 * 10 / 40);

  // A range of 0 at a slow speed flies one frame at its own speed.
  l = Launch(600, 500, 3, 0, 3);
  l.nRange = 0;
  // The distance comes out negative (0 * 16 - 16), yet the shot gets a full frame of 3 ticks and
  // keeps 3 / 3 = 1 pixel per tick.
  s.Setup(1, shooter, 11, *def, l);
  EXPECT_EQ(s.nRangeTicks, 3);
  EXPECT_DOUBLE_EQ(s.dOwnVx, 1);
  // Standing still with a range: guarded, no division by zero.
  l = Launch(600, 500, 0, 0, 100);
  l.nRange = 1;
  s.Setup(1, shooter, 11, *def, l);
  EXPECT_EQ(s.nRangeTicks, 3);
  EXPECT_EQ(s.dOwnVx, 0);
  EXPECT_EQ(s.dOwnVy, 0);
}

TEST_F(ShotObject, TheStoredShotIsLinkedAndUnlinkedOnBothSides) {
  cStageChara& target = AddChara(2, 0, 400, 200);
  shooter->SetTarget(1, &target, 0);
  def->nGuideTarget = 1;
  def->nGuidance = 6;
  Fire();
  cShot* s = &Only();
  EXPECT_EQ(s->pTarget, &target);
  EXPECT_TRUE(Linked(target, s, 0));
  EXPECT_TRUE(Linked(*shooter, s, 4));
  EXPECT_EQ(shooter->vecShotLinks.size(), 1u) << "the temporary shot left no link behind";
  EXPECT_EQ(scene->nNextShotId, 1);
  ASSERT_EQ(scene->vecShotForceList[1].size(), 1u);
  EXPECT_EQ(scene->vecShotForceList[1].front(), s);

  // Has to clear four places: the shot list, the force list and the links held by both characters.
  EraseShotNode(scene->lstShot, scene->lstShot.begin());
  EXPECT_TRUE(scene->lstShot.empty());
  EXPECT_TRUE(scene->vecShotForceList[1].empty());
  EXPECT_TRUE(target.vecShotLinks.empty());
  EXPECT_TRUE(shooter->vecShotLinks.empty());

  // Other guidance kinds do not keep the target.
  def->nGuidance = 4;
  Fire();
  EXPECT_EQ(Only().pTarget, nullptr);
  EXPECT_TRUE(target.vecShotLinks.empty());
  // Ids are not reused: erasing the first shot did not wind nNextShotId back.
  EXPECT_EQ(Only().nId, 1);
}

TEST_F(ShotObject, AssigningOverALinkedShotDropsItsOldLinks) {
  cStageChara& target = AddChara(2, 0, 400, 200);
  shooter->SetTarget(0, &target, 0);
  def->nGuidance = 3;
  Fire();
  cShot& s = Only();
  cShot other;
  // The shot stays at its address in lstShot, so a link left behind would still point to a live
  // shot that no longer names that character.
  s = other;
  EXPECT_TRUE(target.vecShotLinks.empty());
  EXPECT_TRUE(shooter->vecShotLinks.empty());
  EXPECT_EQ(s.pTarget, nullptr);
}

TEST_F(ShotObject, ScaleChangesKeepTheVerticalCentre) {
  cShot s;
  s.Setup(1, shooter, 11, *def, Launch(600, 500, 3, 0));
  s.SetScale(2, 1);
  EXPECT_EQ(s.nHitH, 32);
  // Doubling 16 to 32 adds 8 pixels on each side, so the centre stays at (608, 508) on both axes.
  EXPECT_EQ(s.dY, 500 - 8);
  EXPECT_EQ(s.dX, 600 - 8);
  EXPECT_EQ(s.rcHitArea.nH, 12);
  EXPECT_EQ(s.rcHitArea.nOffY, 10);
}

}  // namespace
