/*
 * Tests how a character loses or regains life, what protects it after a hit, and what its defeat
 * sets off. TakeBodyHit and TakeShotHit take power less defence off nHP, may add an effect and a
 * push, and return 1 when life reaches 0. AddHitImmunity starts the two protections and
 * TickInvincible runs them down. Die adds the score, asks for one frame step and either starts the
 * dying or returns 1 while a stage result is pending. SaveData and the effect database are global,
 * so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <climits>

#include "records/save_data.h"
#include "stage/chara_def.h"
#include "stage/effect_states.h"
#include "stage/shot_object.h"
#include "stage/stage_settings.h"
#include "stage_fixture.h"
#include "support/effect_db_fixture.h"

namespace {

// A character that records its frame steps.
class StepProbe : public cChara {
 public:
  // Takes the place of the real step, so that Die runs without any flow and a test can see which
  // modes it asked for.
  int FrameStep(int mode) override {
    steps.push_back(mode);
    return 0;
  }
  std::vector<int> steps;
};

class CharaDamage : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    // Die writes the score into the global SaveData, so a copy is kept for TearDown to put back.
    savedSave = SaveData;
    LoadedStage.SetDefaults();
    // Times in the stage settings are in frames while the counters run in ticks: 30 frames become
    // 90 here.
    LoadedStage.SetHitLevel(13);  // 3 ticks per frame
    scene->vecPlayer.resize(1);
    Database.Reset();
    hitFx = EffectDb::AddEffect(16, 16, {{0, 1}});
    otherFx = EffectDb::AddEffect(16, 16, {{1, 1}});
    for (cChara* c : {static_cast<cChara*>(&target), static_cast<cChara*>(&attacker)}) {
      c->vecTarget.assign(kTargetSlots, nullptr);
      c->charDef.nMaxHp = 100;
      c->nHP = 100;
      c->charDef.nPower = 0;
      c->charDef.nImpact = 0;
      c->charDef.nDefence = 0;
      DefBodyHitFx(c->charDef) = 0;
      DefDamageMode(c->charDef) = 0;
      c->nControl = 1;
    }
    target.nId = 1;
    attacker.nId = 2;
  }
  void TearDown() override {
    // Checked after each test of the fixture, so an index out of range fails the test even when
    // its own checks pass.
    EXPECT_EQ(plat::ClosePostCount(), 0) << "a guarded access went out of range";
    EffectDb::Restore();
    SaveData = savedSave;
    StageFixture::TearDown();
  }
  StepProbe target;
  StepProbe attacker;
  cSaveData savedSave;
  int hitFx = 0;
  int otherFx = 0;
};

TEST_F(CharaDamage, ABodyHitLosesPowerLessDefenceWithinItsBounds) {
  // Damage is power less defence, at least 0 and at most 999999: 30 - 10 takes 50 to 30. A
  // negative power is a heal that ignores defence and damage mode and stops at nMaxHp. The last
  // row needs care with int: 50 less INT_MIN is 2147483698, past INT_MAX.
  struct {
    int power, defence, maxHp, hp, mode;
    int hpAfter, result;
  } cases[] = {
      {10, 15, 100, 50, 0, 50, 0},                 // the defence swallows the hit
      {30, 10, 100, 50, 0, 30, 0},                 //
      {2000000, 0, 999999, 999999, 0, 0, 1},       // at most 999999 a hit
      {2000000, 0, 999999, 999999, 1, 999999, 0},  // damage mode refuses the loss
      {-5, 0, 100, 50, 0, 55, 0},                  // a negative power heals
      {-5, 0, 100, 98, 0, 100, 0},                 // up to the maximum
      {-5, 0, 100, 50, 2, 55, 0},                  // also in a damage mode
      {-5, 1000, 100, 50, 0, 55, 0},               // the defence does not touch healing
      {INT_MIN, 0, 100, 50, 0, 100, 0},            // the most negative power heals, no overflow
      {50, INT_MIN, 100, 50, 0, 0, 1},             // a negative defence cannot overflow the damage
  };
  for (const auto& c : cases) {
    attacker.charDef.nPower = c.power;
    target.charDef.nDefence = c.defence;
    target.charDef.nMaxHp = c.maxHp;
    target.nHP = c.hp;
    DefDamageMode(target.charDef) = static_cast<std::int8_t>(c.mode);
    EXPECT_EQ(target.TakeBodyHit(attacker), c.result) << c.power << " vs " << c.defence;
    EXPECT_EQ(target.nHP, c.hpAfter) << c.power << " vs " << c.defence;
  }
}

TEST_F(CharaDamage, AShotHitUsesTheShotsPowerAndEffect) {
  cShot shot;
  shot.shot.nPower = 25;
  shot.shot.nEffect = 0;
  target.charDef.nDefence = 5;
  EXPECT_EQ(target.TakeShotHit(shot), 0);
  EXPECT_EQ(target.nHP, 80);
  EXPECT_TRUE(scene->lstEffect.empty()) << "no hit effect without an effect number";
  shot.shot.nEffect = static_cast<std::int16_t>(hitFx);
  shot.shot.nPower = 500;
  EXPECT_EQ(target.TakeShotHit(shot), 1);
  EXPECT_EQ(target.nHP, 0);
  EXPECT_EQ(scene->lstEffect.size(), 1u);
}

TEST_F(CharaDamage, TheBodyHitEffectIsTheAttackersAndShowsAlsoWithoutDamage) {
  DefBodyHitFx(target.charDef) = static_cast<std::int16_t>(otherFx);  // its own effect does not count
  target.TakeBodyHit(attacker);
  EXPECT_TRUE(scene->lstEffect.empty());
  DefBodyHitFx(attacker.charDef) = static_cast<std::int16_t>(hitFx);
  DefDamageMode(target.charDef) = 1;
  attacker.charDef.nPower = 10;
  target.TakeBodyHit(attacker);
  ASSERT_EQ(scene->lstEffect.size(), 1u);
  EXPECT_EQ(scene->lstEffect.front().nEffect, hitFx);
  EXPECT_EQ(target.nHP, 100);
}

TEST_F(CharaDamage, AHitWithImpactPushesAlsoWithoutDamage) {
  DefDamageMode(target.charDef) = 1;
  target.TakeBodyHit(attacker);
  EXPECT_EQ(target.bPushed, 0) << "no impact, no push";
  attacker.charDef.nImpact = 3;
  attacker.dSpeedX = 2;
  target.TakeBodyHit(attacker);
  EXPECT_EQ(target.bPushed, 1);
  EXPECT_GT(target.dPushX, 0) << "along the attacker's motion";
  cShot shot;
  shot.bShot = 1;
  shot.dSpeedX = -1;
  shot.shot.nImpact = 2;
  // The push left by the body hit is wiped, so what is seen afterwards comes from the shot.
  target.bPushed = 0;
  target.dPushX = 0;
  target.TakeShotHit(shot);
  EXPECT_EQ(target.bPushed, 1);
  EXPECT_LT(target.dPushX, 0);
}

TEST_F(CharaDamage, ProtectionFollowsTheStageTimesByControlInTicks) {
  // Defaults: no invincibility after a hit, 30 frames of immunity against the same attacker.
  target.AddHitImmunity(7);
  EXPECT_EQ(target.nInvincible, 0);
  ASSERT_EQ(target.lstImmunity.size(), 1u);
  EXPECT_EQ(target.lstImmunity.front().nAttackerId, 7);
  EXPECT_EQ(target.lstImmunity.front().nTicks, 90);
  EXPECT_TRUE(target.IsImmuneTo(7));
  EXPECT_FALSE(target.IsImmuneTo(8));
  EXPECT_FALSE(target.IsInvincible());

  // Each control has its own pair of times.
  LoadedStage.anInvincible[0] = 11;  // immunity, player
  LoadedStage.anInvincible[1] = 12;  // invincibility, player
  LoadedStage.anInvincible[2] = 21;  // immunity, computer
  LoadedStage.anInvincible[3] = 22;  // invincibility, computer
  // The pair of times starts at control * 2, immunity first: control 1 gets 21 * 3 = 63 ticks of
  // immunity and 22 * 3 = 66 of invincibility.
  for (int control : {0, 1}) {
    cChara c;
    c.nControl = control;
    c.AddHitImmunity(5);
    EXPECT_EQ(StageInvincibleFrames(LoadedStage, control) * 3, c.nInvincible);
    EXPECT_EQ(c.nInvincible, control == 0 ? 36 : 66);
    EXPECT_EQ(c.lstImmunity.back().nTicks, control == 0 ? 33 : 63);
    EXPECT_TRUE(c.IsImmuneTo(99)) << "invincibility protects against everyone";
    // A second start does not add up: the time stays at 36 or 66 instead of going to 72 or 132.
    c.StartInvincible();
    EXPECT_EQ(c.nInvincible, control == 0 ? 36 : 66);
  }
}

TEST_F(CharaDamage, ImmunitiesExpireEachOnItsOwn) {
  LoadedStage.anInvincible[2] = 2;  // 6 ticks
  LoadedStage.anInvincible[3] = 1;  // 3 ticks
  target.AddHitImmunity(7);
  // After 3 ticks the invincibility is gone and the first immunity has 3 left. The second hit
  // starts the invincibility at 3 again and adds an immunity of 6, so 3 ticks later the old entry
  // is gone and the new one has 3 to go.
  for (int i = 0; i < 3; ++i) target.TickInvincible();
  target.AddHitImmunity(7);  // the same attacker again: a second entry
  EXPECT_EQ(target.lstImmunity.size(), 2u);
  target.TickInvincible();
  target.TickInvincible();
  EXPECT_EQ(target.nInvincible, 1);
  target.TickInvincible();
  EXPECT_EQ(target.nInvincible, 0);
  EXPECT_EQ(target.lstImmunity.size(), 1u) << "the first entry ran out after 6 ticks";
  EXPECT_TRUE(target.IsImmuneTo(7));
  for (int i = 0; i < 3; ++i) target.TickInvincible();
  EXPECT_TRUE(target.lstImmunity.empty());
  EXPECT_FALSE(target.IsImmuneTo(7));
  target.TickInvincible();
  EXPECT_EQ(target.nInvincible, 0) << "never below 0";
}

TEST_F(CharaDamage, DefeatRunsTheDeathFlowsAddsTheScoreAndStartsDying) {
  struct {
    // The new score is held between 0 and 999999. 999999 + INT_MAX does not fit an int, so the
    // limit cannot rest on a plain int sum.
    int before, score, after;
  } cases[] = {{100, 50, 150}, {999990, 50, 999999}, {30, -50, 0}, {0, INT_MIN, 0}, {999999, INT_MAX, 999999}};
  for (const auto& c : cases) {
    StepProbe ch;
    ch.vecTarget.assign(kTargetSlots, nullptr);
    ch.charDef.nScore = c.score;
    SaveData.nScore = c.before;
    EXPECT_EQ(ch.Die(), 0);
    EXPECT_EQ(SaveData.nScore, c.after) << c.before << " + " << c.score;
    EXPECT_EQ(ch.bDying, 1);
    EXPECT_EQ(ch.steps, std::vector<int>{1}) << "one step of the death flows only";
  }
}

TEST_F(CharaDamage, ADefeatWithoutADeathEffectNeedsNoEffectTemplates) {
  // The templates are emptied so that a lookup would go out of range and be counted; they are
  // global, so they are put back at the end.
  const auto saved0 = CharaFxStates[0], saved1 = CharaFxStates[1];
  CharaFxStates[0].clear();
  CharaFxStates[1].clear();
  target.fx.nEffect = 4;  // an effect running before the defeat
  DefDefeatFx(target.charDef) = 0;
  EXPECT_EQ(target.Die(), 0);
  EXPECT_EQ(target.bDying, 1);
  EXPECT_EQ(target.fx.nEffect, 0) << "the death display ends at once";
  EXPECT_EQ(plat::ClosePostCount(), 0) << "no template was looked up";
  CharaFxStates[0] = saved0;
  CharaFxStates[1] = saved1;
}

TEST_F(CharaDamage, ADefeatWhileTheClearIsPendingEndsTheStageAndKeepsTheLinks) {
  StepProbe other;
  other.vecTarget.assign(kTargetSlots, nullptr);
  other.vecTarget[2] = &target;
  target.vecLinkedBy.push_back({&other, 2});
  target.charDef.nScore = 10;
  // With a result pending, Die still counts the score but returns 1 with the dying flag and the
  // links untouched; the second call, with nothing pending, releases them.
  scene->nPendingResult = 1;
  EXPECT_EQ(target.Die(), 1);
  EXPECT_EQ(target.bDying, 0);
  EXPECT_EQ(other.vecTarget[2], &target);
  EXPECT_EQ(SaveData.nScore, 10) << "the score still counts";
  scene->nPendingResult = 0;
  EXPECT_EQ(target.Die(), 0);
  EXPECT_EQ(other.vecTarget[2], nullptr);
}

TEST_F(CharaDamage, ReleasingLinksClearsEveryReferenceBothWays) {
  cChara targeter, summoned, aimed, summoner;
  for (cChara* c : {&targeter, &summoned, &aimed, &summoner}) c->vecTarget.assign(kTargetSlots, nullptr);
  cChara& b = target;
  // Someone targets b, b summoned someone, b targets someone, someone summoned b.
  targeter.vecTarget[1] = &b;
  b.vecLinkedBy.push_back({&targeter, 1});
  summoned.pSummoner = &b;
  // kSummonerSlot in place of a target slot marks a link through pSummoner, so ReleaseLinks has to
  // clear that pointer and not a vecTarget entry.
  b.vecLinkedBy.push_back({&summoned, kSummonerSlot});
  b.vecTarget[0] = &aimed;
  aimed.vecLinkedBy.push_back({&b, 0});
  aimed.vecLinkedBy.push_back({&targeter, 3});
  b.pSummoner = &summoner;
  summoner.vecLinkedBy.push_back({&b, kSummonerSlot});
  // A shot aims at b and another was fired by b; a third was retargeted since.
  cShot aiming, fired, retargeted;
  aiming.pTarget = &b;
  fired.pShooter = &b;
  retargeted.pTarget = &aimed;
  // The third link is out of date: that shot now aims at another character, so its pointer must be
  // compared with b before it is cleared.
  b.vecShotLinks = {{&aiming, 0}, {&fired, 4}, {&retargeted, 0}};

  b.ReleaseLinks();
  EXPECT_EQ(targeter.vecTarget[1], nullptr);
  EXPECT_EQ(summoned.pSummoner, nullptr);
  EXPECT_EQ(b.vecTarget[0], nullptr);
  ASSERT_EQ(aimed.vecLinkedBy.size(), 1u) << "only b's own entry goes";
  EXPECT_EQ(aimed.vecLinkedBy[0].pChara, &targeter);
  EXPECT_EQ(b.pSummoner, nullptr);
  EXPECT_TRUE(summoner.vecLinkedBy.empty());
  EXPECT_EQ(aiming.pTarget, nullptr);
  EXPECT_EQ(fired.pShooter, nullptr);
  EXPECT_EQ(retargeted.pTarget, &aimed);
  EXPECT_TRUE(b.vecLinkedBy.empty());
  EXPECT_TRUE(b.vecShotLinks.empty());
  // The entry left here was added by hand with no target behind it in targeter, so it is removed
  // before the characters are destroyed.
  aimed.vecLinkedBy.clear();
}

}  // namespace
