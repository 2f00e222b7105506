/*
 * Runs the combat pass, CombatHits, over small hand-placed scenes and checks who loses HP, who is
 * remembered and which shots survive. One pass covers bodies against bodies, shots against
 * characters and shots against shots, and in each case only different forces affect each other.
 * Bodies are held off by a per-attacker immunity list, piercing shots and swords by their own
 * HitList, and shot victims by an invincibility counter. The pass returns 0 when it runs through,
 * 2 when the protagonist falls and 1 when a defeat ends the stage; bCombatPass is back at 0 after
 * an early end as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat_fixture.h"

namespace {

using CombatHits = CombatFixture;

TEST_F(CombatHits, TheSameForceNeverHurtsItself) {
  cStageChara& a = AddChara(1, 2, 400, 400);
  cStageChara& b = AddChara(2, 2, 410, 400);
  a.charDef.nPower = b.charDef.nPower = 10;
  // Overlaps both characters, so only the shared force 2 keeps it from hitting them and being used
  // up.
  cShot& s = AddShot(2, 405, 405, 10);
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 0);
  EXPECT_EQ(a.nHP, 100);
  EXPECT_EQ(b.nHP, 100);
  EXPECT_TRUE(a.lstImmunity.empty());
  EXPECT_TRUE(ShotAlive(&s));
}

TEST_F(CombatHits, BodiesOfTwoForcesHurtEachOtherOnceThenAreImmune) {
  cStageChara& a = AddChara(1, 1, 400, 400);
  cStageChara& b = AddChara(2, 3, 431, 431);  // corners touching count
  a.charDef.nPower = 10;
  b.charDef.nPower = 25;
  b.charDef.nDefence = 4;
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 0);
  // Damage is the attacker's power less the victim's defence: a loses 25 - 0, b loses 10 - 4 = 6.
  EXPECT_EQ(a.nHP, 75);
  EXPECT_EQ(b.nHP, 94);
  ASSERT_EQ(a.lstImmunity.size(), 1u);
  EXPECT_EQ(a.lstImmunity.front().nAttackerId, 2);
  // At the fixture's 3 ticks per frame, 90 ticks are 30 frames.
  EXPECT_EQ(a.lstImmunity.front().nTicks, 90);
  ASSERT_EQ(b.lstImmunity.size(), 1u);
  EXPECT_EQ(b.lstImmunity.front().nAttackerId, 1);
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 0);
  EXPECT_EQ(a.nHP, 75) << "immune to the same attacker";
  EXPECT_EQ(b.nHP, 94);
  // A third character of another force is not covered by that immunity.
  cStageChara& c = AddChara(3, 5, 420, 420);
  // Overlaps both a and b. Power 1 takes a from 75 to 74, while against b's defence of 4 the
  // damage stops at 0 and does not turn into healing.
  c.charDef.nPower = 1;
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 0);
  EXPECT_EQ(a.nHP, 74);
  EXPECT_EQ(b.nHP, 94) << "the defence takes all of c's power";
}

TEST_F(CombatHits, AContactWithoutPowerOrImpactStartsNoImmunity) {
  cStageChara& a = AddChara(1, 1, 400, 400);
  cStageChara& b = AddChara(2, 3, 410, 410);
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 0);
  EXPECT_TRUE(a.lstImmunity.empty());
  EXPECT_TRUE(b.lstImmunity.empty());
  // Impact alone damages (0 HP) and so protects.
  b.charDef.nImpact = 3;
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 0);
  EXPECT_EQ(a.lstImmunity.size(), 1u);
  // Immunity is one-sided: a was struck by b's impact, but a itself has neither power nor impact,
  // so b gets no entry.
  EXPECT_TRUE(b.lstImmunity.empty());
  EXPECT_EQ(a.nHP, 100);
}

TEST_F(CombatHits, BodiesThatTakeNoPart) {
  struct {
    const char* what;
    void (*set)(cStageChara&);
  } cases[] = {
      {"block character", [](cStageChara& c) { DefBlockChara(c.charDef) = 1; }},
      {"inactive", [](cStageChara& c) { c.bActive = 0; }},
      {"dying", [](cStageChara& c) { c.bDying = 1; }},
      {"off screen", [](cStageChara& c) { c.bOnScreen = 0; }},
  };
  for (const auto& k : cases) {
    for (int side = 0; side < 2; ++side) {
      // The force lists point into lstChara, so they are emptied along with it before each case
      // places new characters.
      scene->vecForceList.assign(kForces, {});
      scene->lstChara.clear();
      cStageChara& a = AddChara(1, 1, 400, 400);
      cStageChara& b = AddChara(2, 3, 410, 410);
      a.charDef.nPower = b.charDef.nPower = 10;
      // The state is put on each side in turn, because a body that takes no part must neither hurt
      // nor be hurt. The HP sum of 200 checks both at once.
      k.set(side ? b : a);
      EXPECT_EQ(scene->CombatHits(scene->lstChara), 0);
      EXPECT_EQ(a.nHP + b.nHP, 200) << k.what << " on side " << side;
    }
  }
  // Off screen counts only with the stage's on-screen-hits setting.
  scene->vecForceList.assign(kForces, {});
  scene->lstChara.clear();
  // With this setting at 0, two off-screen bodies do meet, and a loses b's power of 10.
  LoadedStage.nPlaySetting94 = 0;
  cStageChara& a = AddChara(1, 1, 400, 400);
  cStageChara& b = AddChara(2, 3, 410, 410);
  b.charDef.nPower = 10;
  a.bOnScreen = b.bOnScreen = 0;
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(a.nHP, 90);
}

TEST_F(CombatHits, ABodyDefeatEndsWithTheProtagonistOrLeavesTheCharacterDying) {
  cPlayer& p = AddPlayer(400, 400);
  cStageChara& e = AddChara(5, 2, 410, 410);
  // 150 is more than the protagonist's 100 HP, and its 200 would likewise defeat the other side.
  // Both blows are deadly, so the result shows whose defeat is settled first.
  e.charDef.nPower = 150;
  e.charDef.nScore = 40;
  p.charDef.nPower = 200;
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 2) << "the protagonist fell first";
  EXPECT_EQ(scene->bCombatPass, 0);
  EXPECT_EQ(e.bDying, 0) << "the pass ended before the other side's defeat";
  // The protagonist survives: the computer character dies and scores.
  p.nHP = 1000;
  p.charDef.nMaxHp = 1000;
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 0);
  EXPECT_EQ(e.bDying, 1);
  EXPECT_EQ(SaveData.nScore, 40);
  EXPECT_EQ(scene->lstChara.size(), 1u) << "the pass removes no character";
  EXPECT_TRUE(p.lstImmunity.size() == 1) << "not defeated: immune to the attacker";
}

TEST_F(CombatHits, ANonPiercingShotHitsEveryCharacterItOverlapsThenGoes) {
  cStageChara& a = AddChara(1, 2, 400, 400);
  cStageChara& b = AddChara(2, 2, 420, 400);
  cStageChara& far = AddChara(3, 2, 600, 400);
  // Covers x 420 to 435, which overlaps a (400 to 431) and b (420 to 451). The shot is removed
  // only after its tests against the characters, otherwise b would keep its 100 HP.
  cShot& s = AddShot(1, 420, 405, 10);
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 0);
  EXPECT_EQ(a.nHP, 90);
  EXPECT_EQ(b.nHP, 90);
  EXPECT_EQ(far.nHP, 100);
  EXPECT_FALSE(ShotAlive(&s));
  EXPECT_FALSE(InForceList(&s));
}

TEST_F(CombatHits, PiercingShotsAndSwordsHitEachCharacterOnce) {
  struct {
    int isShot, piercesCharas, piercesBlocks, block;
    bool stays;
  } cases[] = {
      {1, 1, 0, 0, true},   // pierces characters
      {1, 1, 0, 1, false},  // but not block characters
      {1, 0, 1, 1, true},   // pierces block characters
      {1, 0, 1, 0, false},  // but not characters
      {0, 0, 0, 0, true},   // a sword stays for its swing
      {0, 0, 0, 1, true},
  };
  for (const auto& c : cases) {
    scene->vecForceList.assign(kForces, {});
    scene->vecShotForceList.assign(kForces, {});
    scene->lstShot.clear();
    scene->lstChara.clear();
    cStageChara& ch = AddChara(1, 2, 400, 400);
    DefBlockChara(ch.charDef) = static_cast<std::int8_t>(c.block);
    cShot& s = AddShot(1, 405, 405, 10, nullptr, c.isShot);
    // by45 lets a shot pierce ordinary characters and by46 block characters; neither stands in for
    // the other. A sword (bShot 0) needs neither flag to stay.
    s.shot.by45 = static_cast<std::int8_t>(c.piercesCharas);
    s.shot.by46 = static_cast<std::int8_t>(c.piercesBlocks);
    scene->CombatHits(scene->lstChara);
    EXPECT_EQ(ShotAlive(&s), c.stays) << c.isShot << c.piercesCharas << c.piercesBlocks << c.block;
    // A used-up shot has been erased from lstShot, so s must not be read any more.
    if (!c.stays) continue;
    EXPECT_EQ(s.HitList.size(), 1u);
    scene->CombatHits(scene->lstChara);
    EXPECT_EQ(ch.nHP, 90) << "remembered: no second hit";
  }
}

TEST_F(CombatHits, ProtectedCharactersAndShots) {
  // Invincible (after a hit): the harmful shot does nothing and is not used up.
  cStageChara& c = AddChara(1, 2, 400, 400);
  // The same shot serves all three steps. The last one proves something only because the first two
  // leave the shot alive and its HitList without the character.
  c.nInvincible = 5;
  cShot& s = AddShot(1, 405, 405, 10);
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(c.nHP, 100);
  EXPECT_TRUE(ShotAlive(&s));
  EXPECT_TRUE(s.HitList.empty());
  // Untouchable: every shot passes through.
  c.nInvincible = 0;
  DefDamageMode(c.charDef) = 2;
  scene->CombatHits(scene->lstChara);
  EXPECT_TRUE(ShotAlive(&s));
  // Hit but no HP lost: the shot is used up all the same.
  DefDamageMode(c.charDef) = 1;
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(c.nHP, 100);
  EXPECT_FALSE(ShotAlive(&s));
}

TEST_F(CombatHits, AShotHitStartsTheStagesInvincibility) {
  LoadedStage.anInvincible[3] = 2;  // computer characters: 2 frames
  cStageChara& c = AddChara(1, 2, 400, 400);
  AddShot(1, 405, 405, 10);
  cShot& second = AddShot(1, 405, 405, 10);
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(c.nHP, 90) << "the second shot met an invincible character";
  // 2 frames at 3 ticks per frame give 6 ticks. The counter starts within the pass, so the second
  // shot already meets it and is not used up.
  EXPECT_EQ(c.nInvincible, 6);
  EXPECT_TRUE(ShotAlive(&second));
  EXPECT_TRUE(c.lstImmunity.empty()) << "shots start no per-attacker immunity";
}

TEST_F(CombatHits, HarmlessShotsByTheCompatibilitySwitch) {
  for (int compat : {0, 1}) {
    scene->vecForceList.assign(kForces, {});
    scene->vecShotForceList.assign(kForces, {});
    scene->lstShot.clear();
    scene->lstChara.clear();
    SystemData.bCompat763b = compat;
    cStageChara& c = AddChara(1, 2, 400, 400);
    c.nInvincible = 5;  // no matter for a harmless shot
    cShot& s = AddShot(1, 405, 405, 0);
    scene->CombatHits(scene->lstChara);
    // With the switch off, a shot of power 0 is used up on contact, even by an invincible
    // character. With it on, the shot takes no notice of the character and does not remember it
    // either.
    EXPECT_EQ(ShotAlive(&s), compat == 1) << compat;
    if (compat) {
      EXPECT_TRUE(s.HitList.empty());
    }
  }
}

TEST_F(CombatHits, ShotsMeetCharactersOnlyOnTheTicksOfTheHitCheckRate) {
  LoadedStage.nPlaySetting23 = 1;
  // nStep counts from 1, so step 1 uses the first entry and tests shots, while steps 2 and 3 skip
  // them.
  scene->vecStepPattern = {1, 0, 0};
  cStageChara& a = AddChara(1, 1, 400, 400);
  cStageChara& b = AddChara(2, 3, 410, 410);
  b.charDef.nPower = 5;
  cShot& s = AddShot(3, 405, 405, 10);
  scene->nStep = 2;
  scene->CombatHits(scene->lstChara);
  EXPECT_EQ(a.nHP, 95) << "bodies meet on every tick";
  EXPECT_TRUE(ShotAlive(&s));
  scene->nStep = 1;
  scene->CombatHits(scene->lstChara);
  // Only the shot's 10 comes off the 95: a is still immune to b's body from the pass before. The
  // shot shares force 3 with b and so cannot hit it.
  EXPECT_EQ(a.nHP, 85);
  EXPECT_FALSE(ShotAlive(&s));
}

TEST_F(CombatHits, ErasedShotsGoEvenOnTicksWithoutShotTests) {
  LoadedStage.nPlaySetting23 = 1;
  scene->vecStepPattern = {1, 0, 0};
  scene->nStep = 3;
  cShot& s = AddShot(1, 100 * 32, 100, 10);
  cShot& keep = AddShot(1, 100 * 32, 200, 10);
  // A set nHitFlag marks the shot for removal. Step 3 has a 0 in the pattern, so the removal has
  // to work apart from the hit tests, and the unmarked shot stays.
  s.nHitFlag = 1;
  scene->CombatHits(scene->lstChara);
  EXPECT_FALSE(ShotAlive(&s));
  EXPECT_FALSE(InForceList(&s));
  EXPECT_TRUE(ShotAlive(&keep));
}

TEST_F(CombatHits, AShotThatDefeatsTheProtagonistEndsThePass) {
  cPlayer& p = AddPlayer(400, 400);
  // A shot of power 10 brings this to exactly 0, which already counts as defeat. The pass only
  // reports it with 2 and leaves bDying to its caller.
  p.nHP = 10;
  AddShot(4, 405, 405, 10);
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 2);
  EXPECT_EQ(scene->bCombatPass, 0);
  EXPECT_EQ(p.bDying, 0) << "the play frame defeats the protagonist";
}

TEST_F(CombatHits, ShotsAgainstShots) {
  struct {
    int d1, s1, d2, s2;
    bool alive1, alive2;
  } cases[] = {
      {1, 3, 1, 3, false, false},                               // equal: both go
      {1, 4, 1, 3, true, false},                                // the stronger stays
      {1, 3, 1, 4, false, true},  {1, -1, 1, -2, true, false},  // strength is signed
      {1, 9, 0, 0, false, true},                                // only the destructible one goes
      {0, 0, 1, 9, true, false},  {0, 0, 0, 0, true, true},     // indestructible shots pass through each other
  };
  for (const auto& c : cases) {
    scene->vecShotForceList.assign(kForces, {});
    scene->lstShot.clear();
    cShot& s1 = AddShot(1, 400, 400, 0);
    // The boxes share just the corner point (415, 415), which is enough for a meeting. Power is 0
    // on both, as only by47 (destructible) and nStrength decide here.
    cShot& s2 = AddShot(5, 415, 415, 0);
    s1.shot.by47 = static_cast<std::int8_t>(c.d1);
    s1.shot.nStrength = static_cast<std::int8_t>(c.s1);
    s2.shot.by47 = static_cast<std::int8_t>(c.d2);
    s2.shot.nStrength = static_cast<std::int8_t>(c.s2);
    scene->CombatHits(scene->lstChara);
    EXPECT_EQ(ShotAlive(&s1), c.alive1) << c.d1 << " " << c.s1 << " / " << c.d2 << " " << c.s2;
    EXPECT_EQ(ShotAlive(&s2), c.alive2) << c.d1 << " " << c.s1 << " / " << c.d2 << " " << c.s2;
    EXPECT_EQ(InForceList(&s1), c.alive1);
    EXPECT_EQ(InForceList(&s2), c.alive2);
  }
}

TEST_F(CombatHits, ALostShotStillDestroysTheRestOfTheOtherForce) {
  // Meets the equal shot first and is lost to it, but its fate is applied only after the whole
  // other force is tested, so the weak shot behind still goes.
  cShot& s1 = AddShot(0, 400, 400, 0);
  s1.shot.by47 = 1;
  s1.shot.nStrength = 5;
  cShot& equal = AddShot(6, 405, 405, 0);
  equal.shot.by47 = 1;
  equal.shot.nStrength = 5;
  cShot& weak = AddShot(6, 410, 410, 0);
  weak.shot.by47 = 1;
  weak.shot.nStrength = 1;
  cShot& apart = AddShot(6, 900, 410, 0);
  apart.shot.by47 = 1;
  scene->CombatHits(scene->lstChara);
  EXPECT_FALSE(ShotAlive(&s1));
  EXPECT_FALSE(ShotAlive(&equal));
  EXPECT_FALSE(ShotAlive(&weak));
  EXPECT_TRUE(ShotAlive(&apart));
  EXPECT_EQ(scene->lstShot.size(), 1u);
}

// A crowd of force 2 whose list order differs from the order of its places: characters 1..14, the
// k-th at x 300 + ((5 k) mod 14) * 24, with 4, 9 and 13 far to the right.
class CombatCrowd : public CombatFixture {
 protected:
  void AddCrowd() {
    for (int id = 1; id <= 14; ++id) {
      const bool far = id == 4 || id == 9 || id == 13;
      // Since 5 and 14 share no factor, each id gets a slot of its own, out of list order: id 3
      // gives 15 mod 14 = 1, x 324, left of id 1 in slot 5, x 420. Slots 3 and 6 (x 372 and 444)
      // would fall to 9 and 4, which stand far away, so there is a gap on either side of 12 and 1.
      cStageChara& c = AddChara(id, 2, far ? 1200 + 40 * id : 300 + (5 * id % 14) * 24, 400 + id % 3 * 10);
      // A power equal to the id lets the HP lost tell which characters struck.
      c.charDef.nPower = id;
    }
  }
};

TEST_F(CombatCrowd, AShotThroughACrowdHitsItInListOrder) {
  AddCrowd();
  cShot& s = AddShot(1, 300, 400, 1);
  s.shot.by45 = 1;  // pierces: every character it hits stays in its list
  // Characters are tested against rcHitArea, not the shot's own box, so widening it is enough to
  // cover the near crowd.
  s.rcHitArea.rc = {290, 380, 680, 460};
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 0);
  std::vector<int> hit;
  for (const cChara* c : s.HitList) hit.push_back(c->nId);
  EXPECT_EQ(hit, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 14}));
}

TEST_F(CombatCrowd, BodiesInACrowdTouchTheProtagonistInListOrder) {
  AddCrowd();
  // Over the places of characters 12 (x 396) and 1 (x 420), and between 7 (x 372) and 5 (x 444).
  cPlayer& p = AddPlayer(404, 400, 32, 32);
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 0);
  // Character 12 stands to the left of 1, yet 1 comes first in the immunity list, so the order
  // follows the character list and not the places.
  EXPECT_EQ(p.nHP, 100 - 1 - 12);
  std::vector<int> immune;
  for (const auto& e : p.lstImmunity) immune.push_back(e.nAttackerId);
  EXPECT_EQ(immune, (std::vector<int>{1, 12}));
}

TEST_F(CombatCrowd, WideShotsThroughARowOfDestructibleShots) {
  // Force 6: twelve 16-pixel shots 40 apart from x 300, shot k of strength k mod 7.
  std::vector<cShot*> row;
  for (int k = 0; k < 12; ++k) {
    cShot& s = AddShot(6, 300 + 40 * k, 400, 0);
    s.shot.by47 = 1;
    s.shot.nStrength = static_cast<std::int8_t>(k % 7);
    row.push_back(&s);
  }
  // Force 0: a shot of strength 5 over shots 2..6, then one of strength 1 over shots 5..10.
  cShot& strong = AddShot(0, 380, 400, 0);
  // Shots meet each other by their own box, so here dRight is widened and rcHitArea stays as it
  // was.
  strong.dRight = 560;
  cShot& weak = AddShot(0, 500, 400, 0);
  weak.dRight = 700;
  for (cShot* s : {&strong, &weak}) s->shot.by47 = 1;
  strong.shot.nStrength = 5;
  weak.shot.nStrength = 1;
  scene->CombatHits(scene->lstChara);
  EXPECT_FALSE(ShotAlive(&strong)) << "lost to shot 5 (equal) and 6 (stronger)";
  EXPECT_FALSE(ShotAlive(&weak));
  std::vector<int> left;
  for (int k = 0; k < 12; ++k)
    if (ShotAlive(row[static_cast<std::size_t>(k)])) left.push_back(k);
  // The strong shot takes 2 to 5, whose strengths are 2 to 5, and 6 outlasts it. The weak one
  // takes 7 (strength 0) and 8 (strength 1, equal), while 9 and 10 with strengths 2 and 3 stay.
  // Shots 0, 1 and 11 are touched by neither.
  EXPECT_EQ(left, (std::vector<int>{0, 1, 6, 9, 10, 11}));
  EXPECT_EQ(scene->lstShot.size(), 6u);
}

TEST_F(CombatHits, ADefeatDuringAPendingClearEndsTheStage) {
  cStageChara& c = AddChara(1, 2, 400, 400);
  c.nHP = 5;
  AddShot(1, 405, 405, 10);
  // With a clear pending, the deadly hit (5 HP against power 10) ends the pass with 1, and the
  // character is not marked as dying.
  scene->nPendingResult = 1;
  EXPECT_EQ(scene->CombatHits(scene->lstChara), 1);
  EXPECT_EQ(c.bDying, 0);
  EXPECT_EQ(scene->bCombatPass, 0);
}

}  // namespace
