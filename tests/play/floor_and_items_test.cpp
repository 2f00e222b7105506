// The protagonist in the view and on its floor: the view following it and holding it while a window
// scrolls by itself, what the floor block does, the floor block's item, riding platforms and the
// items it touches.
#include <gtest/gtest.h>

#include <cmath>

#include "block_map_fixture.h"
#include "stage/tick_values.h"

namespace {

class FloorAndItems : public BlockMapFixture {
 protected:
  // The protagonist standing on a floor cell (14, 15) whose effect is given.
  cPlayer& StandOn(int effect, int value) {
    cBlockCell& floor = Block(14, 15, 1);
    floor.nStandKind = static_cast<std::int8_t>(effect);
    floor.nStandParam = value;
    cPlayer& p = Hero(456, 456);  // feet at y 479, just above the floor cell
    p.bAirborne = 0;
    p.pFloorBlock = p.pFloorBlockNow = p.pFloorBlockPrev = &floor;
    return p;
  }
  cItem& AddItem(int id, int mode, double x, double y) {
    scene->lstItem.emplace_back();
    cItem& it = scene->lstItem.back();
    it.nId = id;
    it.nGraphic = 3;
    it.item.nGraphic = 3;
    it.item.nPickupRule = static_cast<std::int8_t>(mode);
    it.item.bPickupEffect = 1;
    it.bActive = 1;
    it.nHitW = it.nHitH = 16;
    Place(it, x, y);
    return it;
  }
  std::size_t Popups() const { return scene->lstMsgText.size(); }
};

TEST_F(FloorAndItems, TheViewKeepsTheProtagonistCentredUntilItReachesALimit) {
  struct Case {
    const char* what;
    double x;
    int limitMax;
    int automatic;
    double wantPos;
  } cases[] = {
      {"near the start: the window's near limit", 400, 1600, 0, 320},
      {"in the middle: box centre at screen x 320", 1000, 1600, 0, 1000 + 8 - 320},
      {"near the end: the far limit", 1500, 1600, 0, 960},
      {"the window scrolls by itself: the view is left alone", 1000, 1600, 1, 500},
      {"a window narrower than the view: past its near limit, its far one", 700, 512, 0, 512 - 640},
      {"and before its near limit, the near one", 300, 512, 0, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cScroll& sx = scene->ScrollX;
    sx.nLimitMax = c.limitMax;
    sx.bAuto = c.automatic;
    sx.dPos = 500;
    cPlayer& p = Hero(0, 456);
    p.dX = c.x;
    p.ClampX();
    EXPECT_DOUBLE_EQ(sx.dPos, c.wantPos);
  }
  cScroll& sy = scene->ScrollY;
  cPlayer& p = Hero(400, 0);
  p.dY = 700;
  p.ClampY();
  EXPECT_DOUBLE_EQ(sy.dPos, 700 + 12 - 240) << "box centre at screen y 240";
}

TEST_F(FloorAndItems, AWindowScrollingByItselfHoldsTheProtagonistAndLosesAWalkerAtTheBottom) {
  scene->ScrollY.bAuto = 1;
  cPlayer& walker = Hero(456, 790);
  EXPECT_EQ(scene->ClampToViewY(walker), 2);
  EXPECT_EQ(walker.bTouchDown, 1);
  EXPECT_DOUBLE_EQ(walker.dY, 320 + 480 - 24 - 1);
  cPlayer& flyer = Hero(456, 790, 2);
  EXPECT_EQ(scene->ClampToViewY(flyer), 0);
  EXPECT_DOUBLE_EQ(flyer.dY, 320 + 480 - 16 - 1);

  scene->ScrollY.bAuto = 0;
  cPlayer& free = Hero(456, 790);
  EXPECT_EQ(scene->ClampToViewY(free), 0) << "without the automatic scroll the view does not hold a walker";
  EXPECT_DOUBLE_EQ(free.dY, 790);

  scene->ScrollX.bAuto = 1;
  cPlayer& left = Hero(300, 456);
  EXPECT_EQ(scene->ClampToViewX(left), 0);
  EXPECT_EQ(left.bTouchLeft, 1);
  EXPECT_DOUBLE_EQ(left.dX, 320);
  cPlayer& right = Hero(950, 456);
  scene->ClampToViewX(right);
  EXPECT_EQ(right.bTouchRight, 1);
  EXPECT_DOUBLE_EQ(right.dX, 320 + 640 - 16 - 1);
}

TEST_F(FloorAndItems, AConveyorMovesTheProtagonistByItsValuePerDisplayedFrameAtEveryHitLevel) {
  for (int level : {1, 3, 9}) {
    SCOPED_TRACE(level);
    LoadedStage.SetHitLevel(level);
    for (int kind : {4, 5}) {
      cPlayer& p = StandOn(kind, 10);
      double moved = 0;
      for (int tick = 0; tick < TicksPerFrame(); ++tick) {
        p.dSpeedX = 0;  // the frame step clears the speed every tick
        p.dAccelX = kind == 4 ? 0.5 : -0.5;
        EXPECT_EQ(scene->ApplyGroundEffect(p), 0);
        moved += p.dSpeedX;
        EXPECT_EQ(p.dAccelX, 0) << "acceleration against the belt is dropped";
      }
      EXPECT_NEAR(moved, kind == 4 ? -1.0 : 1.0, 1e-12);
      EXPECT_EQ(p.nFloorTicks, 0) << "re-armed once per displayed frame";
    }
  }
}

TEST_F(FloorAndItems, AFloorEffectThatEndsPullsTheWalkerOntoTheFloorBelow) {
  cPlayer& p = StandOn(5, 10);
  for (int tick = 0; tick < TicksPerFrame(); ++tick) scene->ApplyGroundEffect(p);
  EXPECT_DOUBLE_EQ(p.dSpeedY, 7 / TicksPerFrameD());
  SystemData.bCompat793 = 1;
  p.dSpeedY = 0.25;
  for (int tick = 0; tick < TicksPerFrame(); ++tick) scene->ApplyGroundEffect(p);
  EXPECT_DOUBLE_EQ(p.dSpeedY, 1.25) << "the old form adds one pixel";
}

TEST_F(FloorAndItems, SpringsNoJumpAndRateFloors) {
  cPlayer& spring = StandOn(1, 4);
  scene->ApplyGroundEffect(spring);
  EXPECT_DOUBLE_EQ(spring.dSpeedY, spring.SpeedForHeight(64));
  EXPECT_LT(spring.dSpeedY, 0);
  EXPECT_EQ(spring.bJumping, 1);
  EXPECT_EQ(spring.bRiseEnded, 1);
  EXPECT_EQ(spring.bJumpArmed, 0);
  EXPECT_EQ(spring.nJumpHold, cChara::JumpRiseFrames(spring.dSpeedY));

  cPlayer& broken = StandOn(1, -3);
  scene->ApplyGroundEffect(broken);
  EXPECT_TRUE(std::isfinite(broken.dSpeedY)) << "a negative height springs no higher than 0";

  cPlayer& noJump = StandOn(2, 0);
  scene->ApplyGroundEffect(noJump);
  EXPECT_EQ(noJump.bJumpLock, 1);
  noJump.pFloorBlock->nStandKind = 0;
  scene->ApplyGroundEffect(noJump);
  EXPECT_EQ(noJump.bJumpLock, 0) << "any other floor lifts the lock";

  cPlayer& slow = StandOn(3, 50);
  slow.dSpeedX = 2;
  scene->ApplyGroundEffect(slow);
  EXPECT_DOUBLE_EQ(slow.dSpeedX, 1);
  EXPECT_DOUBLE_EQ(slow.dFloorValue, 0.5);

  cPlayer& flyer = StandOn(5, 10);
  flyer.SetPhysicsMode(2);
  scene->ApplyGroundEffect(flyer);
  EXPECT_EQ(flyer.nFloorTicks, 0);
  EXPECT_EQ(flyer.dSpeedX, 0);

  cPlayer& through = StandOn(5, 10);
  through.pFloorBlock->nHitExcept = static_cast<std::int8_t>(through.nForce);
  scene->ApplyGroundEffect(through);
  EXPECT_EQ(through.nFloorTicks, 0) << "a block that lets the protagonist through does nothing to it";
}

TEST_F(FloorAndItems, AnItemBlockGivesItsItemOnceASecondOrAfterAJumpOrAnotherFloor) {
  cEdItem gift;
  gift.nGraphic = 4;
  LoadedStage.vecPaletteItem.assign(1, gift);
  cPlayer& p = StandOn(0, 0);
  p.pFloorBlock->nItemSrc = 2;
  p.pFloorBlock->nItemIdx = 0;
  const int second = 60 * TicksPerFrame();
  EXPECT_EQ(scene->TakeGroundItem(p), 0);
  EXPECT_EQ(Popups(), 1u);
  for (int i = 1; i < second; ++i) scene->TakeGroundItem(p);
  EXPECT_EQ(Popups(), 1u);
  EXPECT_EQ(p.nFloorItemWait, 0);
  scene->TakeGroundItem(p);
  EXPECT_EQ(Popups(), 2u) << "again after one second of standing";

  p.bAirborne = 1;
  scene->TakeGroundItem(p);
  p.bAirborne = 0;
  scene->TakeGroundItem(p);
  EXPECT_EQ(Popups(), 3u) << "at once after a jump";

  cBlockCell& other = Block(15, 15, 1);
  p.pFloorBlockNow = &other;
  scene->TakeGroundItem(p);
  p.pFloorBlockNow = p.pFloorBlockPrev;
  scene->TakeGroundItem(p);
  EXPECT_EQ(Popups(), 4u) << "at once after another floor block";

  p.SetPhysicsMode(2);
  p.nFloorItemWait = 0;
  scene->TakeGroundItem(p);
  EXPECT_EQ(Popups(), 4u) << "nothing for a flyer";
}

TEST_F(FloorAndItems, ATouchItemIsTakenOncePerContactAndEveryStepFiresTheTouch) {
  cPlayer& h = Hero(456, 456);
  cItem& touch = AddItem(5, 1, 460, 460);
  scene->ItemContact(h);
  scene->ItemContact(h);
  EXPECT_EQ(Popups(), 1u);
  EXPECT_EQ(h.NotInContactList(5), 0);
  Place(touch, 600, 460);
  scene->ItemContact(h);
  EXPECT_EQ(h.NotInContactList(5), 1) << "leaving it forgets the contact";
  Place(touch, 471, 471);  // corners touch
  scene->ItemContact(h);
  EXPECT_EQ(Popups(), 2u);
  EXPECT_EQ(scene->lstItem.size(), 1u) << "a touch item stays";
}

TEST_F(FloorAndItems, ItemsThatCannotBeTakenStay) {
  cPlayer& h = Hero(456, 456);
  AddItem(1, 2, 460, 460);               // never
  AddItem(2, 1, 460, 460).bCarried = 1;  // carried by a character
  AddItem(3, 1, 460, 460).bActive = 0;   // not active
  AddItem(4, 1, 460, 460).nGraphic = 0;  // no picture
  EXPECT_EQ(scene->ItemContact(h), 0);
  EXPECT_EQ(Popups(), 0u);
  EXPECT_EQ(scene->lstItem.size(), 4u);
  EXPECT_EQ(h.ContactList.size(), 1u) << "only the item without a picture was touched";
  EXPECT_EQ(PickUpItem(nullptr, h), 0);
}

TEST_F(FloorAndItems, AnItemTakenOnceGoesEvenWhenItsCommandsEndTheStep) {
  cPlayer& h = Hero(456, 456);
  AddItem(1, 0, 460, 460);
  AddItem(2, 0, 460, 460);
  h.nHP = 0;  // its commands leave the protagonist defeated
  EXPECT_EQ(scene->ItemContact(h), 2);
  ASSERT_EQ(scene->lstItem.size(), 1u);
  EXPECT_EQ(scene->lstItem.front().nId, 2) << "the step ends after the first item";
  h.nHP = 10;
  EXPECT_EQ(scene->ItemContact(h), 0);
  EXPECT_TRUE(scene->lstItem.empty());
}

TEST_F(FloorAndItems, ARiderMovesWithItsPlatform) {
  scene->lstChara.resize(2);
  cStageChara& platform = scene->lstChara.back();
  platform.nId = 7;
  platform.dX = 502;
  platform.dY = 403;
  cPlayer& rider = Hero(456, 300);
  rider.bRiding = 1;
  rider.pRideChara = 7;
  rider.rcAux = {500, 400, 563, 431};
  rider.dSpeedX = 0.5;
  rider.dSpeedY = 0.25;
  EXPECT_EQ(scene->RideFollow(rider, scene->lstChara), 0);
  EXPECT_DOUBLE_EQ(rider.dSpeedX, 2.5);
  EXPECT_DOUBLE_EQ(rider.dSpeedY, 0.25) << "a walking platform on the ground leaves the fall alone";
  platform.SetPhysicsMode(2);
  rider.dSpeedX = 0;
  scene->RideFollow(rider, scene->lstChara);
  EXPECT_DOUBLE_EQ(rider.dSpeedY, 3);

  rider.SetPhysicsMode(1);
  rider.dSpeedX = rider.dSpeedY = 0;
  scene->RideFollow(rider, scene->lstChara);
  EXPECT_EQ(rider.dSpeedX, 0) << "a flying rider is not carried";
  rider.SetPhysicsMode(0);
  rider.pRideChara = 8;
  scene->RideFollow(rider, scene->lstChara);
  EXPECT_EQ(rider.dSpeedX, 0) << "a platform that is gone carries nothing";
}

}  // namespace
