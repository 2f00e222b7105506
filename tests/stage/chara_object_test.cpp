/*
 * Checks how a stage character is set up, changes HP and SP, keeps links, picks animations, is
 * placed, jumps and is copied, and how a draw source finds its sheet and cell. The character tests
 * share a fixture that fills the global database with two small animation sets; the draw source
 * test runs without it. Several tests skip Setup or Init and write just the fields they need, so
 * those assignments are part of the test's conditions. Stage, system data and database are
 * globals, so a value changed here has to be put back or set again before other code relies on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "draw/standard_surfaces.h"
#include "records/database.h"
#include "records/system_data.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/draw_src.h"
#include "stage_fixture.h"

namespace {

// Each pair is a cell and its time. A time of 2 becomes a duration of 12 in AnimationSets, so one
// unit of time is worth 6 of duration.
cDbAnime Anime(std::vector<std::pair<int, int>> frames) {
  cDbAnime a;
  // Leaves exactly the given frames, whatever a new cDbAnime starts with.
  a.Frames.clear();
  for (auto [cell, tenths] : frames) {
    cDbAnimeFrame f;
    f.nCell = cell;
    f.nTime = tenths;
    f.bLockStart = 0;
    a.Frames.push_back(f);
  }
  return a;
}

class Chara : public StageFixture {
 protected:
  // The two sets differ in length, 2 sequences against 3, so the size of anime.Seqs alone tells
  // which set was loaded.
  void SetUp() override {
    StageFixture::SetUp();
    Database.Reset();
    cDbAnimeSet set0, set1;
    set0.Animes = {Anime({{0, 1}}), Anime({{1, 2}, {2, 3}})};
    set1.Animes = {Anime({{10, 1}}), Anime({{11, 1}}), Anime({{12, 2}})};
    Database.m_AnimeSet = {set0, set1};
  }
  void TearDown() override {
    Database.Reset();
    // CellPlacementAndScale turns this global switch on; left on, it would change how characters
    // scale in later tests.
    SystemData.bScaleByHitBox = 0;
    StageFixture::TearDown();
  }
  cEdChara Def(int maxHp = 100, int maxSp = 50) {
    cEdChara d;
    d.nMaxHp = maxHp;
    d.nMaxSp = maxSp;
    return d;
  }
};

TEST_F(Chara, SetupStartsFromTheDefinition) {
  cEdChara d = Def(80, 20);
  d.nSight = 5;
  d.nStop = 45;
  d.bScrollSync = 1;
  d.nAnimeSet = 1;
  cChara c;
  // Stale values are put in first, so that the zeros checked below prove that Setup clears them
  // and do not merely repeat what the constructor left.
  c.bMoveDisabled = c.bDying = c.bVanish = c.nInvincible = 1;
  c.lstImmunity.push_back({3, 4});
  c.Setup(&d, 400.5, 500, 3);
  EXPECT_EQ(c.nHP, 80);
  EXPECT_EQ(c.nSP, 20);
  EXPECT_EQ(c.nSeriesNo, 3);
  EXPECT_EQ(c.dStartX, 400.5);
  EXPECT_EQ(c.vecTarget.size(), 4u);
  EXPECT_EQ(c.vecLetterRunning.size(), 27u);
  EXPECT_EQ(c.vecLetterStopped.size(), 27u);
  EXPECT_EQ(c.vecLetterStarted.size(), 27u);
  EXPECT_EQ(c.vecVar, std::vector<std::int32_t>(9, 0));
  EXPECT_EQ(c.nWallSide, -1);
  EXPECT_EQ(c.bAirborne, 1);
  EXPECT_EQ(c.bMoveDisabled + c.bDying + c.bVanish + c.nInvincible, 0);
  EXPECT_TRUE(c.lstImmunity.empty());
  EXPECT_EQ(c.bScrollLock, 1);
  // One unit of sight is 16 pixels: 5 * 16 = 80.
  EXPECT_EQ(c.nSightPx, 80);
  // The 9 is the 3 ticks per frame squared, since a change of speed is counted per tick twice:
  // 0.45 / 9 = 0.05.
  EXPECT_DOUBLE_EQ(c.dDecel, 45 * 0.01 / 9) << "stop per tick at 3 ticks per frame";
  EXPECT_EQ(c.anime.Seqs.size(), 3u) << "the definition's animation set";
}

// AddHp returns 1 when HP stands at 0 after the call and 0 otherwise. The second argument forces a
// loss through damage mode 1.
TEST_F(Chara, HpChanges) {
  cEdChara d = Def(100);
  cChara c;
  c.Setup(&d, 0, 0, 0);
  DefDamageMode(c.charDef) = 1;
  EXPECT_EQ(c.AddHp(-5, 0, 1), 0);
  EXPECT_EQ(c.nHP, 100) << "damage mode 1 refuses an unforced loss";
  EXPECT_EQ(c.AddHp(-5, 1, 1), 0);
  EXPECT_EQ(c.nHP, 95);
  DefDamageMode(c.charDef) = 0;
  c.nHP = 90;
  EXPECT_EQ(c.AddHp(50, 0, 1), 0);
  EXPECT_EQ(c.nHP, 100);
  EXPECT_EQ(c.gaugeHP.nFrames, 120);
  EXPECT_EQ(c.gaugeHP.nWidth, 50);
  // HP went from 90 to 100, so the trail is 10 of 100 on a gauge 50 wide: 5.
  EXPECT_DOUBLE_EQ(c.gaugeHP.dTrail, 5.0) << "the trail of +10, not +50";
  EXPECT_DOUBLE_EQ(c.gaugeHP.dTrailStep, 5.0 / 60);
  c.gaugeHP.Clear();
  EXPECT_EQ(c.AddHp(-100, 0, 1), 1);
  EXPECT_EQ(c.nHP, 0);
  EXPECT_EQ(c.gaugeHP.nFrames, 0) << "no gauge when HP reaches 0";
  c.nHP = 10;
  EXPECT_EQ(c.AddHp(-2147483647, 0, 0), 1) << "a huge loss does not wrap";
  // A change of 0 still returns 1 here, because the result tells where HP stands and not whether
  // it moved.
  EXPECT_EQ(c.AddHp(0, 0, 1), 1);
}

TEST_F(Chara, SpChanges) {
  cEdChara d = Def(100, 0);
  cChara c;
  c.Setup(&d, 0, 0, 0);
  EXPECT_EQ(c.AddSp(10, 1), 1) << "no SP at all, even for a gain";
  EXPECT_EQ(c.nSP, 0);
  EXPECT_EQ(c.gaugeSP.nFrames, 0);
  c.charDef.nMaxSp = 40;
  // SP is already 0 here, so the 1 returned above came from the maximum of 0 and not from empty
  // SP.
  EXPECT_EQ(c.AddSp(-10, 1), 0) << "SP may reach 0 without a result";
  EXPECT_EQ(c.nSP, 0);
  EXPECT_EQ(c.AddSp(60, 1), 0);
  EXPECT_EQ(c.nSP, 40);
  // SP rose from 0 to its cap of 40, the full gauge width of 50, although 60 was asked for.
  EXPECT_DOUBLE_EQ(c.gaugeSP.dTrail, 50.0);
}

// SetSummoner also aims target slot 0 at the protagonist. Each object pointed at lists the
// pointer's owner and slot, and a repeated call must not enter the same link twice.
TEST_F(Chara, SummonerLinksAreKeptUnique) {
  scene->vecPlayer.resize(1);
  cPlayer& hero = scene->vecPlayer[0];
  cChara boss, minion;
  // Setup would make these four slots; it is not called here, so they are made by hand before slot
  // 0 is used.
  minion.vecTarget.assign(4, nullptr);
  minion.SetSummoner(&boss);
  minion.SetSummoner(&boss);
  EXPECT_EQ(minion.vecTarget[0], &hero);
  EXPECT_EQ(minion.pSummoner, &boss);
  ASSERT_EQ(hero.vecLinkedBy.size(), 1u);
  EXPECT_EQ(hero.vecLinkedBy[0], (cLinkEntry{&minion, 0}));
  ASSERT_EQ(boss.vecLinkedBy.size(), 1u);
  // Slots 0 to 3 are the targets, so the summoner's link is numbered 4.
  EXPECT_EQ(boss.vecLinkedBy[0], (cLinkEntry{&minion, 4}));
  minion.SetSummoner(nullptr);
  EXPECT_EQ(minion.pSummoner, nullptr);
  EXPECT_EQ(hero.vecLinkedBy.size(), 1u);
  EXPECT_TRUE(boss.vecLinkedBy.empty()) << "the summoner given up keeps no link";
}

TEST_F(Chara, AFirstTargetReplacedByTheProtagonistKeepsNoLink) {
  scene->vecPlayer.resize(1);
  cChara aimed, c;
  c.vecTarget.assign(4, nullptr);
  c.SetTarget(0, &aimed, 0);
  aimed.vecLinkedBy.push_back({&c, 0});
  // The second link has another slot number and must survive: only the link of the slot that is
  // replaced may go.
  aimed.vecLinkedBy.push_back({&c, 2});
  c.SetSummoner(nullptr);
  EXPECT_EQ(c.vecTarget[0], &scene->vecPlayer[0]);
  ASSERT_EQ(aimed.vecLinkedBy.size(), 1u);
  EXPECT_EQ(aimed.vecLinkedBy[0], (cLinkEntry{&c, 2}));
  // The remaining entry points at c, which is destroyed before aimed because locals go in reverse
  // order.
  aimed.vecLinkedBy.clear();
}

TEST_F(Chara, AnimationSets) {
  cChara c;
  c.SetAnimeSet(0, 1);
  ASSERT_EQ(c.anime.Seqs.size(), 2u);
  const auto& walk = c.anime.Seqs[1];
  // Two frames and the loop marker that closes the sequence.
  ASSERT_EQ(walk.size(), 3u);
  EXPECT_EQ(walk[0].nValue, 1);
  EXPECT_EQ(walk[0].nDuration, 12);
  EXPECT_EQ(walk[1].nDuration, 18);
  EXPECT_EQ(walk[0].bLock, 1);
  EXPECT_EQ(walk[2].nValue, kAnimeLoop);
  c.anime.Set(1, 1);
  c.anime.Step();
  c.anime.Step();
  c.SetAnimeSet(0, 0);
  EXPECT_EQ(c.anime.nTimer, 2) << "the current set without force keeps the position";
  c.SetAnimeSet(0, 1);
  EXPECT_EQ(c.anime.nTimer, 0);
  EXPECT_EQ(c.anime.nSeq, 1) << "the sequence number stays";
  // Counting from zero makes the one report below belong to the call with set 9 alone.
  plat::ResetClosePostCount();
  c.SetAnimeSet(9, 0);
  EXPECT_EQ(plat::ClosePostCount(), 1) << "a set past the database is reported";
  EXPECT_EQ(c.anime.Seqs.size(), 2u) << "and entry 0 is used";
  // The definition keeps the number asked for, even though the sequences come from entry 0.
  EXPECT_EQ(c.charDef.nAnimeSet, 9);
}

TEST_F(Chara, CellPlacementAndScale) {
  cEdChara d = Def();
  cChara c;
  c.Setup(&d, 0, 0, 0);
  c.Init(1, 1, 0, 1, 1, nullptr, 0, 8, 12, 16, 20, 32, 32, 1, 0, 0);
  c.SetCellPos(3, 4);
  // The field starts 10 cells in, so cell 3 lies at 13 * 32 = 416. The position is the corner of
  // the hit box, hence its offset 8, and half a pixel is added: 424.5.
  EXPECT_DOUBLE_EQ(c.dX, 13 * 32 + 8 + 0.5);
  EXPECT_DOUBLE_EQ(c.dY, 14 * 32 + 12);
  DefScale(c.charDef) = 2;
  c.SetScale(2, 1);
  // The centre stays: 8 pixels left (half the base width); the feet stay: 32 - 12 pixels up.
  EXPECT_DOUBLE_EQ(c.dX, 13 * 32 + 0.5);
  // The hit box grows from 20 to 40 high, so its top moves from 460 to 440 while its bottom stays
  // at 480.
  EXPECT_DOUBLE_EQ(c.dY, 14 * 32 + 12 - 32 + 12);
  EXPECT_EQ(c.nHitH, 40);
  SystemData.bScaleByHitBox = 1;
  c.SetScale(3, 2);
  EXPECT_DOUBLE_EQ(c.dY, 14 * 32 + 12 - 32 + 12 - 20) << "by the hit box: one base height per step";
}

TEST_F(Chara, HitAreaCentredOrStandingInTheCell) {
  cChara c;
  c.Init(1, 1, 0, 1, 1, nullptr, 0, 8, 6, 16, 26, 32, 32, 1, 0, 0);
  c.SetHitArea(0, 12, 15);
  // Offsets count from the corner of the hit box, not of the cell: cell centre 16, less the box
  // offset 8, less half the width 6, gives 2.
  EXPECT_EQ(c.areaHit.nOffX, 16 - 8 - 6);
  EXPECT_EQ(c.areaHit.nOffY, 16 - 6 - 7);
  EXPECT_EQ(c.areaHit.nBaseW, 12);
  c.SetHitArea(1, 12, 15);
  // In mode 1 the area's bottom edge rests on the cell's: 32 - 6 - 15 = 11, where mode 0 gave 3
  // with half of 15 rounded down to 7.
  EXPECT_EQ(c.areaHit.nOffY, 32 - 6 - 15);
  EXPECT_EQ(c.areaHit.nBaseOffY, 32 - 6 - 15);
}

TEST_F(Chara, ScreenCentre) {
  cChara c;
  c.Init(1, 1, 0, 1, 1, nullptr, 0, 0, 0, 32, 32, 32, 32, 1, 0, 0);
  c.dX = 500;
  c.dY = 400;
  c.ScreenRect();
  c.SetScreenCenterX(100);
  // The left edge is on screen at 500 - 320 = 180 and the centre at 196, so the character moves 96
  // to the left, to 404.
  EXPECT_DOUBLE_EQ(c.dX, 500 + 100 - (180 + 16));
  // rcScreen is not current until it is worked out again from the new position.
  c.ScreenRect();
  EXPECT_EQ(c.rcScreen[0] + 16, 100);
  cActionElem e;
  e.dVx = 3;
  e.dVy = -2;
  c.SetScreenCenterStop(300, 200, &e);
  EXPECT_EQ(e.dVx, 0);
  EXPECT_EQ(e.dVy, 0);
}

TEST_F(Chara, JumpArithmetic) {
  LoadedStage.dGravity = 0.6;
  LoadedStage.SetHitLevel(13);
  cChara cpu;
  cpu.nControl = 1;
  // Gravity per tick: 0.6 over the square of 3 ticks per frame.
  const double g = 0.6 / 9;
  // The speed that rises 64 pixels in whole ticks: the rise v + (v + g) + ... up to the top is
  // -v * v / (2 g) - v / 2.
  const double v = cpu.JumpSpeedForHeight(4);
  EXPECT_LT(v, 0);
  EXPECT_NEAR(-v * v / (2 * g) - v / 2, -64, 1e-9);
  cChara player;
  player.nControl = 0;
  // The factor is 0.975 at this gravity, so a player's jump starts slightly slower than a computer
  // character's for the same height.
  EXPECT_DOUBLE_EQ(player.JumpSpeedForHeight(4), v * (0.99 - 0.6 * 0.025));
  EXPECT_EQ(cChara::JumpRiseFrames(v), static_cast<int>(3 - v / g));
  // Here v is about -2.95, which gives 47 ticks; 47 / 3 = 15 frames, 15 / 6 = 2 whole tenths, and
  // 1 is added: 3.
  EXPECT_EQ(cpu.JumpRiseTenths(4), (static_cast<int>(3 - v / g) / 3) / 6 + 1);
  LoadedStage.dGravity = 0;
  // The level is set again after each change of gravity; keep that order when adding cases.
  LoadedStage.SetHitLevel(13);
  EXPECT_EQ(cChara::JumpRiseFrames(cpu.JumpSpeedForHeight(4)), 3) << "no gravity, no division by zero";
}

TEST_F(Chara, SightAndStop) {
  EXPECT_EQ(cChara::SightRadius(0), 0);
  EXPECT_EQ(cChara::SightRadius(40), 640);
  // A negative sight is scaled like any other and not raised to 0.
  EXPECT_EQ(cChara::SightRadius(-3), -48);
  LoadedStage.SetHitLevel(5);
  // Level 5 gives 5 ticks per frame: 200 hundredths are 2.0, over 5 squared.
  EXPECT_DOUBLE_EQ(cChara::DecelFromStop(200), 2.0 / 25);
}

TEST_F(Chara, CopyTakesEverythingButTheMoveBlock) {
  cEdChara d = Def(70, 10);
  cChara a;
  a.Setup(&d, 1, 2, 0);
  a.dX = 55;
  a.bMoveDisabled = 1;
  a.vecVar[3] = 9;
  a.lstImmunity.push_back({4, 5});
  a.areaAtk.Set(1, 2, 3, 4);
  a.nHP = 33;
  cChara b(a);
  EXPECT_EQ(b.dX, 55);
  EXPECT_EQ(b.nHP, 33);
  EXPECT_EQ(b.charDef.nMaxHp, 70);
  EXPECT_EQ(b.vecVar[3], 9);
  EXPECT_EQ(b.lstImmunity.size(), 1u);
  EXPECT_EQ(b.areaAtk.nBaseH, 4);
  // The copy constructor starts the new character with a free move block, although a has its own
  // set.
  EXPECT_EQ(b.bMoveDisabled, 0);
  cChara c;
  c.bMoveDisabled = 1;
  c = a;
  EXPECT_EQ(c.bMoveDisabled, 1) << "assignment keeps the target's own move block";
  EXPECT_EQ(c.nHP, 33);
}

TEST_F(Chara, EraseRemovesTheFirstEntryFromItsForceList) {
  std::list<cStageChara>& list = scene->lstChara;
  list.resize(2);
  cStageChara& first = list.front();
  DefForce(first.charDef) = 3;
  auto& force = scene->vecForceList[3];
  // The doubled entry shows that one call removes one entry. The other stays in the list with the
  // address of the erased node, so it is counted below but must not be followed.
  force = {&first, &list.back(), &first};
  auto next = EraseCharaNode(list, list.begin());
  EXPECT_EQ(&*next, &list.front());
  EXPECT_EQ(list.size(), 1u);
  ASSERT_EQ(force.size(), 2u);
  EXPECT_EQ(force.front(), &list.front());
}

TEST(DrawSrc, SheetsAndCells) {
  cDrawSrc s;
  // 17 = 1 * 15 + 2: column 1, row 2.
  s.Set(0, 0, 17, 0, nullptr, 0);  // the block sheet holds 15 cells to a column
  EXPECT_EQ(s.nX, 32);
  EXPECT_EQ(s.nY, 2 * 32);
  cGameObj right;
  right.nFacing = 1;
  s.Set(1, 1, 16, 3, &right, 2);
  EXPECT_EQ(s.lpSrc[0], &StdSurface[4 + 2 + 1]) << "sheet 2, the copy that faces right";
  EXPECT_EQ(s.lpMirror[0], &StdSurface[4 + 2]);
  EXPECT_EQ(s.nX, 32);
  EXPECT_EQ(s.nY, 5 * 32);
  s.Set(0, 1, 3, 23, nullptr, 0);
  EXPECT_EQ(s.lpSrc[0], &StdSurface[5]) << "rows from 20 on are in the second copy";
  EXPECT_EQ(s.nY, 3 * 32);
  // The first cell past the end and a negative one both fall back to the sheet's corner instead of
  // reading outside it.
  for (int cell : {8 * 15, -1}) {
    s.Set(0, 1, cell, 0, nullptr, 0);
    EXPECT_EQ(s.lpSrc[0], &StdSurface[4]) << cell;
    EXPECT_EQ(s.nX, 0);
    EXPECT_EQ(s.nY, 0);
  }
  s.Set(1, 1, 5, 19, &right, 1);
  EXPECT_EQ(s.lpSrc[0], &StdSurface[5]) << "a row past the sheet falls back too (in the facing's copy)";
  EXPECT_EQ(s.nX, 0);
  EXPECT_EQ(s.nY, 0);
  s.Set(0, 3, 31, 0, nullptr, 0);
  // Where in the shot sheet the cell lies is checked against the built sheet (field drawing).
  EXPECT_EQ(s.lpSrc[0], &StdSurface[63]) << "picture kind 3 is the shot sheet";
  EXPECT_EQ(s.lpDraw, s.lpSrc[1]) << "without DirectDraw video stretch, the second set";
  s.Set(1, 3, 0, 0, &right, 0);
  EXPECT_EQ(s.lpSrc[0], &StdSurface[64]) << "a shot facing right takes the mirrored copy";
  EXPECT_EQ(s.lpMirror[0], &StdSurface[63]);
  s.Set(2, 2, 16, 0, nullptr, 1);
  EXPECT_EQ(s.lpSrc[0], &StdSurface[40]) << "picture kind 2, an item's default, is the item sheet";
  EXPECT_EQ(s.lpSrc[1], &StdSurface[41]);
  EXPECT_EQ(s.nX, 32);
  EXPECT_EQ(s.nY, 64 + 32) << "the item's second frame lies below its first";
}

}  // namespace
