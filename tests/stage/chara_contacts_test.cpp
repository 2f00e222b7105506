/*
 * Tests what happens to a character's motion when it meets something: floors and ceilings, rides,
 * pushes and gravity. The tests set position, speed and push fields directly and then call single
 * steps of the motion code, so no stage has to be walked through. Landing and ceiling contacts are
 * also checked by the flows they start. Downwards is positive for speeds and pushes, and nControl
 * 0 is a player.
 */
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "stage/block_cell.h"
#include "stage/chara_def.h"
#include "stage/motion_helpers.h"
#include "stage/shot_object.h"
#include "stage/tick_values.h"

using namespace flowfix;

namespace {

class Contacts : public FlowFixture {
 protected:
  // A character with one flow per block trigger 9, 13, 14, 15: each adds 1 to its variable 1..4.
  std::unique_ptr<cChara> BlockWatcher() {
    return MakeChara(
        {Flow(9, {AddVar(1, 1)}), Flow(13, {AddVar(2, 1)}), Flow(14, {AddVar(3, 1)}), Flow(15, {AddVar(4, 1)})});
  }
  // The index is the place of the flow in the list given to MakeChara, so 0 to 3 stand for
  // triggers 9, 13, 14 and 15 of a BlockWatcher.
  static bool Running(const cChara& c, int i) { return c.vecFlowRun[static_cast<std::size_t>(i)].bRunning != 0; }
};

TEST_F(Contacts, LandingPutsTheFeetAboveTheCellAndFiresTheFloorTriggers) {
  auto c = BlockWatcher();
  c->dY = 80.25;
  c->dBottom = 100.7;
  c->dSpeedY = 3;
  c->dAccelY = 0.5;
  // Everything that landing has to clear starts nonzero, so the zeros checked below are the work
  // of LandOnBlock.
  c->bAirborne = c->bJumping = c->bRiseEnded = c->bPushed = c->bCeilingStop = 1;
  c->nAirTicks = 7;
  c->LandOnBlock();
  // Moving up by 5 takes feet at 100.7 to 95.7, on the last row above the cell that starts at 96;
  // the fraction is kept.
  EXPECT_DOUBLE_EQ(c->dY, 80.25 - 5) << "100 mod 32 = 4, plus 1";
  EXPECT_EQ(c->dSpeedY, 0);
  EXPECT_EQ(c->dAccelY, 0);
  EXPECT_EQ(c->bTouchDown, 1);
  EXPECT_EQ(c->bAirborne + c->bJumping + c->bRiseEnded + c->bPushed + c->nAirTicks, 0);
  EXPECT_EQ(c->bCeilingStop, 0) << "a computer's ceiling stop ends on landing";
  EXPECT_TRUE(Running(*c, 0));
  EXPECT_TRUE(Running(*c, 1));
  EXPECT_FALSE(Running(*c, 2));
  EXPECT_TRUE(Running(*c, 3));

  c->nControl = 0;
  c->bCeilingStop = 1;
  c->dBottom = 95;
  c->LandOnBlock();
  EXPECT_EQ(c->bCeilingStop, 1) << "a player's stays";
}

TEST_F(Contacts, ACeilingPushesTheTopToTheNextCellBoundary) {
  auto c = BlockWatcher();
  struct Row {
    double y, want;
  };
  // The move is 32 less the whole part of y mod 32: 70.5 goes down 26 to 96.5 with its fraction
  // kept, and 64.0, already on a boundary, goes down a whole cell.
  for (const Row r : {Row{64.0, 96.0}, Row{70.5, 96.5}, Row{95.9, 96.9}}) {
    c->dY = r.y;
    c->HitCeiling();
    EXPECT_DOUBLE_EQ(c->dY, r.want) << r.y;
  }
  EXPECT_EQ(c->bRiseEnded + c->bJumping + c->bTouchUp + c->bCeilingStop, 4);
  EXPECT_TRUE(Running(*c, 0));
  EXPECT_TRUE(Running(*c, 1));
  EXPECT_TRUE(Running(*c, 2));
  EXPECT_FALSE(Running(*c, 3));
}

TEST_F(Contacts, ACeilingEndsTheVerticalPushUnlessTheProjectKeepsIt) {
  auto c = MakeChara({});
  c->dPushY = -2;
  c->dY = 64;
  c->HitCeiling();
  EXPECT_EQ(c->dPushY, 0);
  SystemData.bKeepPushAtCeiling = 1;
  c->dPushY = -2;
  c->HitCeiling();
  EXPECT_EQ(c->dPushY, -2);
}

TEST_F(Contacts, GravityPullsOnlyAFreeBody) {
  struct Row {
    int floatFlag, riding, disabled;
    double pushY;
    bool pulled;
  };
  // An upward push of -0.5 holds gravity off, while a downward one lets it act.
  const Row rows[] = {{0, 0, 0, 0, true},  {1, 0, 0, 0, false},    {0, 1, 0, 0, false},
                      {0, 0, 1, 0, false}, {0, 0, 0, -0.5, false}, {0, 0, 0, 0.5, true}};
  for (const Row& r : rows) {
    auto c = MakeChara({});
    c->bFloat = r.floatFlag;
    c->bRiding = r.riding;
    c->bMoveDisabled = r.disabled;
    c->dPushY = r.pushY;
    c->dSpeedY = 1;
    c->ApplyGravity();
    EXPECT_DOUBLE_EQ(c->dSpeedY, r.pulled ? 1 + GravityPerTick() : 1.0)
        << r.floatFlag << r.riding << r.disabled << r.pushY;
  }
}

TEST_F(Contacts, StandingIsAFloorThatStopsTheForceOrRiding) {
  auto c = MakeChara({});
  EXPECT_EQ(c->IsStanding(), 0);
  cBlockCell floor;
  floor.nHitKind = 1;
  floor.nHitExcept = 3;
  c->pFloorBlock = &floor;
  c->nForce = 2;
  EXPECT_EQ(c->IsStanding(), 1);
  c->nForce = 3;
  EXPECT_EQ(c->IsStanding(), 0) << "the block lets that force through";
  c->bRiding = 1;
  EXPECT_EQ(c->IsStanding(), 1);
}

TEST_F(Contacts, LeavingARideAndTheBoxOfThePreviousTick) {
  auto c = MakeChara({});
  c->bRiding = 1;
  c->dSpeedY = 2;
  c->LeaveRide(0);
  EXPECT_EQ(c->bRiding, 0);
  EXPECT_EQ(c->dSpeedY, 0);
  EXPECT_EQ(c->bRideLeft, 0);
  c->dSpeedY = 2;
  // Speed is cleared on leaving a ride unless a vertical push is under way; the argument shows up
  // in bRideLeft.
  c->dPushY = 1;
  c->LeaveRide(1);
  EXPECT_EQ(c->dSpeedY, 2) << "a push keeps its speed";
  EXPECT_EQ(c->bRideLeft, 1);

  c->dX = 1;
  c->dY = 2;
  c->dRight = 3;
  c->dBottom = 4;
  c->SavePrevPos();
  // The fields are overwritten first, and the sum below weights them by 1, 10, 100 and 1000, so
  // 4321 shows that the four edges returned to their own fields.
  c->dX = c->dY = c->dRight = c->dBottom = 9;
  c->RestorePrevPos();
  EXPECT_EQ(c->dX + c->dY * 10 + c->dRight * 100 + c->dBottom * 1000, 4321);
  c->bTouchLeft = c->bTouchRight = c->bTouchUp = c->bTouchDown = 1;
  c->ClearLRUD();
  EXPECT_EQ(c->bTouchLeft + c->bTouchRight + c->bTouchUp + c->bTouchDown, 0);
}

TEST_F(Contacts, AVerticalPushByKindOfBody) {
  auto c = MakeChara({});
  // A flyer adds the push every tick.
  c->bFloat = 1;
  c->dPushY = 0.5;
  c->dSpeedY = 1;
  c->ApplyPushY();
  c->ApplyPushY();
  EXPECT_DOUBLE_EQ(c->dSpeedY, 2);
  // A standing walker is not pushed down.
  c->bFloat = 0;
  c->bRiding = 1;
  c->ApplyPushY();
  EXPECT_EQ(c->dPushY, 0);
  EXPECT_EQ(c->dPrevPushY, 0);
  // An airborne walker moves at the push plus its own change of speed.
  c->bRiding = 0;
  c->dPushY = 1.5;
  // The walker's own part is its speed less the previous push, 2.25 - 2 = 0.25. It is carried over
  // to the new push, giving 1.75, and dPrevPushY takes 1.5 for the next call.
  c->dPrevPushY = 2;
  c->dSpeedY = 2.25;
  c->ApplyPushY();
  EXPECT_DOUBLE_EQ(c->dSpeedY, 1.5 + 0.25);
  EXPECT_EQ(c->dPrevPushY, 1.5);
  c->bRiding = 1;
  c->dPushY = -1;
  c->ApplyPushY();
  EXPECT_DOUBLE_EQ(c->dSpeedY, -1 + (1.75 - 1.5)) << "an upward push lifts a standing walker";
}

TEST_F(Contacts, PushesDecayByOneOverMPerTick) {
  LoadedStage.SetHitLevel(14);  // m = 4
  auto c = MakeChara({});
  c->dPushX = 1;
  // One step is 1/4. That is more than 0.1, so the push stops at 0 instead of turning round to
  // 0.15.
  c->dPushY = -0.1;
  c->DecayPushX();
  c->DecayPushY();
  EXPECT_DOUBLE_EQ(c->dPushX, 0.75);
  EXPECT_EQ(c->dPushY, 0);
  c->dPushX = 0;
  c->DecayPushX();
  EXPECT_EQ(c->dPushX, 0);
}

TEST_F(Contacts, AnImpactWithinTheResistanceStillCountsAsAPush) {
  auto c = MakeChara({});
  c->charDef.nImpactResist = 5;
  c->dPushX = 2;
  c->dPushY = -1;
  c->dAccelX = -0.5;  // against the push
  c->dAccelY = -0.5;  // with it
  c->dSpeedY = 3;     // against it
  // 3 is below the resistance of 5, yet the hit still clears motion opposed to the push speeds
  // already there: acceleration -0.5 against 2, and speed 3 against -1.
  c->ApplyImpact(3, 1, 0);
  EXPECT_EQ(c->dPushX, 2) << "no push: the push speeds stay";
  EXPECT_EQ(c->bPushed, 1);
  EXPECT_EQ(c->dAccelX, 0);
  EXPECT_EQ(c->dAccelY, -0.5);
  EXPECT_EQ(c->dSpeedY, 0);

  auto d = MakeChara({});
  d->dAccelX = -0.5;
  d->dPushX = 2;
  d->ApplyImpact(0, 1, 0);
  EXPECT_EQ(d->bPushed, 0) << "no impact: nothing at all";
  EXPECT_EQ(d->dAccelX, -0.5);
}

TEST_F(Contacts, AnImpactBeyondTheResistancePushesAtMostTwentyHalfCells) {
  struct Row {
    int impact, resist, halfCells;
  };
  for (const Row r : {Row{-30, 0, -20}, Row{30, 5, 20}, Row{8, 5, 3}, Row{-8, 5, -3}, Row{-3, 5, 0}, Row{-4, 5, 0},
                      Row{-6, 5, -1}, Row{6, 5, 1}, Row{4, 5, 0}}) {
    auto c = MakeChara({});
    c->charDef.nImpactResist = static_cast<std::int8_t>(r.resist);
    // Both sides start at 7, so a speed that PushSpeedForDistance leaves alone has to be left
    // alone by ApplyImpact too. The expected strength is the impact brought towards 0 by the
    // resistance, then held to 20: 30 - 5 = 25 becomes 20, -8 becomes -3 and -3 becomes 0.
    double wantX = 7, wantY = 7;
    PushSpeedForDistance(wantX, wantY, static_cast<std::int8_t>(r.halfCells), 1, 0);
    c->dPushX = c->dPushY = 7;
    c->ApplyImpact(static_cast<std::int8_t>(r.impact), 1, 0);
    EXPECT_DOUBLE_EQ(c->dPushX, wantX) << r.impact << " against " << r.resist;
    EXPECT_DOUBLE_EQ(c->dPushY, wantY) << r.impact << " against " << r.resist;
  }
}

TEST_F(Contacts, BodiesAndShotsPushAlongTheirMotion) {
  auto c = MakeChara({});
  auto attacker = MakeChara({});
  attacker->charDef.nImpact = 4;
  attacker->dSpeedX = 2;
  attacker->dSpeedY = 3;  // a walker falling slower than 8 ticks of gravity
  c->StartBodyPush(*attacker);
  EXPECT_GT(c->dPushX, 0);
  EXPECT_EQ(c->dPushY, 0) << "only falling fast pushes down";
  attacker->dSpeedY = 8 * GravityPerTick();
  c->dPushX = c->dPushY = 0;
  c->StartBodyPush(*attacker);
  EXPECT_GT(c->dPushY, 0);
  DefFlying(attacker->charDef) = 1;
  attacker->dSpeedY = -1;
  c->StartBodyPush(*attacker);
  EXPECT_LT(c->dPushY, 0) << "a flyer pushes along its whole motion";

  cShot sword;
  sword.shot.nImpact = 4;
  sword.bShot = 0;
  // Facing and speed point opposite ways, so the sign of the push tells which one was used.
  sword.nFacing = 0;
  sword.dSpeedX = 5;
  c->dPushX = c->dPushY = 0;
  c->StartShotPush(sword);
  EXPECT_LT(c->dPushX, 0) << "a sword pushes the way it faces";
  EXPECT_EQ(c->dPushY, 0);
  sword.bShot = 1;
  c->StartShotPush(sword);
  EXPECT_GT(c->dPushX, 0) << "a shot the way it flies";
}

}  // namespace
