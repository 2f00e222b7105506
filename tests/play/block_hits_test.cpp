// Characters against the map blocks: push-out at cell edges, the cell an edge decides on, fatal
// blocks, landing rules, the order of the two sides, time in the air and the questions about boxes.
#include <gtest/gtest.h>

#include "block_map_fixture.h"
#include "stage/tick_values.h"

namespace {

class BlockHits : public BlockMapFixture {
 protected:
  // A character the computer steers: the protagonist object with control 1 (its clamps keep the
  // box edges right after every push).
  cPlayer& Walker(double x, double y, int w = 32, int h = 32) {
    cPlayer& p = Hero(x, y);
    p.nControl = 1;
    p.nHitW = p.nBaseHitW = w;
    p.nHitH = p.nBaseHitH = h;
    Place(p, x, y);
    return p;
  }
};

TEST_F(BlockHits, APushOutMovesTheEdgeToTheNextCellBoundary) {
  struct Case {
    const char* what;
    double x;
    int w;
    int wallCell;
    bool leftSide;
    double wantX;
  } cases[] = {
      {"left edge exactly on a boundary inside a wall moves a whole cell", 416.0, 32, 13, true, 448.0},
      {"left edge one pixel into the wall", 447.0, 32, 13, true, 448.0},
      {"left edge with a fraction keeps it", 440.75, 16, 13, true, 448.75},
      {"right edge exactly on a boundary moves one pixel", 417.0, 32, 14, false, 416.0},
      {"right edge at the far side of the wall cell", 455.0, 32, 15, false, 448.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Block(c.wallCell, 15, 1);
    cPlayer& p = Walker(c.x, 480, c.w, 16);
    p.dAccelX = 0.5;
    const int r = c.leftSide ? scene->HitBlockLeft(p) : scene->HitBlockRight(p);
    EXPECT_EQ(r, 0);
    EXPECT_DOUBLE_EQ(p.dX, c.wantX);
    EXPECT_DOUBLE_EQ(p.dRight, c.wantX + c.w - 1);
    EXPECT_EQ(c.leftSide ? p.bTouchLeft : p.bTouchRight, 1);
    EXPECT_EQ(p.nWallSide, c.leftSide ? 0 : 1);
    EXPECT_EQ(p.dAccelX, 0);
    Cell(c.wallCell, 15).nHitKind = 0;
  }
}

TEST_F(BlockHits, AnEdgeOutsideEveryBlockTouchesNothing) {
  cPlayer& p = Walker(448, 480);
  p.dAccelX = 0.5;
  EXPECT_EQ(scene->HitBlocksX(p), 0);
  EXPECT_EQ(scene->HitBlocksY(p), 0);
  EXPECT_DOUBLE_EQ(p.dX, 448);
  EXPECT_EQ(p.bTouchLeft + p.bTouchRight + p.bTouchUp + p.bTouchDown, 0);
  EXPECT_EQ(p.nWallSide, -1);
  EXPECT_EQ(p.pFloorBlock, nullptr);
}

TEST_F(BlockHits, AFatalBlockKillsTheProtagonistOnEverySideAndStopsTheComputersCharacters) {
  // The fatal cell sits at (14, 15); the box overlaps it from each side in turn.
  struct Case {
    const char* what;
    double x, y;
    int side;  // 0 left, 1 right, 2 up, 3 down
  } cases[] = {
      {"left", 470, 488, 0},
      {"right", 440, 488, 1},
      {"up", 456, 500, 2},
      {"down", 456, 470, 3},
  };
  auto test = [this](int side, cChara& obj) {
    switch (side) {
      case 0: return scene->HitBlockLeft(obj);
      case 1: return scene->HitBlockRight(obj);
      case 2: return scene->HitBlockUp(obj);
      default: return scene->HitBlockDown(obj);
    }
  };
  Block(14, 15, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cPlayer& p = Walker(c.x, c.y, 16, 16);
    p.nControl = 0;
    EXPECT_EQ(test(c.side, p), 2);
    EXPECT_DOUBLE_EQ(p.dX, c.x);
    EXPECT_DOUBLE_EQ(p.dY, c.y);
    EXPECT_EQ(p.bTouchLeft + p.bTouchRight + p.bTouchUp + p.bTouchDown, 0);
    p.nControl = 1;
    EXPECT_EQ(test(c.side, p), 0);
  }
  cPlayer& p = Walker(470, 488, 16, 16);
  scene->HitBlockLeft(p);
  EXPECT_EQ(p.bTouchLeft, 1);
  EXPECT_DOUBLE_EQ(p.dX, 480);
}

TEST_F(BlockHits, AFlyerDestroyedByBlocksGetsTwoAndOneThatPassesThroughIsNeverTested) {
  Block(14, 15, 1);
  cPlayer& p = Walker(470, 488, 16, 16);
  p.SetPhysicsMode(3);
  EXPECT_EQ(scene->HitBlockLeft(p), 2);
  EXPECT_EQ(scene->HitBlocksX(p), 2);
  EXPECT_EQ(p.bTouchLeft, 0);
  p.SetPhysicsMode(1);
  EXPECT_EQ(scene->HitBlocksX(p), 0);
  EXPECT_EQ(scene->RecheckBlocksY(p), 0);
  EXPECT_EQ(scene->CheckBlockHit(p), 0);
  EXPECT_DOUBLE_EQ(p.dX, 470);
}

TEST_F(BlockHits, TheSideMovedTowardsIsTestedFirst) {
  // Walls in cells 10 and 12 with the box across the gap between them: each push puts the box into
  // the other wall, so the side tested last decides where it ends.
  Block(10, 15, 1);
  Block(12, 15, 1);
  struct Case {
    const char* what;
    double vx;
    int mode;
    double wantX;
  } cases[] = {
      {"moving right: right side, then left", 1.0, 0, 352},
      {"standing: left side, then right", 0.0, 0, 344},
      {"moving left: left side, then right", -1.0, 0, 344},
      {"a flyer stopped by blocks: always right first", -1.0, 2, 352},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cPlayer& p = Walker(350, 488, 40, 16);
    p.SetPhysicsMode(c.mode);
    p.dSpeedX = c.vx;
    EXPECT_EQ(scene->HitBlocksX(p), 0);
    EXPECT_DOUBLE_EQ(p.dX, c.wantX);
  }
  cPlayer& p = Walker(350, 488, 40, 16);
  EXPECT_EQ(scene->RecheckBlocksX(p), 0);
  EXPECT_DOUBLE_EQ(p.dX, 352) << "the second test goes right, then left";
}

TEST_F(BlockHits, TheEdgeCellPrefersTheStrongestKindThenTheMiddleOfTheEdge) {
  cPlayer& p = Walker(0, 0, 64, 64);
  p.nBaseHitW = p.nBaseHitH = 32;
  DefScale(p.charDef) = 2;  // three probes, 31 pixels apart
  // Bottom edge from x = 400 to 463 at row 15: probes at 400, 431, 462 (middle 431).
  Block(12, 15, 1);
  Block(13, 15, 1);
  Block(14, 15, 1);
  const int row = 15 << 6;
  EXPECT_EQ(scene->EdgeCell(p, 400, 480, 463, 480), row + 13) << "equal kinds: nearest the middle";
  Block(12, 15, 2);
  EXPECT_EQ(scene->EdgeCell(p, 400, 480, 463, 480), row + 12) << "the higher kind wins";
  // Left edge at x = 320 from y = 448: probes 448, 479, 510 (rows 14, 14, 15); ties keep the top one.
  Block(10, 14, 1);
  Block(10, 15, 1);
  EXPECT_EQ(scene->EdgeCell(p, 320, 448, 320, 511), (14 << 6) + 10);
  EXPECT_EQ(scene->EdgeCell(p, 320, 448, 321, 449), 0) << "neither vertical nor horizontal";
  DefScale(p.charDef) = -1;
  EXPECT_EQ(scene->EdgeCell(p, 320, 448, 320, 511), 0) << "no probe at all";
}

TEST_F(BlockHits, TheProtagonistsFloorIsTheSolidProbeNearestItsMiddle) {
  cPlayer& p = Hero(0, 0);
  p.nHitW = 40;
  Place(p, 410, 440);  // feet at row 14 from x = 410 to 449: probes 410, 430, 449 (middle 429)
  const int row = 14 << 6;
  Block(14, 14, 1);
  EXPECT_EQ(scene->GroundCell(p), row + 14);
  Block(12, 14, 1);
  EXPECT_EQ(scene->GroundCell(p), row + 12) << "the left end is no farther from the middle";
  Block(13, 14, 1);
  EXPECT_EQ(scene->GroundCell(p), row + 13);
  Cell(13, 14).nHitKind = 0;
  Block(14, 14, 2);
  EXPECT_EQ(scene->GroundCell(p), row + 14) << "a fatal block outweighs a nearer solid one";
  DefScale(p.charDef) = 0;  // would leave a single probe: both ends are still probed
  Block(14, 14, 1);
  EXPECT_EQ(scene->GroundCell(p), row + 12);
}

TEST_F(BlockHits, LandingNeedsAFallingOrFlyingObjectUnlessTheOldRuleIsOn) {
  cBlockCell& floor = Block(14, 15, 1);
  struct Case {
    const char* what;
    double vy;
    int flying;
    int compat677;
    bool lands;
  } cases[] = {
      {"falling", 0.5, 0, 0, true},         {"standing still", 0.0, 0, 0, true},
      {"rising walker", -2.0, 0, 0, false}, {"rising walker, old rule", -2.0, 0, 1, true},
      {"rising flyer", -2.0, 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemData.bCompat677 = c.compat677;
    cPlayer& p = Walker(456, 465, 16, 16);
    p.SetPhysicsMode(c.flying);
    p.dSpeedY = c.vy;
    p.pFloorBlockNow = nullptr;
    EXPECT_EQ(scene->HitBlockDown(p), 0);
    EXPECT_EQ(p.pFloorBlock, &floor);
    EXPECT_EQ(p.pFloorBlockNow, c.lands ? &floor : nullptr);
  }
}

TEST_F(BlockHits, AComputerCharacterBecomesAirborneAfterEightFramesWithoutFloor) {
  cPlayer& p = Walker(456, 465, 16, 16);
  p.bAirborne = 0;
  const int ticks = 8 * TicksPerFrame();
  for (int i = 1; i < ticks; ++i) scene->HitBlockDown(p);
  EXPECT_EQ(p.bAirborne, 0);
  EXPECT_EQ(p.nAirTicks, ticks - 1);
  scene->HitBlockDown(p);
  EXPECT_EQ(p.bAirborne, 1);
}

TEST_F(BlockHits, TheProtagonistRidingIsNotMadeAirborneButOneWalkingOffAnEdgeIs) {
  cPlayer& p = Hero(456, 440);
  p.bAirborne = 0;
  p.bJumpArmed = 0;
  p.bRiding = 1;
  for (int i = 0; i < 8 * TicksPerFrame(); ++i) scene->HitBlockDown(p);
  EXPECT_EQ(p.bAirborne, 0);
  p.bRiding = 0;
  scene->HitBlockDown(p);
  EXPECT_EQ(p.bAirborne, 1);
  EXPECT_EQ(p.bJumpArmed, 1);
}

TEST_F(BlockHits, TheSecondVerticalTestStopsAtARisingWalkersFloor) {
  // Feet in a solid cell, head in a fatal one: rising, the test ends at the floor; falling, it lands
  // and then meets the fatal ceiling.
  Block(14, 15, 1);
  Block(14, 14, 2);
  cPlayer& p = Hero(0, 0);
  Place(p, 456, 460);
  p.dSpeedY = -1;
  EXPECT_EQ(scene->RecheckBlocksY(p), 0);
  EXPECT_EQ(p.pFloorBlockNow, nullptr);
  p.dSpeedY = 1;
  EXPECT_EQ(scene->RecheckBlocksY(p), 2);
  EXPECT_EQ(p.pFloorBlockNow, &Cell(14, 15));
}

TEST_F(BlockHits, ABoxTouchesBlocksAtItsCornersAndBlockCharactersItOverlaps) {
  cPlayer& p = Walker(456, 456, 16, 16);
  EXPECT_EQ(scene->CheckBlockHit(p), 0);
  Block(14, 14, 1).nHitExcept = 3;
  p.nForce = 3;
  EXPECT_EQ(scene->CheckBlockHit(p), 0) << "the block lets force 3 through";
  p.nForce = 0;
  EXPECT_EQ(scene->CheckBlockHit(p), 1);
  EXPECT_EQ(scene->CornerCell(14, 14, 15, 15, 0), (14 << 6) + 14);
  Cell(14, 14).nHitKind = 0;

  scene->lstChara.resize(1);
  cStageChara& b = scene->lstChara.front();
  b.nId = 7;
  b.bActive = 1;
  DefBlockChara(b.charDef) = 1;
  scene->IndexBlockChara(b);
  b.dX = 471;  // edges touch: x 471 is the walker's right edge
  b.dRight = 500;
  b.dY = 400;
  b.dBottom = 500;
  EXPECT_EQ(scene->CheckBlockHit(p), 1);
  b.bDying = 1;
  EXPECT_EQ(scene->TouchesBlockChara(p, scene->lstChara), 0);
  b.bDying = 0;
  b.nId = p.nId;
  EXPECT_EQ(scene->TouchesBlockChara(p, scene->lstChara), 0) << "not itself";
  b.nId = 7;
  DefBlockChara(b.charDef) = 0;
  EXPECT_EQ(scene->TouchesBlockChara(p, scene->lstChara), 0) << "only block characters";
}

}  // namespace
