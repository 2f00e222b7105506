// Shots alive at once are limited to 20,000: a group past the limit makes what fits and no more, the
// report says so once for the stage, and shots that go give their room back. However shots leave
// (in any order, by any of the ways a shot ends), the lists and links of the shots that stay are
// whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "shot_fixture.h"
#include "stage/command_impl.h"
#include "stage/object_limits.h"
#include "support/temp_dir.h"

namespace shot_limits_test {

const std::string kShotsLine = "ショットが多すぎるため、それ以上のショットを作りませんでした！";

std::size_t Count(const std::string& text, const std::string& line) {
  std::size_t n = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

class ShotLimits : public ShotFixture {
 protected:
  void SetUp() override {
    ShotFixture::SetUp();
    StartFreshReport();
    ResetObjectLimitNotices();  // as the set-up of a stage does
    // The largest group the editor makes without the "落雷" formation's columns: 127 x 128 shots.
    def->nCount = 127;
    def->nExtraShots = 127;
    def->nSpeed = 0;
  }
  TempDir dir;
};

TEST_F(ShotLimits, LiveShotsStopAt20000AndShotsThatGoFreeTheirRoom) {
  Fire();
  EXPECT_EQ(scene->lstShot.size(), 127u * 128u);
  EXPECT_EQ(Count(ReadReport(), kShotsLine), 0u);
  Fire();
  EXPECT_EQ(scene->lstShot.size(), 20000u) << "the second group made what fitted";
  EXPECT_EQ(scene->nNextShotId, 20000);
  EXPECT_EQ(Count(ReadReport(), kShotsLine), 1u);

  // Shots that go make room for as many.
  for (int i = 0; i < 500; ++i) EraseShotNode(scene->lstShot, scene->lstShot.begin());
  Fire();
  EXPECT_EQ(scene->lstShot.size(), 20000u);
  EXPECT_EQ(scene->nNextShotId, 20500);
  Fire();
  EXPECT_EQ(scene->nNextShotId, 20500);
  EXPECT_EQ(Count(ReadReport(), kShotsLine), 1u) << "said once for the stage";
  std::size_t forced = 0;
  for (const auto& list : scene->vecShotForceList) forced += list.size();
  EXPECT_EQ(forced, 20000u);
}

// Each live shot stands once in its force list, in its shooter's links and (when it aims at one) in
// its target's links; a shot that went stands nowhere.
void ExpectWhole(cPlayScene& scene, const std::vector<cChara*>& charas) {
  std::vector<const cGameObj*> live;
  for (const cShot& s : scene.lstShot) live.push_back(&s);
  std::sort(live.begin(), live.end());
  std::vector<const cGameObj*> forced;
  for (const auto& list : scene.vecShotForceList)
    for (const cShot* s : list) forced.push_back(s);
  std::sort(forced.begin(), forced.end());
  EXPECT_EQ(forced, live);
  std::size_t links = 0;
  for (const cChara* c : charas) {
    for (const cShotLink& l : c->vecShotLinks) {
      ASSERT_TRUE(std::binary_search(live.begin(), live.end(), l.pObj)) << "a link to a shot that went";
      const auto* s = static_cast<const cShot*>(l.pObj);
      EXPECT_EQ(l.nKind == 0 ? s->pTarget : s->pShooter, c);
      EXPECT_EQ(std::count(c->vecShotLinks.begin(), c->vecShotLinks.end(), l), 1);
    }
    links += c->vecShotLinks.size();
  }
  std::size_t expected = 0;
  for (const cShot& s : scene.lstShot) expected += (s.pShooter ? 1 : 0) + (s.pTarget ? 1 : 0);
  EXPECT_EQ(links, expected);
}

TEST_F(ShotLimits, ShotsLeaveTheirListsAndLinksInAnyOrder) {
  cStageChara& target = AddChara(2, 0, 400, 200);
  shooter->SetTarget(1, &target, 0);
  def->nCount = 40;
  def->nExtraShots = 9;
  def->nGuideTarget = 1;
  std::mt19937 rng(12);
  const std::vector<cChara*> charas = {shooter, &target, player};
  for (int round = 0; round < 6; ++round) {
    def->nGuidance = round % 2 ? 6 : 0;  // every other group aims at the target
    Fire();
    ExpectWhole(*scene, charas);
    // A third of the shots go, picked at random, as the play frame's pass erases them or as a
    // command does.
    std::vector<cShot*> all = Shots();
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(all.size() / 3);
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (i % 2) {
        EraseShotNode(scene->lstShot, ShotNode(scene->lstShot, *all[i]));
      } else {
        // As a command erases it: out of its force list, then out of the shot list.
        EXPECT_TRUE(LeaveShotForceList(*all[i]));
        scene->lstShot.erase(ShotNode(scene->lstShot, *all[i]));
      }
    }
    ExpectWhole(*scene, charas);
    if (HasFailure()) return;
  }
  // The shooter's own shots (all of them), erased by the vanish command once a tick has made them
  // active.
  ASSERT_FALSE(scene->lstShot.empty());
  scene->UpdateActivity();
  RemoveOwnShots(*shooter);
  EXPECT_TRUE(scene->lstShot.empty());
  for (const auto& list : scene->vecShotForceList) EXPECT_TRUE(list.empty());
  EXPECT_TRUE(shooter->vecShotLinks.empty());
  EXPECT_TRUE(target.vecShotLinks.empty());
}

}  // namespace shot_limits_test
