/*
 * Checks which character each target search picks from five 32 x 32 candidates as filters, screen
 * state and links change. SetUp makes all of them active and on screen with ids 1 to 5, and each
 * test then moves or marks a few. Distances are measured from (0, 0) to a sprite's centre, so the
 * expected winner follows from the coordinates passed to At.
 */
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/target_search.h"
#include "stage_fixture.h"

namespace {

class Search : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    // Sized before the loop because list keeps pointers into this vector; growing it later would
    // leave them dangling.
    charas.resize(5);
    int id = 0;
    for (cChara& c : charas) {
      c.nId = ++id;
      c.bActive = 1;
      c.bOnScreen = 1;
      c.nDispW = c.nDispH = 32;
      list.push_back(&c);
    }
  }
  // Takes the centre: half of 32 is subtracted to get the top-left corner.
  void At(cChara& c, int cx, int cy) {
    c.rcScreen[0] = cx - 16;
    c.rcScreen[1] = cy - 16;
  }
  cChara* Nearest(int mode) { return FindNearestTarget(0, 0, list, mode, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }
  std::vector<cChara> charas;
  std::list<cChara*> list;
};

TEST_F(Search, NearestByManhattanDistanceEarlierWinsATie) {
  At(charas[0], 50, 50);   // 100
  At(charas[1], 90, 10);   // 100
  At(charas[2], -30, 40);  // 70
  At(charas[3], 40, -30);  // 70
  At(charas[4], 200, 0);
  EXPECT_EQ(Nearest(kSearchAll), &charas[2]);
  charas[2].bActive = 0;
  EXPECT_EQ(Nearest(kSearchAll), &charas[3]) << "inactive characters are never candidates";
}

TEST_F(Search, OnScreenFirstFallsBackToOffScreenOnlyWhenNoneOnScreenPasses) {
  At(charas[0], 10, 10);
  At(charas[1], 300, 300);
  // The three characters without a set position must drop out, or they could win by distance.
  for (cChara& c : charas) c.bActive = 0;
  charas[0].bActive = charas[1].bActive = 1;
  charas[0].bOnScreen = 0;
  // The on-screen one wins at distance 600 although the other stands only 20 away.
  EXPECT_EQ(Nearest(kSearchOnScreenFirst), &charas[1]);
  EXPECT_EQ(Nearest(kSearchAll), &charas[0]);
  EXPECT_EQ(Nearest(kSearchOnScreen), &charas[1]);
  charas[1].bDying = 1;
  EXPECT_EQ(Nearest(kSearchOnScreenFirst), &charas[0]) << "the on-screen one does not pass: off screen then";
  EXPECT_EQ(Nearest(kSearchOnScreen), nullptr);
}

TEST_F(Search, Filters) {
  // Distances rise from 10 to 50 with the index, so each filter added below moves the answer on to
  // the next character.
  for (int i = 0; i < 5; ++i) At(charas[static_cast<std::size_t>(i)], 10 * (i + 1), 0);
  charas[0].charDef.nCid = 7;
  charas[1].charDef.nCid = 7;
  // Mode 1 is dropped by the invincible flag, mode 2 by the untouchable flag.
  DefDamageMode(charas[0].charDef) = 1;
  DefDamageMode(charas[1].charDef) = 2;
  DefBlockChara(charas[2].charDef) = 1;
  auto find = [&](int useCid, int invincible, int untouchable, int block, int idOn, int id) {
    return FindNearestTarget(0, 0, list, kSearchAll, useCid, 7, 0, 0, 0, 0, idOn, invincible, untouchable, block, id);
  };
  EXPECT_EQ(find(0, 0, 0, 0, 0, 0), &charas[0]);
  EXPECT_EQ(find(0, 1, 0, 0, 0, 0), &charas[1]);
  EXPECT_EQ(find(0, 1, 1, 0, 0, 0), &charas[2]);
  EXPECT_EQ(find(0, 1, 1, 1, 0, 0), &charas[3]);
  // The id is one to leave out: charas[3] has id 4, so the search goes on to charas[4].
  EXPECT_EQ(find(0, 1, 1, 1, 1, 4), &charas[4]);
  EXPECT_EQ(find(1, 1, 0, 0, 0, 0), &charas[1]) << "by cid";
  EXPECT_EQ(find(1, 1, 1, 0, 0, 0), nullptr);

  // The short form excludes only the untouchable ones.
  EXPECT_EQ(FindNearestFrom(0, 0, list), &charas[0]);
  charas[0].bDying = 1;
  EXPECT_EQ(FindNearestFrom(0, 0, list), &charas[2]);
  // No position is given, so list order decides: 0 is dying, 1 untouchable and 2 blocked, which
  // leaves charas[3].
  EXPECT_EQ(FindFirstTarget(list, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0), &charas[3]);
  EXPECT_EQ(FindFirstTarget(list, 1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0), &charas[1]);
}

TEST_F(Search, TheStageSettingKeepsTheShortFormOnScreen) {
  At(charas[0], 10, 0);
  At(charas[1], 20, 0);
  charas[0].bOnScreen = 0;
  LoadedStage.nPlaySetting94 = 0;
  EXPECT_EQ(FindNearestFrom(0, 0, list), &charas[1]);
  charas[1].bOnScreen = charas[2].bOnScreen = charas[3].bOnScreen = charas[4].bOnScreen = 0;
  EXPECT_EQ(FindNearestFrom(0, 0, list), &charas[0]);
  // With 0 the search fell back to off-screen characters; with 1 it finds nothing instead.
  LoadedStage.nPlaySetting94 = 1;
  EXPECT_EQ(FindNearestFrom(0, 0, list), nullptr);
}

TEST_F(Search, LastLinkedWalksFromTheNewestEntry) {
  // The newest entry has a null character and must be passed over, so kind 1 yields charas[1].
  std::vector<cLinkEntry> links = {{&charas[0], 1}, {&charas[1], 1}, {&charas[2], 2}, {nullptr, 1}};
  charas[0].nForce = 3;
  charas[1].nForce = 4;
  EXPECT_EQ(FindLastLinkedTarget(links, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), &charas[1]);
  // With the fourth argument 0 the force must match: charas[1] has force 4, so the walk goes back
  // to charas[0].
  EXPECT_EQ(FindLastLinkedTarget(links, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), &charas[0]);
  EXPECT_EQ(FindLastLinkedTarget(links, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), &charas[2]);
  EXPECT_EQ(FindLastLinkedTarget(links, 2, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3), nullptr);
}

}  // namespace
