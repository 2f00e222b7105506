/*
 * Checks how a character's death is settled, from a single kill up to the check over the whole
 * character list. A first kill adds the character's nScore to SaveData.nScore and sets bDying,
 * which keeps later calls from scoring it again. The return value tells the caller how to go on: 0
 * to continue, 2 when the protagonist is the one defeated, 1 when the frame or stage ends. With
 * nPendingResult set, a defeat moves nState to kPlayClear.
 */
#include <gtest/gtest.h>

#include "combat_fixture.h"

namespace {

using CharaDefeat = CombatFixture;

TEST_F(CharaDefeat, KillingByControlAndState) {
  cStageChara& c = AddChara(1, 2, 400, 400);
  c.charDef.nScore = 7;
  EXPECT_EQ(scene->KillChara(c), 0);
  EXPECT_EQ(c.bDying, 1);
  EXPECT_EQ(SaveData.nScore, 7);
  EXPECT_EQ(scene->KillChara(c), 0) << "already dying: no second death";
  EXPECT_EQ(SaveData.nScore, 7);
  // Control 0 makes this one player-controlled: KillChara only reports 2 and leaves its bDying at
  // 0.
  cStageChara& mate = AddChara(2, 2, 400, 400, 32, 32, 0);
  EXPECT_EQ(scene->KillChara(mate), 2) << "a player-controlled character defeats the protagonist";
  EXPECT_EQ(mate.bDying, 0);
}

TEST_F(CharaDefeat, DefeatingAPlayerControlledCharacterDefeatsTheProtagonist) {
  AddPlayer(400, 400);
  cStageChara& mate = AddChara(2, 2, 400, 400, 32, 32, 0);
  EXPECT_EQ(scene->DefeatChara(mate), 2);
  EXPECT_EQ(scene->Player().bDying, 1);
  EXPECT_EQ(scene->nState, kPlayPlaying);
  // With the clear pending the protagonist's death ends the stage instead.
  cPlayer& p = scene->Player();
  // Cleared so that the next call shows whether it marks the protagonist again.
  p.bDying = 0;
  scene->nPendingResult = 1;
  EXPECT_EQ(scene->DefeatChara(mate), 2);
  EXPECT_EQ(p.bDying, 0);
  EXPECT_EQ(scene->nState, kPlayClear);
  // nPendingResult is still 1, so a computer character's defeat also ends the stage, but returns 1
  // rather than 2.
  scene->nState = kPlayPlaying;
  cStageChara& c = AddChara(3, 2, 400, 400);
  EXPECT_EQ(scene->DefeatChara(c), 1);
  EXPECT_EQ(scene->nState, kPlayClear);
}

TEST_F(CharaDefeat, TheCheckDefeatsTheProtagonistFirst) {
  cPlayer& p = AddPlayer(400, 400);
  cStageChara& c = AddChara(1, 2, 400, 400);
  // Both are at 0 HP at once, so only the order of the check decides which of them is marked.
  c.nHP = 0;
  p.nHP = 0;
  EXPECT_EQ(scene->DefeatCheck(), 1);
  EXPECT_EQ(p.bDying, 1) << "the frame ends even though its death returned 0";
  EXPECT_EQ(c.bDying, 0);
  EXPECT_EQ(scene->lstChara.size(), 1u);
}

TEST_F(CharaDefeat, TheCheckRemovesVanishedAndDefeatedCharacters) {
  AddPlayer(400, 400);
  cStageChara& gone = AddChara(1, 2, 400, 400);
  gone.bVanish = 1;
  cStageChara& dead = AddChara(2, 3, 400, 400);
  dead.nHP = 0;
  dead.charDef.nScore = 12;
  AddChara(3, 3, 400, 400);
  EXPECT_EQ(scene->DefeatCheck(), 0);
  ASSERT_EQ(scene->lstChara.size(), 1u);
  EXPECT_EQ(scene->lstChara.front().nId, 3);
  // A removed character must leave its force list too, since that list holds pointers into
  // lstChara.
  EXPECT_TRUE(scene->vecForceList[2].empty());
  EXPECT_EQ(scene->vecForceList[3].size(), 1u);
  EXPECT_EQ(SaveData.nScore, 12);
}

TEST_F(CharaDefeat, WithTheCompatibilitySwitchDefeatedCharactersStayForTheirDeath) {
  SystemData.bCompat272 = 1;
  AddPlayer(400, 400);
  cStageChara& dead = AddChara(2, 3, 400, 400);
  dead.nHP = 0;
  dead.charDef.nScore = 12;
  EXPECT_EQ(scene->DefeatCheck(), 0);
  ASSERT_EQ(scene->lstChara.size(), 1u);
  EXPECT_EQ(dead.bDying, 1);
  EXPECT_EQ(scene->DefeatCheck(), 0) << "passes again while dying";
  EXPECT_EQ(SaveData.nScore, 12) << "but dies once";
  EXPECT_EQ(scene->lstChara.size(), 1u);
  // Without the switch such a character goes at the next check.
  SystemData.bCompat272 = 0;
  EXPECT_EQ(scene->DefeatCheck(), 0);
  EXPECT_TRUE(scene->lstChara.empty());
}

TEST_F(CharaDefeat, ADefeatThatClearsTheStageEndsTheCheck) {
  for (int compat : {0, 1}) {
    // The force lists point at the characters, so both are emptied together; this also keeps the
    // protagonist from being listed twice in force 0.
    scene->vecForceList.assign(kForces, {});
    scene->lstChara.clear();
    SystemData.bCompat272 = compat;
    scene->nState = kPlayPlaying;
    scene->nPendingResult = 1;
    AddPlayer(400, 400);
    AddChara(1, 3, 400, 400).nHP = 0;
    AddChara(2, 3, 400, 400).nHP = 0;
    EXPECT_EQ(scene->DefeatCheck(), 1) << compat;
    EXPECT_EQ(scene->nState, kPlayClear);
    ASSERT_EQ(scene->lstChara.size(), 1u) << "the first one is removed, the walk ends";
    EXPECT_EQ(scene->lstChara.front().nId, 2);
  }
}

}  // namespace
