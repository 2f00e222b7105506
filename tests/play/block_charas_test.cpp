#include <gtest/gtest.h>

#include "combat_fixture.h"

namespace {

class BlockCharas : public CombatFixture {
 protected:
  // A walking object of 32 x 32 at (x, y) that was there at the start of the tick too.
  ProbeChara& Walker(double x, double y) {
    Fresh();
    obj.SetPhysicsMode(0);
    Place(obj, x, y, 32, 32);
    return obj;
  }
  ProbeChara& Flyer(double x, double y, int mode) {
    Fresh();
    obj.SetPhysicsMode(mode);
    Place(obj, x, y, 32, 32);
    return obj;
  }
  void Fresh() {
    CombatFixture::Prepare(obj, 50, 1, 1);
    obj.bTouchLeft = obj.bTouchRight = obj.bTouchUp = obj.bTouchDown = 0;
    obj.bRideLeft = obj.bRiding = obj.pRideChara = 0;
    obj.dSpeedX = obj.dSpeedY = obj.dAccelX = obj.dAccelY = obj.dPushY = 0;
    obj.bAirborne = obj.bJumping = obj.bRiseEnded = obj.bCeilingStop = obj.bPushed = obj.nAirTicks = 0;
  }
  int Hit() { return scene->HitBlockCharas(obj, scene->lstChara); }
  ProbeChara obj;
};

TEST_F(BlockCharas, AWalkerClosedInFromBothSidesIsCrushed) {
  // Standing on a block character: held from both sides.
  Walker(400, 400);
  AddBlockChara(1, 370, 380, 40, 64).dSpeedX = 1;   // reaches 409 from the left
  AddBlockChara(2, 422, 380, 40, 64).dSpeedX = -1;  // from 422 on the right
  AddBlockChara(3, 390, 431, 50, 16);               // the floor it stands on
  EXPECT_EQ(Hit(), 2);
  EXPECT_TRUE(obj.bTouchLeft);
  EXPECT_TRUE(obj.bTouchRight);
  // On the map floor the two contacts are dropped, but every corner is held: squeezed.
  scene->lstChara.back().bActive = 0;
  Walker(400, 400);
  EXPECT_EQ(Hit(), 2);
  EXPECT_FALSE(obj.bTouchLeft);
  EXPECT_FALSE(obj.bTouchRight);
}

TEST_F(BlockCharas, AWalkerBetweenAHeadAndAFloorBlockCharacterIsCrushed) {
  Walker(400, 400);
  AddBlockChara(1, 390, 360, 60, 44).dSpeedY = 1;   // bottom 403, moving down onto the head
  obj.rcPrevBox.top = 405;                          // it came up into it
  AddBlockChara(2, 390, 425, 60, 32).dSpeedY = -1;  // rising floor
  EXPECT_EQ(Hit(), 2);
}

TEST_F(BlockCharas, ARisingFloorUnderAMapCeilingCrushes) {
  Walker(400, 400);
  obj.bTouchUp = 1;  // from the map-block test of this tick
  cStageChara& floor = AddBlockChara(1, 380, 428, 80, 32);
  floor.dSpeedY = -1;
  EXPECT_EQ(Hit(), 2);
  EXPECT_TRUE(obj.bTouchDown);
  // On a floor at rest nothing presses from below.
  Walker(400, 400);
  obj.bTouchUp = 1;
  floor.dSpeedY = 0;
  EXPECT_EQ(Hit(), 0);
  EXPECT_FALSE(obj.bTouchDown);
}

TEST_F(BlockCharas, SidePushesLeaveAGapForWalkersAndNoneForFlyers) {
  struct {
    bool flying;
    bool fromLeft;
    double dx;
  } cases[] = {{false, true, 440.5}, {false, false, 445 - 1.5 - 31}, {true, true, 440}, {true, false, 445 - 1 - 31}};
  for (const auto& c : cases) {
    scene->vecForceList.assign(kForces, {});
    scene->vecBlockChara.clear();
    scene->lstChara.clear();
    if (c.flying)
      Flyer(420, 400, 2);
    else
      Walker(420, 400);
    obj.dSpeedX = c.fromLeft ? -1 : 1;  // walking into it
    if (c.fromLeft)
      AddBlockChara(1, 360, 390, 80, 80);  // right edge 439
    else
      AddBlockChara(1, 445, 390, 80, 80);  // left edge 445
    EXPECT_EQ(Hit(), 0);
    EXPECT_DOUBLE_EQ(obj.dX, c.dx) << c.flying << c.fromLeft;
    EXPECT_TRUE(obj.bRideLeft) << c.flying << c.fromLeft;
    EXPECT_EQ(c.fromLeft ? obj.bTouchLeft : obj.bTouchRight, 1);
  }
}

TEST_F(BlockCharas, APushByTheRiddenPlatformDoesNotMarkTheRideLeft) {
  Walker(420, 400);
  obj.bRiding = 1;
  obj.pRideChara = 1;
  obj.dSpeedX = -1;
  AddBlockChara(1, 360, 390, 80, 80);
  cStageChara& next = AddBlockChara(2, 440, 432, 60, 16);  // under the feet after the push
  EXPECT_EQ(Hit(), 0);
  EXPECT_DOUBLE_EQ(obj.dX, 440.5);
  EXPECT_FALSE(obj.bRideLeft);
  EXPECT_EQ(obj.bRiding, 1);
  EXPECT_EQ(obj.pRideChara, 2) << "it rides on from the platform under its feet";
  EXPECT_DOUBLE_EQ(obj.rcAux.left, next.dX);
}

TEST_F(BlockCharas, FlyingModes) {
  Flyer(400, 400, 3);  // destroyed by blocks
  AddBlockChara(1, 425, 390, 40, 60);
  EXPECT_EQ(Hit(), 2);
  Flyer(400, 400, 1);  // through blocks
  EXPECT_EQ(Hit(), 0);
  EXPECT_DOUBLE_EQ(obj.dX, 400);
  EXPECT_FALSE(obj.bTouchRight);
  Flyer(500, 400, 3);  // nothing near
  EXPECT_EQ(Hit(), 0);
}

TEST_F(BlockCharas, AFlyerIsNotPushedByABlockCharacterMovingAwayFromIt) {
  Flyer(420, 400, 2);
  obj.dSpeedX = 0;
  cStageChara& left = AddBlockChara(1, 360, 390, 80, 80);
  left.dSpeedX = -2;
  EXPECT_EQ(Hit(), 0);
  EXPECT_DOUBLE_EQ(obj.dX, 420);
  EXPECT_FALSE(obj.bTouchLeft);
  // Moving left after it, the flyer is stopped at its edge.
  Flyer(420, 400, 2);
  obj.dSpeedX = -1;
  EXPECT_EQ(Hit(), 0);
  EXPECT_DOUBLE_EQ(obj.dX, 440);
  EXPECT_TRUE(obj.bTouchLeft);
}

TEST_F(BlockCharas, LandingOnAPlatformStartsTheRide) {
  Walker(400, 400);
  obj.dSpeedY = 0.5;
  obj.bAirborne = obj.bJumping = 1;
  obj.nAirTicks = 9;
  cStageChara& plat = AddBlockChara(1, 380, 428, 80, 16);
  EXPECT_EQ(Hit(), 0);
  EXPECT_DOUBLE_EQ(obj.dY, 428 - 32);
  EXPECT_DOUBLE_EQ(obj.dBottom, 427);
  EXPECT_EQ(obj.bRiding, 1);
  EXPECT_EQ(obj.pRideChara, 1);
  EXPECT_DOUBLE_EQ(obj.rcAux.left, plat.dX);
  EXPECT_DOUBLE_EQ(obj.rcAux.top, plat.dY);
  EXPECT_EQ(obj.dSpeedY, 0);
  EXPECT_EQ(obj.bAirborne, 0);
  EXPECT_EQ(obj.bJumping, 0);
  EXPECT_EQ(obj.nAirTicks, 0);
  // A rider that keeps standing there keeps the platform and refreshes its box.
  plat.dX += 3;
  plat.dRight += 3;
  obj.nAirTicks = 4;
  EXPECT_EQ(Hit(), 0);
  EXPECT_EQ(obj.bRiding, 1);
  EXPECT_EQ(obj.nAirTicks, 0);
  EXPECT_DOUBLE_EQ(obj.rcAux.left, 383);
}

TEST_F(BlockCharas, ARiderMovesOverToAnotherPlatformUnderItsFeet) {
  Walker(400, 396);  // bottom 427, one pixel above both platforms
  obj.bRiding = 1;
  obj.pRideChara = 1;
  AddBlockChara(1, 200, 428, 40, 16);  // the old one, far away
  cStageChara& next = AddBlockChara(2, 390, 430, 60, 16);
  EXPECT_EQ(Hit(), 0);
  EXPECT_EQ(obj.pRideChara, 2);
  EXPECT_DOUBLE_EQ(obj.rcAux.top, next.dY);
}

TEST_F(BlockCharas, SqueezedMeansEveryCornerInsideSomeBlockCharacter) {
  Walker(400, 400);
  const cRectD entry = obj.Box();
  AddBlockChara(1, 390, 390, 30, 60);  // holds both left corners
  EXPECT_EQ(scene->IsSqueezed(obj, entry), 0);
  AddBlockChara(2, 425, 395, 20, 10);  // the top right corner
  EXPECT_EQ(scene->IsSqueezed(obj, entry), 0);
  AddBlockChara(3, 425, 425, 20, 10);  // the bottom right one, at y = bottom - 1 = 430
  EXPECT_EQ(scene->IsSqueezed(obj, entry), 1);
  // A dying, inactive or own block character holds nothing.
  scene->lstChara.back().bDying = 1;
  EXPECT_EQ(scene->IsSqueezed(obj, entry), 0);
}

TEST_F(BlockCharas, OnlyLiveBlockCharactersAreSolid) {
  struct {
    const char* what;
    void (*set)(cStageChara&);
  } cases[] = {
      {"not a block character", [](cStageChara& c) { DefBlockChara(c.charDef) = 0; }},
      {"dying", [](cStageChara& c) { c.bDying = 1; }},
      {"inactive", [](cStageChara& c) { c.bActive = 0; }},
      {"the object itself", [](cStageChara& c) { c.nId = 50; }},
  };
  for (const auto& k : cases) {
    scene->vecForceList.assign(kForces, {});
    scene->vecBlockChara.clear();
    scene->lstChara.clear();
    Walker(420, 400);
    obj.dSpeedX = -1;
    k.set(AddBlockChara(1, 360, 390, 80, 80));
    EXPECT_EQ(Hit(), 0) << k.what;
    EXPECT_DOUBLE_EQ(obj.dX, 420) << k.what;
    EXPECT_FALSE(obj.bTouchLeft) << k.what;
  }
}

TEST_F(BlockCharas, APushIntoAMapWallIsGivenBackInTenthsOfAPixel) {
  // Map cell column 14 (stage pixels 768..799 with the margin) is a wall.
  for (int row = 0; row < 30; ++row) SetWall(14, row);
  Walker(720, 400);
  obj.dSpeedX = -1;
  AddBlockChara(1, 700, 390, 37, 80);  // right edge 736: pushed to 737.5, right edge 768.5
  EXPECT_EQ(Hit(), 0);
  EXPECT_NEAR(obj.dX, 737.0, 1e-6) << "back in steps of 0.1 until clear of the wall";
  EXPECT_LT(obj.dRight, 768);
  EXPECT_EQ(obj.TouchesBlock(), 0);
  // At most 15 steps: deeper in, it stays in the wall.
  scene->lstChara.front().bActive = 0;
  Walker(720, 400);
  obj.dSpeedX = -1;
  AddBlockChara(2, 700, 390, 50, 80);  // pushed to 750.5, right edge 781.5
  EXPECT_EQ(Hit(), 0);
  EXPECT_NEAR(obj.dX, 749.0, 1e-9);
  EXPECT_EQ(obj.TouchesBlock(), 1);
}

TEST_F(BlockCharas, ABlockCharacterPressingAWalkerIntoAMapWallCrushesIt) {
  Walker(420, 400);
  obj.bTouchRight = 1;  // the map wall on the right, found earlier in the tick
  obj.dSpeedX = 0;
  AddBlockChara(1, 360, 390, 80, 80).dSpeedX = 2;
  EXPECT_EQ(Hit(), 2);
}

}  // namespace

namespace {

TEST_F(BlockCharas, SteppingOffThePlatformEndsTheRide) {
  Walker(500, 396);  // bottom 427: beside the platform, one pixel above its top
  obj.bRiding = 1;
  obj.pRideChara = 1;
  AddBlockChara(1, 380, 428, 80, 16);  // right edge 459
  EXPECT_EQ(Hit(), 0);
  EXPECT_EQ(obj.bRiding, 0);
  EXPECT_EQ(obj.bRideLeft, 1);
  // Pushed upward, a rider leaves its platform even while standing over it.
  Walker(400, 396);
  obj.bRiding = 1;
  obj.pRideChara = 1;
  obj.dPushY = -2;
  EXPECT_EQ(Hit(), 0);
  EXPECT_EQ(obj.bRiding, 0);
  // Over it, it keeps riding.
  Walker(400, 396);
  obj.bRiding = 1;
  obj.pRideChara = 1;
  EXPECT_EQ(Hit(), 0);
  EXPECT_EQ(obj.bRiding, 1);
  EXPECT_EQ(obj.bRideLeft, 0);
}

}  // namespace
