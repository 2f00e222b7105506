/*
 * Runs the sword and shot commands for the fixture's shooter, then steps the resulting shots by
 * hand to check their size, place, facing and lifetime. SetUp fills the database with two sword
 * types and makes the command use type 1, whose frames some tests then change in place. A test
 * that draws again first empties scene->lstShot and zeroes elem.nCounter, so that the command
 * starts over. Expected positions are stage pixels, written as sums of the owner's edges, the
 * frame's size and its offset.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "stage/action_executors.h"
#include "stage/flow_run.h"
#include "shot_fixture.h"

namespace {

// Sword type 1: a frame in front for a tenth of a second (24 x 12, offset (4, -2) with x mirrored),
// then a frame above that lasts one tick (10 x 20).
class Sword : public ShotFixture {
 protected:
  void SetUp() override {
    ShotFixture::SetUp();
    cDbSwordType type;
    type.Parts.assign(2, cDbSwordPart());
    // Slots 0 and 1 hold the offset, slot 4 the place (0 front, 1 behind, 2 above, 3 below), slots
    // 7 and 8 the size, and slot 9 the time in tenths of a second.
    const std::int32_t front[10] = {4, -2, 1, 0, 0, 5, 6, 24, 12, 1};
    const std::int32_t above[10] = {0, 0, 0, 0, 2, 0, 0, 10, 20, 0};
    std::copy(front, front + 10, type.Parts[0].anValue);
    std::copy(above, above + 10, type.Parts[1].anValue);
    Database.m_SwordType.assign(2, cDbSwordType());
    Database.m_SwordType[1] = type;
    cmd.nKind = kCmdSword;
    def->nGuidance = 1;
  }
  cShot& Draw() {
    CmdSword(*shooter, elem);
    return Only();
  }
};

TEST_F(Sword, TheCommandDrawsOneSwordLinkedToItsOwner) {
  for (int i = 0; i < 60; ++i) CmdSword(*shooter, elem);
  cShot& s = Only();
  EXPECT_EQ(s.bShot, 0);
  EXPECT_EQ(s.nHitW, 24) << "the first frame's size";
  EXPECT_EQ(s.nHitH, 12);
  EXPECT_EQ(s.rcHitArea.nW, 24) << "it hits with its whole size";
  EXPECT_EQ(s.rcHitArea.nOffX, 0);
  EXPECT_EQ(s.anime.nSeq, 0);
  EXPECT_EQ(s.pTarget, nullptr);
  EXPECT_EQ(s.pShooter, shooter);
  EXPECT_EQ(std::count(shooter->vecShotLinks.begin(), shooter->vecShotLinks.end(), cShotLink{&s, 4}), 1);
  EXPECT_EQ(scene->nNextShotId, 1);
}

TEST_F(Sword, FramesArePlacedAroundTheOwnerAndEndAfterTheLast) {
  cShot& s = Draw();
  EXPECT_EQ(s.Step(), 0);
  // In front of an owner facing right: x = 320 + 231 + 1, less the mirrored offset 4.
  EXPECT_EQ(s.dX, 552 - 4);
  // The owner's top 200 plus half its height 16, moved by the view's 320, less half the frame's
  // height 6 and the offset 2: 528.
  EXPECT_EQ(s.dY, 200 + 16 + 320 - 6 - 2);
  EXPECT_EQ(s.nDispW, 24);
  EXPECT_EQ(s.nFacing, 1);
  for (int tick = 2; tick <= 18; ++tick) ASSERT_EQ(s.Step(), 0) << tick;
  EXPECT_EQ(s.nSwordPart, 0);
  EXPECT_EQ(s.Step(), 0) << "a tenth of a second: the frame changes on tick 19";
  EXPECT_EQ(s.nSwordPart, 1);
  EXPECT_EQ(s.Step(), 1) << "a frame of time 0 lasts one tick; the sword ends after its last frame";
  // That last tick placed it above the owner.
  EXPECT_EQ(s.nDispW, 10);
  EXPECT_EQ(s.nHitH, 20);
  // Centred over the owner, with half the frame's width 5 taken off; below, the full height 20
  // comes off the owner's top edge.
  EXPECT_EQ(s.dX, 200 + 16 + 320 - 5);
  EXPECT_EQ(s.dY, 200 + 320 - 20);
}

TEST_F(Sword, FacingLeftAndBehindAndScaled) {
  shooter->nFacing = 0;
  cShot& s = Draw();
  s.Step();
  EXPECT_EQ(s.dX, 320 + 200 - 24 + 4) << "offsets are not mirrored for an owner facing left";
  EXPECT_EQ(s.nFacing, 0);

  // This destroys the sword behind s, so s must not be used from here on.
  scene->lstShot.clear();
  Database.m_SwordType[1].Parts[0].anValue[4] = 1;  // behind
  elem.nCounter = 0;
  cShot& b = Draw();
  b.Step();
  EXPECT_EQ(b.dX, 320 + 231 + 1 + 4);
  EXPECT_EQ(b.nFacing, 1) << "turned away from the owner's facing";

  scene->lstShot.clear();
  shooter->nFacing = 1;
  Database.m_SwordType[1].Parts[0].anValue[4] = 3;  // below
  def->nSize = 2;
  elem.nCounter = 0;
  cShot& g = Draw();
  g.Step();
  EXPECT_EQ(g.nDispW, 48);
  EXPECT_EQ(g.nBaseDispW, 24);
  EXPECT_EQ(g.rcHitArea.nH, 24);
  // Doubling applies to the offset too: half of 48 is 24, and the mirrored 4 becomes 8, giving
  // 504.
  EXPECT_EQ(g.dX, 200 + 16 + 320 - 24 - 8);
  EXPECT_EQ(g.dY, 320 + 231 + 1 - 4);
}

TEST_F(Sword, ASwordWithoutItsOwnerEnds) {
  cShot& s = Draw();
  // The owner object stays in place; a changed id alone is enough to end the sword.
  shooter->nId = 77;
  EXPECT_EQ(s.Step(), 1);
}

TEST_F(Sword, ASwordTypeWithoutFramesDrawsNothing) {
  Database.m_SwordType[1].Parts.clear();
  CmdSword(*shooter, elem);
  EXPECT_TRUE(scene->lstShot.empty());
  // A sword whose type lost its frames ends instead of reading past them.
  Database.m_SwordType[0].Parts.clear();
  cShot s;
  // The owner's id has to match, or the step could end for want of an owner and not of frames.
  s.nShooterId = shooter->nId;
  s.bShot = 0;
  EXPECT_EQ(s.Step(), 1);
}

TEST_F(Sword, TheShotCommandFiresEveryTenthOfASecond) {
  LoadedStage.SetHitLevel(1);
  cmd.nKind = kCmdShot;
  def->nGuidance = 0;
  // One shot per six calls: 60 calls give ids 0 to 9 and bring the counter back to 0.
  for (int i = 0; i < 60; ++i) CmdShot(*shooter, elem);
  EXPECT_EQ(scene->lstShot.size(), 10u);
  EXPECT_EQ(scene->nNextShotId, 10);
  EXPECT_EQ(elem.nCounter, 0);
  int id = 0;
  for (cShot& s : scene->lstShot) EXPECT_EQ(s.nId, id++);
}

}  // namespace
