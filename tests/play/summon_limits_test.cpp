// Summons are limited by what is alive: at most 10,000 characters and 20,000 items, and no summoned
// character whose commands would take what all objects hold past the stage's budget of about two
// million commands; characters that go give their room back. A frame tries at most 32,768 places of summons, made or
// not, and the next frame tries again. Each limit is said once in the report for a stage.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "play_fixture.h"
#include "records/palette.h"
#include "stage/flow_limits.h"
#include "stage/shot_def.h"
#include "stage/shot_group.h"
#include "support/temp_dir.h"

namespace summon_limits_test {

const std::string kCharasLine = "キャラが多すぎるため、それ以上のキャラを召喚しませんでした！";
const std::string kItemsLine = "アイテムが多すぎるため、それ以上のアイテムを召喚しませんでした！";
const std::string kSummonsLine = "召喚が多すぎるため、このフレームの残りの召喚を取りやめました！";

std::size_t Count(const std::string& text, const std::string& line) {
  std::size_t n = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

class SummonLimits : public PlayFixture {
 protected:
  void SetUp() override {
    dir = std::make_unique<TempDir>();
    StartFreshReport();
    PlayFixture::SetUp();
  }
  void TearDown() override {
    PlayFixture::TearDown();
    dir.reset();
  }
  // Summons the definition (with its clones) where it can stand; the characters made.
  std::size_t Summon(const cEdChara& def) {
    const std::size_t before = scene->lstChara.size();
    scene->SummonChara(scene->lstChara, 640, 640, 2, 0, cEdShot(), def, scene->nNextCharaId, &scene->Player());
    return scene->lstChara.size() - before;
  }
  // A summon of 127 items of the stage palette at one place beside the protagonist, out of its
  // reach ("爆発": every member at the summoner's centre, moved by the row offset).
  void ItemSummon() {
    LoadedStage.vecPaletteItem.resize(2);
    LoadedStage.vecPaletteItem[1].nGraphic = 3;
    summon.nKind = kCmdSummonItem;
    summon.pShot = NewEdShot();
    cEdShot& g = *summon.pShot;
    g.nShotKind = 4;
    g.nCount = 127;
    g.nSummonPalette = 1;
    g.nSummonIndex = 1;
    g.bMirrorX = 0;
    g.nRowXBase = 200;
    group = g;
    elem.pCmd = &summon;
  }
  std::unique_ptr<TempDir> dir;
  cEdCmd summon;
  cEdShot group;
  cActionElem elem;
};

TEST_F(SummonLimits, LiveCharactersStopAt10000AndCharactersThatGoFreeTheirRoom) {
  cEdChara def = Placed(0, 0);
  DefCloneCount(def) = 127;  // 128 at a time
  std::size_t made = 0;
  for (int i = 0; i < 80; ++i) made += Summon(def);
  EXPECT_EQ(made, 10000u);
  EXPECT_EQ(scene->lstChara.size(), 10000u);
  EXPECT_EQ(Count(ReadReport(), kCharasLine), 1u);

  for (int i = 0; i < 100; ++i) scene->RemoveChara(scene->lstChara.begin());
  EXPECT_EQ(Summon(def), 100u) << "as many as went";
  EXPECT_EQ(Summon(def), 0u);
  EXPECT_EQ(Count(ReadReport(), kCharasLine), 1u) << "said once for the stage";
  std::size_t forced = 0;
  for (const auto& list : scene->vecForceList) forced += list.size();
  EXPECT_EQ(forced, 10000u + scene->vecPlayer.size());
}

TEST_F(SummonLimits, WhatTheCharactersHoldCountsToo) {
  // The other objects of the stage hold all but 1,000 commands of the budget of two million; each
  // summoned character would hold 300 more.
  cHeldCmds others;
  others.Set(2000000 - 1000 - HeldCmdWeight());
  cEdChara def = Placed(0, 0);
  cEdFlow flow;
  flow.nTrigger = 22;  // started only by a command: it stays still
  cEdCmd wait;
  wait.nKind = 1;
  flow.Cmds.assign(300, wait);
  def.Flows = {flow};
  std::size_t made = 0;
  for (int i = 0; i < 10; ++i) made += Summon(def);
  EXPECT_EQ(made, 3u);
  EXPECT_LE(HeldCmdWeight(), 2000000);
  EXPECT_EQ(Count(ReadReport(), kCharasLine), 1u);
  // A character without commands still fits.
  EXPECT_EQ(Summon(Placed(0, 0)), 1u);
}

TEST_F(SummonLimits, AFrameTriesAtMost32768PlacesOfSummons) {
  ItemSummon();
  cEdShot outside = group;
  outside.nRowXBase = -30000;  // far left of the stage: nothing is made there
  Frame();
  // 258 groups of 127 places outside: 32,766 places, then two more in a group beside the protagonist.
  for (int i = 0; i < 258; ++i) FireItemGroup(scene->Player(), elem, outside);
  EXPECT_TRUE(scene->lstItem.empty());
  FireItemGroup(scene->Player(), elem, group);
  EXPECT_EQ(scene->lstItem.size(), 2u) << "the frame's last two places";
  EXPECT_EQ(Count(ReadReport(), kSummonsLine), 1u);
  FireItemGroup(scene->Player(), elem, group);
  EXPECT_EQ(scene->lstItem.size(), 2u);
  Frame();
  FireItemGroup(scene->Player(), elem, group);
  EXPECT_EQ(scene->lstItem.size(), 2u + 127u) << "the next frame places again";
  EXPECT_EQ(Count(ReadReport(), kSummonsLine), 1u) << "said once for the stage";
}

TEST_F(SummonLimits, LiveItemsStopAt20000) {
  ItemSummon();
  for (int i = 0; i < 160; ++i) FireItemGroup(scene->Player(), elem, group);
  EXPECT_EQ(scene->lstItem.size(), 20000u);
  EXPECT_EQ(scene->nNextItemId, 20000);
  EXPECT_EQ(Count(ReadReport(), kItemsLine), 1u);
  EXPECT_EQ(Count(ReadReport(), kSummonsLine), 0u) << "fewer places than a frame may try";
}

}  // namespace summon_limits_test
