// Two forces of a dozen characters each firing into each other, played frame for frame from a
// stage file, hit and meet as they did before the combat pass was made to look only at the
// characters and shots near each one: shots of both sides that destroy each other by strength, and
// shots that hand the protagonist an item whose command warps it three cells aside, so that the
// shots tested later in the same pass must find the protagonist at its new place. The state of
// every character after each frame (place, HP) and the number of shots are folded into a running
// hash; the hashes every 20 frames were recorded from the program as it stood before that change.
//
// Recording again (when a change to the stage objects is meant to move them): put this file,
// track_fixture.h and support/stress_stage.h into a tree whose results are the truth, build test_play there, run
//   PLAYER_TRACK_RECORD=/tmp/combat.txt build/test_play --gtest_filter='CombatTrack.*'
// and paste the lines written to that file over kRecorded below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "support/stress_stage.h"
#include "track_fixture.h"

namespace combat_track {

constexpr int kFrames = 400;
constexpr int kEvery = 20;
constexpr int kMarks = kFrames / kEvery;
constexpr int kGround = 24;

constexpr std::uint64_t kRecorded[kMarks] = {
    0x13a0c671ed66d54bull, 0x911723e0f8649e80ull, 0x5bc5a111bd4f7f22ull, 0x2b5374006051bffbull, 0x618e3f2e98a5c5fcull,
    0x3c593a464b1654ebull, 0xdbe1b5b2c431e1a8ull, 0xd4a1898fa10790e2ull, 0xb501063c3046db90ull, 0x1c53d30c2b587050ull,
    0xbedeb8dfb204e7c4ull, 0x57885a285120b72full, 0x3a77159dc3c75118ull, 0xf364ccabf32ba8adull, 0xd0a59a0cc8d00bcbull,
    0x69e11156dcb2cd9aull, 0xa9cf0d0ae382ca75ull, 0x48e6c5555041bc28ull, 0x9db4ff8acabf8fb1ull, 0xc4c3fdfce4e4e44full,
};

// "ワープ" of the protagonist by `cells` cells sideways (relative coordinates), as an item command.
cEdCmd WarpBy(int cells) {
  cEdCmd c;
  c.bItem = 1;
  c.nKind = 5;
  c.pMove = NewEdMove();
  c.pMove->nPosMode = 5;
  c.pMove->nCoordMode = 0;
  c.pMove->nTargetXBl = static_cast<std::int16_t>(cells);
  return c;
}

// A spread straight ahead whose shots can be destroyed by stronger ones and may carry an item.
cEdCmd Volley(int n, int step, int strength, int item) {
  cEdCmd c = stress_stage::Spread(n, step, false);
  c.pShot->by47 = 1;
  c.pShot->nStrength = static_cast<std::int8_t>(strength);
  c.pShot->nSpeed = 40;
  if (item) {
    c.pShot->nItemPalette = 2;
    c.pShot->nItemIndex = static_cast<std::int16_t>(item);
  }
  return c;
}

cStage CrossfireStage() {
  using namespace stress_stage;
  cStage stage;
  stage.SetDefaults();
  stage.nWidth = 40;
  stage.nHeight = 30;
  stage.nScrollExtraX = 40 * 32;
  stage.nScrollExtraY = 30 * 32;
  stage.bTimeLimit = 0;
  stage.nBgm = 0;
  for (int x = 0; x < 40; ++x) {
    for (int y = kGround; y < 30; ++y) stage.vecPlacedBlock.push_back(Block(x, y, 16));
    for (int y = 0; y < 10; ++y) stage.vecPlacedBlock.push_back(Block(x, y, 46));
  }
  // Items of the stage palette: 1 warps the protagonist three cells right, 2 three cells left.
  stage.vecPaletteItem.resize(3);
  for (int k = 1; k <= 2; ++k) {
    cEdItem& item = stage.vecPaletteItem[static_cast<std::size_t>(k)];
    item.nGraphic = 1;
    item.Cmds = {WarpBy(k == 1 ? 3 : -3)};
  }

  cEdChara hero = Chara(6, kGround - 1, 1, 0, 1, false);
  hero.nOperator = 0;
  hero.nOpt2 = 0;
  hero.nMaxHp = 999999;
  hero.nPower = 0;
  stage.vecPlacedChara.push_back(hero);
  // The protagonist's side: walkers and fliers that cannot be defeated, firing right.
  for (int i = 0; i < 12; ++i) {
    const bool flying = i % 3 == 1;
    cEdChara e = Chara(2 + i % 9, flying ? 13 + i % 9 : kGround - 1, 3 + i % 4, 0, 1, flying);
    e.nMaxHp = 999999;
    e.nPower = 0;
    e.nOpt21 = 3;
    const int ahead = 3, back = 2;
    e.Flows = {Always({Move(flying ? 7 : ahead, 8, 6 + i % 5), Volley(3, 10, i % 4, 0),
                       Move(flying ? 6 : back, 8, 6 + i % 5), Wait(3 + i % 3)})};
    stage.vecPlacedChara.push_back(e);
  }
  // The other side: shooters that cannot be defeated, firing left, half of their volleys carrying
  // an item.
  for (int i = 0; i < 12; ++i) {
    const bool flying = i % 2 == 1;
    cEdChara e = Chara(15 + i % 5, flying ? 12 + i % 11 : kGround - 1, 3 + i % 4, 1, 0, flying);
    e.nMaxHp = 999999;
    e.nPower = 0;
    e.nOpt21 = 3;
    e.Flows = {Always({Volley(3 + 2 * (i % 2), 8, (i + 2) % 4, i % 3 == 0 ? 1 + i / 3 % 2 : 0), Wait(2 + i % 4),
                       Move(flying ? 6 : 2, 6, 4), Move(flying ? 7 : 3, 6, 4)})};
    stage.vecPlacedChara.push_back(e);
  }
  return stage;
}

void AddChara(Fnv& h, const cChara& c) {
  h.Add(c.nId);
  h.Add(c.dX);
  h.Add(c.dY);
  h.Add(c.nHP);
  h.Add(c.nInvincible);
}

class CombatTrack : public TrackFixture {
 protected:
  void Start() { StartStage(CrossfireStage(), "combat.stg4_000"); }
};

TEST_F(CombatTrack, HitsFrameForFrameAsRecorded) {
  TrackRecording recording;
  Start();
  Fnv h;
  recording.BeginRow();
  int warps = 0, heroHits = 0;
  std::size_t mostShots = 0;
  double heroX = scene->Player().dX;
  int heroHp = scene->Player().nHP;
  for (int f = 1; f <= kFrames; ++f) {
    Frame();
    ASSERT_EQ(scene->nState, kPlayPlaying) << "frame " << f;
    const cPlayer& hero = scene->Player();
    if (hero.dX != heroX) ++warps;
    if (hero.nHP != heroHp) ++heroHits;
    heroX = hero.dX;
    heroHp = hero.nHP;
    AddChara(h, hero);
    for (const cStageChara& ch : scene->lstChara) AddChara(h, ch);
    h.Add(scene->lstShot.size());
    mostShots = std::max(mostShots, scene->lstShot.size());
    if (f % kEvery) continue;
    const int mark = f / kEvery;
    recording.Mark(mark, kMarks, h.Value());
    if (!recording.Recording()) {
      EXPECT_EQ(h.Value(), kRecorded[mark - 1]) << "frames up to " << f;
    }
  }
  recording.EndRow();
  // The stage does what it is for: the protagonist is warped and hit, and each side has shots
  // enough to be filed.
  EXPECT_GT(warps, 5);
  EXPECT_GT(heroHits, 5);
  EXPECT_GT(mostShots, 40u);
  recording.Write();
}

}  // namespace combat_track
