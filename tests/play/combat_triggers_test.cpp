/*
 * Runs single combat or platform passes over hand-placed characters and shots and checks which
 * trigger flows each pass started. The characters checked carry one flow per trigger in a shared
 * table, and a test reads them after the pass. Reading also stops and resets the flows, so the
 * next reading shows only what happened since. Where a second damaging hit is wanted, the test
 * first clears what the first one left to block it.
 */
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "records/command.h"

namespace {

// These numbers go straight into a flow's nTrigger, so they have to agree with the trigger numbers
// the game fires.
enum {
  kDamaged = 1,
  kImpacted = 2,
  kDied = 3,
  kTouchedChara = 4,
  kTouchedBlockChara = 5,
  kOnBlockChara = 6,
  kTouchedShot = 7,
  kRiddenByPlayer = 16,
  kRidden = 17,
  kDamageDealt = 18,
  kImpactDealt = 19,
  kAttackHit = 20,
};

// Characters carrying one waiting flow per trigger that the hits fire, to see which triggers ran.
class CombatTriggers : public CombatFixture {
 protected:
  // A flow's position in this table is what ties it back to its trigger, so expected lists must
  // keep this order: {kDamaged, kTouchedChara} can match, the reverse cannot.
  static constexpr int kTriggers[] = {kDamaged,      kImpacted,    kDied,           kTouchedChara, kTouchedBlockChara,
                                      kOnBlockChara, kTouchedShot, kRiddenByPlayer, kRidden,       kDamageDealt,
                                      kImpactDealt,  kAttackHit};
  static void GiveFlows(cChara& c) {
    c.charDef.Flows.clear();
    for (int t : kTriggers) {
      cEdFlow f;
      f.nTrigger = static_cast<std::int8_t>(t);
      cEdCmd wait;
      // The wait holds a started flow open, so that it is still running when Fired looks at it
      // after the pass.
      wait.nKind = 1;
      wait.nTime = 10;
      wait.Params.resize(static_cast<std::size_t>(CmdKindTable[1].nParams), 0);
      f.Cmds.push_back(wait);
      c.charDef.Flows.push_back(f);
    }
    // Fired pairs flow run i with kTriggers[i], so the runs must be built from the complete list,
    // one per flow and in the same order.
    c.BuildFlows(c.charDef.Flows, 0, -1);
  }
  // The triggers whose flows run now, in the order of kTriggers; the flows are reset.
  static std::vector<int> Fired(cChara& c) {
    std::vector<int> fired;
    for (std::size_t i = 0; i < c.vecFlowRun.size(); ++i) {
      if (c.vecFlowRun[i].bRunning) fired.push_back(kTriggers[i]);
      if (c.vecFlowRun[i].bRunning) c.vecFlowRun[i].Stop(c);
    }
    c.ResetFlowFlags();
    return fired;
  }
  cStageChara& Chara(int id, int force, double x, double y) {
    cStageChara& c = AddChara(id, force, x, y);
    GiveFlows(c);
    return c;
  }
  using V = std::vector<int>;
};

TEST_F(CombatTriggers, ABodyHitFiresContactOnBothSidesAndDamageOnTheHurtOne) {
  for (int early : {0, 1}) {
    // The force lists hold pointers to characters, so they are emptied before the characters
    // themselves go.
    scene->vecForceList.assign(kForces, {});
    scene->lstChara.clear();
    SystemData.bCompat763a = early;
    cStageChara& a = Chara(1, 1, 400, 400);
    cStageChara& b = Chara(2, 3, 410, 410);
    b.charDef.nPower = 5;
    b.charDef.nImpact = 2;
    scene->CombatHits(scene->lstChara);
    EXPECT_EQ(Fired(a), (V{kDamaged, kImpacted, kTouchedChara})) << early;
    EXPECT_EQ(Fired(b), (V{kTouchedChara})) << "no trigger of the attack without a summoner";
    // Immune now: not even the contact fires on a; b still touches a.
    scene->CombatHits(scene->lstChara);
    EXPECT_EQ(Fired(a), V{});
    EXPECT_EQ(Fired(b), (V{kTouchedChara}));
  }
}

TEST_F(CombatTriggers, ASummonedAttackerHitsOnItsSummonersAccountOnlyWhenCredited) {
  // Far from the other two, the summoner touches nothing itself; a trigger on it can only come
  // through b's hit.
  cStageChara& summoner = Chara(9, 3, 900, 900);
  cStageChara& a = Chara(1, 1, 400, 400);
  cStageChara& b = Chara(2, 3, 410, 410);
  b.charDef.nPower = 5;
  b.pSummoner = &summoner;
  summoner.vecLinkedBy.push_back({&b, kSummonerSlot});
  b.nCreditGroup = 0;
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(Fired(a), (V{kDamaged, kTouchedChara}));
  EXPECT_EQ(Fired(summoner), V{}) << "not credited";
  // The first hit left a immune to b; without this the second pass would not hurt it.
  a.lstImmunity.clear();
  b.bCreditSummoner = 1;
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(Fired(a), (V{kDamaged, kTouchedChara}));
  EXPECT_EQ(Fired(summoner), (V{kDamageDealt, kAttackHit}));
  EXPECT_EQ(Fired(b), (V{kTouchedChara}));
  b.pSummoner = nullptr;
}

TEST_F(CombatTriggers, AShotHitFiresOnTheHitCharacterAndOnItsShooter) {
  cStageChara& shooter = Chara(9, 1, 900, 900);
  cStageChara& c = Chara(1, 2, 400, 400);
  cShot& s = AddShot(1, 405, 405, 10, &shooter);
  s.shot.nImpact = 1;
  s.shot.by45 = 1;  // pierces: stays for the next test
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(Fired(c), (V{kDamaged, kImpacted, kTouchedShot}));
  EXPECT_EQ(Fired(shooter), V{}) << "the shot has no hit trigger";
  // The hit list would keep this shot from hitting c again, and invincibility from the first hit
  // could do the same, so both are cleared.
  s.HitList.clear();
  s.nHitTrig = 1;
  c.nInvincible = 0;
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(Fired(c), (V{kDamaged, kImpacted, kTouchedShot}));
  EXPECT_EQ(Fired(shooter), (V{kDamageDealt, kImpactDealt, kAttackHit}));
  // A shot without a shooter still fires on the hit character.
  s.HitList.clear();
  s.pShooter = nullptr;
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(Fired(c), (V{kDamaged, kImpacted, kTouchedShot}));
}

TEST_F(CombatTriggers, AHarmlessShotOnlyTouchesOnEveryStep) {
  SystemData.bCompat763b = 1;
  cStageChara& shooter = Chara(9, 1, 900, 900);
  cStageChara& c = Chara(1, 2, 400, 400);
  cShot& s = AddShot(1, 405, 405, 0, &shooter);
  s.nHitTrig = 1;
  // Nothing is cleared between the two passes: a contact without damage must not block the next
  // one.
  for (int step = 0; step < 2; ++step) {
    scene->CombatHits(scene->lstChara);
    EXPECT_EQ(Fired(c), (V{kTouchedShot}));
    EXPECT_EQ(Fired(shooter), (V{kAttackHit}));
  }
  EXPECT_TRUE(ShotAlive(&s));
}

TEST_F(CombatTriggers, UntouchableCharactersFireNoShotContact) {
  cStageChara& c = Chara(1, 2, 400, 400);
  DefDamageMode(c.charDef) = 2;
  AddShot(1, 405, 405, 10);
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(Fired(c), V{});
  // The shot of the first pass is still there, so no new one is added.
  DefDamageMode(c.charDef) = 1;  // hit, but no HP lost
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(Fired(c), (V{kDamaged, kTouchedShot}));
  EXPECT_EQ(c.nHP, 100);
}

TEST_F(CombatTriggers, DefeatFiresTheDeathFlows) {
  cStageChara& c = Chara(1, 2, 400, 400);
  // 5 HP against a shot of 10 makes the hit a defeat.
  c.nHP = 5;
  AddShot(1, 405, 405, 10);
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(c.bDying, 1);
  const V fired = Fired(c);
  // Only the death trigger is looked for; the others fired by the same hit are left open.
  EXPECT_NE(std::find(fired.begin(), fired.end(), kDied), fired.end());
}

TEST_F(CombatTriggers, LandingOnAPlatformFiresItsRideTriggersOnceAndTheRidersOnEveryStep) {
  ProbeChara walker;
  Prepare(walker, 50, 1, 1);
  walker.SetPhysicsMode(0);
  // The walker's bottom edge, 400 + 32 = 432, lies 4 pixels below the platform's top at 428, so it
  // counts as landing.
  Place(walker, 400, 400, 32, 32);
  GiveFlows(walker);
  cStageChara& plat = AddBlockChara(1, 380, 428, 80, 16);
  GiveFlows(plat);
  scene->HitBlockCharas(walker, scene->lstChara);
  EXPECT_EQ(Fired(plat), (V{kRidden}));
  EXPECT_EQ(Fired(walker), (V{kTouchedBlockChara, kOnBlockChara}));
  scene->HitBlockCharas(walker, scene->lstChara);
  EXPECT_EQ(Fired(plat), V{}) << "only the first landing";
  EXPECT_EQ(Fired(walker), (V{kTouchedBlockChara, kOnBlockChara}));
  // The protagonist landing also fires the protagonist's trigger.
  cPlayer& p = AddPlayer(400, 400);
  GiveFlows(p);
  scene->HitBlockCharas(p, scene->lstChara);
  // kRidden fires again because the protagonist is a new rider; the once-only rule holds for each
  // rider, not for the platform.
  EXPECT_EQ(Fired(plat), (V{kRiddenByPlayer, kRidden}));
  walker.vecFlowRun.clear();
}

}  // namespace
