/*
 * Drives cPlayScene::SetStage and checks what it builds from the loaded stage: map geometry, block
 * cells, object lists, timer, random seed, music, view and sight mask. Tests edit LoadedStage or
 * globals such as SaveData and ReplayCurrent first, call SetStage, then read the scene and those
 * same globals. A first argument of 1 takes the stage settings back from StageStartCopy; a second
 * argument of 1 means the stage is entered afresh, 0 that it is tried again. A set-up that fails
 * shows up as a posted close, which is why several tests end by checking that count.
 */
#include <gtest/gtest.h>

#include "draw/dd_device.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "play_fixture.h"
#include "records/replay_record.h"
#include "stage/chara_def.h"
#include "stage/rand_range.h"

namespace {

// Keeps copies of globals that outlive a test. SetStage writes the replay records itself, so
// without the copies a seed or start copy from one test would reach the next.
class StageSetup : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    savedStart = StageStartCopy;
    savedReplay = ReplayCurrent;
    savedPrevious = ReplayPrevious;
    savedStageSnapshot = SaveDataStage;
    savedPrevSnapshot = SaveDataPrevStage;
  }
  // Undoes SetUp in reverse, the base fixture last. The fake clock is a local of the test that
  // installs it, so the pointer to it has to be dropped here before anything else asks for the
  // time.
  void TearDown() override {
    StageStartCopy = savedStart;
    ReplayCurrent = savedReplay;
    ReplayPrevious = savedPrevious;
    SaveDataStage = savedStageSnapshot;
    SaveDataPrevStage = savedPrevSnapshot;
    plat::SetClock(nullptr);
    PlayFixture::TearDown();
  }
  cStage savedStart;
  cReplay savedReplay;
  cReplay savedPrevious;
  cSaveData savedStageSnapshot;
  cSaveData savedPrevSnapshot;
};

// The map has ten cells of margin on every side, so a width of 40 gives 60 cells. The pitch is the
// smallest power of two that holds a row: 44 + 20 = 64 still fits 64, while 45 + 20 = 65 needs
// 128. The shift is that power's exponent and replaces a multiplication when a cell is looked up.
TEST_F(StageSetup, TheMapGeometryFollowsTheStageSize) {
  struct {
    int width, height;
    int cells, shift, pitch;
  } cases[] = {{40, 30, 60, 6, 64}, {44, 12, 64, 6, 64}, {45, 12, 65, 7, 128}, {1, 1, 21, 5, 32}};
  for (auto k : cases) {
    LoadedStage.nWidth = k.width;
    LoadedStage.nHeight = k.height;
    LoadedStage.nScrollExtraX = 100;
    LoadedStage.nScrollExtraY = 200;
    // Cell (0, 0) is the one place that lies inside even the 1 x 1 stage.
    LoadedStage.vecPlacedChara[0].nCellX = 0;
    LoadedStage.vecPlacedChara[0].nCellY = 0;
    scene->SetStage(0, 1);
    const cScroll& x = scene->ScrollX;
    const cScroll& y = scene->ScrollY;
    EXPECT_EQ(x.nCells, k.cells);
    EXPECT_EQ(x.nPitchShift, k.shift) << k.width;
    EXPECT_EQ(x.nPitch, k.pitch) << k.width;
    EXPECT_EQ(x.nOrigin, 320);
    // The far edge leaves out the margin beyond it: 60 cells give 50 * 32 = 1600 pixels, measured
    // from the map's corner and not the stage's.
    EXPECT_EQ(x.nFar, (k.cells - 10) * 32);
    // The extra scroll is added to 640 on both axes: 640 + 100 here and 640 + 200 for y.
    EXPECT_EQ(x.nObjLimit, 740);
    EXPECT_EQ(y.nCells, k.height + 20);
    EXPECT_EQ(y.nFar, (k.height + 10) * 32);
    EXPECT_EQ(y.nObjLimit, 840);
    EXPECT_EQ(y.nPitchShift, 0);
    EXPECT_EQ(scene->vecBlockCell.size(), static_cast<std::size_t>((k.height + 20) * k.pitch));
  }
  // A refused set-up posts a close, so zero shows that all four sizes were accepted.
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

TEST_F(StageSetup, PlacedBlocksGoIntoTheirCellsAndTheRestIsEmpty) {
  cEdBlock b;
  b.nImage = 7;
  b.nHitKind = 1;
  b.nCellX = 3;
  b.nCellY = 4;
  cEdBlock corner = b;
  corner.nImage = 9;
  corner.nCellX = 39;
  corner.nCellY = 29;
  LoadedStage.vecPlacedBlock = {b, corner};
  // Leftovers of an earlier map: unless SetStage rebuilds the cells, the size is wrong or image 5
  // is counted as a third block.
  scene->vecBlockCell.assign(3, cBlockCell());
  scene->vecBlockCell[0].nImage = 5;
  scene->SetStage(0, 1);
  ASSERT_EQ(scene->vecBlockCell.size(), 50u * 64u);
  int blocks = 0;
  for (std::size_t i = 0; i < scene->vecBlockCell.size(); ++i) {
    const cBlockCell& cell = scene->vecBlockCell[i];
    if (cell.nImage == 0) {
      EXPECT_EQ(cell.nHitKind, 0) << i;
      EXPECT_EQ(cell.bNoOverwrite, 0) << i;
      EXPECT_EQ(cell.HitKind(0), 0) << "an empty cell stops nothing";
    } else {
      ++blocks;
    }
  }
  EXPECT_EQ(blocks, 2);
  // Index = (row << shift) + column, both moved by the margin: cell (3, 4) becomes column 13 of
  // row 14, so 14 * 64 + 13 = 909.
  EXPECT_EQ(scene->vecBlockCell[(14 << 6) + 13].nImage, 7);
  EXPECT_EQ(scene->vecBlockCell[(39 << 6) + 49].nImage, 9);
}

TEST_F(StageSetup, WithoutATimeLimitTheTimeShows999AndNeverRunsOut) {
  LoadedStage.bTimeLimit = 0;
  // The limit of 3 stays in the stage while its flag is off, so the 999 below can only come from
  // the flag. Switching the flag on later brings the same 3 into force.
  LoadedStage.nTimeLimit = 3;
  scene->SetStage(0, 1);
  EXPECT_EQ(scene->nTimeLeft, 999);
  EXPECT_EQ(scene->bNoTimeLimit, 1);
  for (int frame = 0; frame < 600; ++frame) EXPECT_EQ(scene->CountTimeLimit(-1), 0);
  EXPECT_EQ(scene->nTimeLeft, 999);
  LoadedStage.bTimeLimit = 1;
  scene->nElapsedFrames = 77;
  scene->SetStage(0, 1);
  EXPECT_EQ(scene->nTimeLeft, 3);
  EXPECT_EQ(scene->bNoTimeLimit, 0);
  EXPECT_EQ(scene->nElapsedFrames, 0);
}

TEST_F(StageSetup, WithoutReplaysEveryAttemptReplaysTheSameRandomNumbers) {
  SystemData.bReplay = 0;
  delete scene;  // a scene of its own: its first set-up decides the seed
  scene = new cPlayScene();
  lpPlayScene = scene;
  scene->SetStage(0, 1);
  // The declarators are evaluated from left to right, so a is the first number after seeding and b
  // the second.
  const int a = RandNext(), b = RandNext();
  scene->SetStage(1, 0);
  EXPECT_EQ(scene->nRandSeed, 0);
  EXPECT_EQ(RandNext(), a);
  EXPECT_EQ(RandNext(), b);
  RandSeed(0);
  EXPECT_EQ(RandNext(), a) << "seeded with 0";
}

TEST_F(StageSetup, ReplaysSeedFromTheClockOrFromTheReplay) {
  plat::FakeClock clock;
  clock.now = 4242;
  plat::SetClock(&clock);
  SystemData.bReplay = 1;
  ReplayCurrent.nSeed = 17;
  scene->SetStage(0, 1);
  EXPECT_EQ(scene->nRandSeed, 4242);
  EXPECT_EQ(ReplayCurrent.nSeed, 4242);
  EXPECT_EQ(ReplayPrevious.nSeed, 17) << "the attempt before is kept";
  // Drawing a number and drawing it again after RandSeed(4242) shows that the generator itself was
  // seeded, not just the two nSeed fields.
  const int first = RandNext();
  RandSeed(4242);
  EXPECT_EQ(RandNext(), first);

  // Replaying: the replay's seed, and the stage counters start at 0.
  SceneManager.nGameType = 4;
  // The fake clock still reads 4242, so a seed of 99 can only have come from the replay.
  ReplayCurrent.nSeed = 99;
  ReplayCurrent.nPosA = 5;
  SaveData.nRankValue2 = 8;
  scene->SetStage(0, 1);
  EXPECT_EQ(scene->nRandSeed, 99);
  EXPECT_EQ(ReplayCurrent.nPosA, 0);
  EXPECT_EQ(SaveData.nRankValue2, 0);
}

TEST_F(StageSetup, ACharacterCarryingAnItemHoldsItAndTheItemStaysOffTheMap) {
  cEdItem first, second;
  first.nGraphic = 11;
  second.nGraphic = 12;
  LoadedStage.vecPlacedItem = {first, second};
  cEdChara c = Placed(5, 5);
  // The value is an index into vecPlacedItem, so the character carries the item with graphic 11.
  DefCarriedItem(c) = 0;
  LoadedStage.vecPlacedChara.push_back(c);
  scene->SetStage(0, 1);
  ASSERT_EQ(scene->lstChara.size(), 1u);
  EXPECT_EQ(scene->lstChara.front().item.bCarried, 1);
  ASSERT_EQ(scene->lstItem.size(), 1u) << "only the item nobody carries";
  // Numbers count carried items as well: 0 goes to the carried one, 1 to the one on the map, and 2
  // is next.
  EXPECT_EQ(scene->nNextItemId, 2);

  // The carried item's number is used up even when the character is left out.
  DefCloneCount(LoadedStage.vecPlacedChara[1]) = -1;
  // A clone count of n makes n + 1 characters, so -1 makes none. Its item must not fall back onto
  // the map, and its number stays taken so that the other item keeps its own.
  scene->SetStage(0, 1);
  EXPECT_TRUE(scene->lstChara.empty());
  EXPECT_EQ(scene->lstItem.size(), 1u);
  EXPECT_EQ(scene->nNextItemId, 2);
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

// On entry the music goes on only if the stage keeps it, the track is the same and it is not 0. On
// a retry the keep flag does not count: the same track goes on, even track 0, and a different one
// is started.
TEST_F(StageSetup, MusicIsStartedUnlessItAlreadyPlaysAndIsKept) {
  struct {
    int first, keep, playing, stage;
    bool started;
  } cases[] = {
      {1, 1, 3, 3, false}, {1, 1, 0, 0, true}, {1, 0, 3, 3, true},  {1, 1, 2, 3, true},
      {0, 0, 3, 3, false}, {0, 1, 2, 3, true}, {0, 0, 0, 0, false},
  };
  for (auto k : cases) {
    LoadedStage.bKeepBgm = k.keep;
    LoadedStage.nBgm = k.stage;
    LoadedStage.nBgmSetting = 5;
    SaveData.nBgmNo = k.playing;
    // The marker -1 turns into the stage's setting 5 only when music is started. nBgmNo could not
    // tell, since it ends as the stage's track either way.
    SaveData.nBgmOption = -1;
    SceneManager.nLastBgm = 9;
    scene->SetStage(0, k.first);
    EXPECT_EQ(SaveData.nBgmOption == 5, k.started) << k.first << k.keep << k.playing << k.stage;
    EXPECT_EQ(SaveData.nBgmNo, k.stage);
    EXPECT_EQ(SceneManager.nLastBgm, 0);
  }
}

// The view is 640 x 480, so its corner lies 320 and 240 before the middle of the protagonist's hit
// box.
TEST_F(StageSetup, TheViewIsCentredOnTheProtagonist) {
  LoadedStage.vecPlacedChara[0].nCellX = 20;
  LoadedStage.vecPlacedChara[0].nCellY = 15;
  scene->SetStage(0, 1);
  cPlayer& p = scene->Player();
  EXPECT_DOUBLE_EQ(scene->ScrollX.dPos, p.dX - 320 + p.nHitW / 2);
  EXPECT_DOUBLE_EQ(scene->ScrollY.dPos, p.dY - 240 + p.nHitH / 2);
  // Shows that the position above was computed and not held at the stage's edge, which lies at 320
  // behind ten cells of margin.
  EXPECT_GT(scene->ScrollX.dPos, 320);

  // At the map's corner the view stops at the stage's edge.
  LoadedStage.vecPlacedChara[0].nCellX = 0;
  LoadedStage.vecPlacedChara[0].nCellY = 0;
  scene->SetStage(0, 1);
  EXPECT_DOUBLE_EQ(scene->ScrollX.dPos, 320);
  EXPECT_DOUBLE_EQ(scene->ScrollY.dPos, 320);
}

// SetStage writes the saved position into the placed definition itself, and the protagonist is
// then made from that. Cell 7 lies in map column 7 + 10 = 17, hence the 17 * 32.
TEST_F(StageSetup, AStartPositionFromTheSaveRecordMovesTheProtagonist) {
  SaveData.bStartPosSet = 1;
  SaveData.nStartPosX = 7;
  SaveData.nStartPosY = 8;
  SaveData.nStartDir = 0;
  scene->SetStage(0, 1);
  const cEdChara& entry = LoadedStage.vecPlacedChara[0];
  EXPECT_EQ(entry.nCellX, 7);
  EXPECT_EQ(entry.nCellY, 8);
  EXPECT_EQ(DefFacing(entry), 0);
  EXPECT_DOUBLE_EQ(scene->Player().dX, 17 * 32 + scene->Player().nBaseDispOffX + 0.5);
}

// Any sight mode but 0 builds the mask in surface 65, 32 pixels wider for each step of sight: 1280
// + 2 * 32 for a sight of 2. With mode 0 the sight value has no effect.
TEST_F(StageSetup, TheSightMaskIsBuiltWhenTheProtagonistsSightIsLimited) {
  struct {
    int mode, sight;
    int width;  // 0: no mask
  } cases[] = {{0, 2, 0}, {1, 0, 1280}, {3, 2, 1280 + 64}, {2, 1, 1280 + 32}};
  ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
  for (auto k : cases) {
    // Drops the mask of the case before, so that each case sees only what its own set-up built.
    DDReleaseSurface(&StdSurface[65]);
    DefSightMode(LoadedStage.vecPlacedChara[0]) = static_cast<std::int8_t>(k.mode);
    LoadedStage.vecPlacedChara[0].nSight = static_cast<std::int8_t>(k.sight);
    scene->SetStage(0, 1);
    const plat::RasterSurface* mask = DDRasterOf(&StdSurface[65]);
    if (k.width == 0) {
      EXPECT_EQ(mask, nullptr) << k.mode << " " << k.sight;
    } else {
      ASSERT_NE(mask, nullptr) << k.mode << " " << k.sight;
      EXPECT_EQ(StdSurface[65].nWidth, k.width);
    }
  }
  DDReleaseSurface(&StdSurface[65]);
  DDReleaseSurface(&StdSurface[66]);
  DDRelease();
}

// Levels 11 to 15 divide the frame into level - 10 steps, and the rate says how many of them test.
// A rate of 0, or one that reaches the number of steps, tests in all of them. Fewer tests are
// spread out: 2 of 5 fall on steps 0 and 2, not on 0 and 1.
TEST_F(StageSetup, ShotTestStepsAreSpreadOverTheFrame) {
  struct {
    int level, rate;
    std::vector<std::int32_t> pattern;
  } cases[] = {
      {13, 0, {1, 1, 1}},       {13, 2, {1, 1, 0}}, {13, 1, {1, 0, 0}}, {14, 3, {1, 1, 1, 0}},
      {15, 2, {1, 0, 1, 0, 0}}, {12, 5, {1, 1}},    {11, 1, {1}},       {13, 3, {1, 1, 1}},
  };
  for (auto k : cases) {
    LoadedStage.nHitLevel = k.level;
    LoadedStage.nPlaySetting23 = k.rate;
    scene->SetStage(0, 1);
    EXPECT_EQ(scene->vecStepPattern, k.pattern) << k.level << " " << k.rate;
  }
}

TEST_F(StageSetup, ObjectsEnterTheListsOfTheirForces) {
  DefForce(LoadedStage.vecPlacedChara[0]) = 0;
  cEdChara a = Placed(5, 5), b = Placed(6, 5);
  DefForce(b) = 7;
  LoadedStage.vecPlacedChara.push_back(a);
  LoadedStage.vecPlacedChara.push_back(b);
  scene->SetStage(0, 1);
  ASSERT_EQ(scene->vecForceList.size(), 8u);
  ASSERT_EQ(scene->vecForceList[0].size(), 1u);
  // The force lists hold pointers to the scene's own objects, so they must be emptied whenever a
  // set-up replaces those objects.
  EXPECT_EQ(scene->vecForceList[0].front(), &scene->Player());
  ASSERT_EQ(scene->vecForceList[2].size(), 1u);
  EXPECT_EQ(scene->vecForceList[2].front(), &scene->lstChara.front());
  EXPECT_EQ(scene->vecForceList[7].front(), &scene->lstChara.back());
  // Everyone's first target is the protagonist.
  EXPECT_EQ(scene->lstChara.front().vecTarget[0], &scene->Player());
  EXPECT_EQ(plat::ClosePostCount(), 0);

  // A retry starts over: the lists hold only the new objects.
  scene->SetStage(0, 0);
  EXPECT_EQ(scene->vecForceList[2].size(), 1u);
  EXPECT_EQ(scene->vecForceList[0].size(), 1u);
}

TEST_F(StageSetup, StageSettingsCopiedIntoTheScene) {
  LoadedStage.Ranges[0].Set(0, 0, 0, 0, 1, 1, 1, 1);
  LoadedStage.Ranges[1].Set(0, 0, 1, 0, 0, 0, 0, 0);
  LoadedStage.Ranges[2].Set(0, 0, 0, 1, 0, 0, 0, 0);
  LoadedStage.nPlaySetting30 = 0;
  LoadedStage.nFrameRate = 45;
  LoadedStage.vecBgLayer[0].dOffsetX = 12;
  // These values stand for what an earlier stage left behind; each must be gone after the set-up.
  scene->nPendingResult = 1;
  scene->nNextStageNo = 4;
  scene->vecGroupSwitch.assign(3, 1);
  scene->lstMsgText.emplace_back();
  scene->ScreenColor.nPrevLevel = 3;
  SaveData.nScore = 500;
  scene->SetStage(0, 1);
  EXPECT_EQ(scene->bCullChara, 0) << "margins alone switch nothing on";
  EXPECT_EQ(scene->bCullBlockChara, 1);
  EXPECT_EQ(scene->bCullItem, 1);
  EXPECT_EQ(scene->bShowHud, 0);
  EXPECT_EQ(SceneManager.nFrameRate, 45);
  EXPECT_DOUBLE_EQ(LoadedStage.vecBgLayer[0].dOffsetX, 0);
  EXPECT_EQ(scene->nPendingResult, 0);
  EXPECT_EQ(scene->nNextStageNo, 0);
  EXPECT_EQ(scene->vecGroupSwitch, std::vector<std::uint8_t>(60, 0));
  EXPECT_EQ(scene->vecStageVar, std::vector<std::int32_t>(1000, 0));
  EXPECT_TRUE(scene->lstMsgText.empty());
  EXPECT_EQ(scene->ScreenColor.nPrevLevel, 255);
  EXPECT_EQ(SaveData.nScore, 0);
  EXPECT_EQ(scene->nPlayerCount, 1);
  EXPECT_EQ(scene->vecPlayer.size(), 1u);
}

// Only a first argument of 1 reads the start copy. The timer is set after the settings are
// restored, so it shows 50 and not the 7 left in LoadedStage.
TEST_F(StageSetup, ARestartRestoresTheStageFromItsStartCopy) {
  StageStartCopy.CopySettingsFrom(LoadedStage);
  StageStartCopy.nTimeLimit = 50;
  StageStartCopy.bTimeLimit = 1;
  LoadedStage.nTimeLimit = 7;  // as a command may have left it
  scene->SetStage(0, 1);
  EXPECT_EQ(LoadedStage.nTimeLimit, 7) << "entered from another mode: as loaded";
  scene->SetStage(1, 0);
  EXPECT_EQ(LoadedStage.nTimeLimit, 50);
  EXPECT_EQ(scene->nTimeLeft, 50);
  EXPECT_EQ(LoadedStage.vecPlacedChara.size(), 1u) << "the definitions stay";
}

// Of the four, the one at cell 5 vanishes by its flow and the one at 7 has no HP. The one at 8 has
// the same flow, but its condition does not hold, so it stays until the older rule starts its flow
// too.
TEST_F(StageSetup, TheStageStartFlowsCanRemoveCharactersBeforeTheFirstFrame) {
  // A flow of "ステージ開始前" whose instant command makes its character vanish.
  cEdCmd vanish;
  vanish.nKind = kCmdStatus2;
  vanish.bParallel = 1;
  vanish.Params = {0, 0, 1};
  cEdFlow atStart;
  atStart.nTrigger = 21;
  atStart.Cmds = {vanish};
  cEdChara leaving = Placed(5, 5), staying = Placed(6, 5), spent = Placed(7, 5), hidden = Placed(8, 5);
  leaving.Flows = {atStart};
  spent.nMaxHp = 0;  // no HP from the start
  hidden.Flows = {atStart};
  cEdCond never;
  hidden.Conds = {never};
  LoadedStage.vecPlacedChara.insert(LoadedStage.vecPlacedChara.end(), {leaving, staying, spent, hidden});
  scene->SetStage(0, 1);
  ASSERT_EQ(scene->lstChara.size(), 2u);
  EXPECT_EQ(scene->lstChara.front().charDef.nCellX, 6);
  EXPECT_EQ(scene->lstChara.back().charDef.nCellX, 8) << "an inactive character does not start its flows";
  EXPECT_EQ(scene->vecForceList[2].size(), 2u) << "the removed ones left their force's list";

  // With the older rule every character starts them, active or not.
  SystemData.bCompat697 = 1;
  scene->SetStage(0, 1);
  ASSERT_EQ(scene->lstChara.size(), 1u);
  EXPECT_EQ(scene->lstChara.front().charDef.nCellX, 6);
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

// The first five cases leave the range of int or give a negative cell count. 32767 + 20 cells need
// a pitch of 65536, and 32787 such rows pass the int range as a product. The last two are one row
// too many: 1004 x 4077 gives 4097 rows of 1024, where 4096 would be exactly 2^22.
TEST_F(StageSetup, AStageTooLargeToPlayIsRefusedWithTheSetUpsMessage) {
  // Sizes a damaged file may hold, and maps whose block map would pass 2^22 cells (rows of a
  // power-of-two pitch, ten cells of margin on every side).
  struct {
    int width, height, extraX, minX;
  } cases[] = {
      {INT32_MAX - 15, 15, 0, 0}, {40, INT32_MAX, 0, 0}, {-30, 15, 0, 0},    {40, 15, INT32_MAX, 0},
      {40, 15, 0, INT32_MIN},     {32767, 32767, 0, 0},  {1004, 4077, 0, 0}, {2028, 2029, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    plat::ClearMessageBoxLog();
    plat::ResetClosePostCount();
    // Emptied first, so that finding it empty afterwards shows the refusal came before the map was
    // allocated.
    scene->vecBlockCell.clear();
    LoadedStage.nWidth = c.width;
    LoadedStage.nHeight = c.height;
    LoadedStage.nScrollExtraX = c.extraX;
    LoadedStage.nScrollMinX = c.minX;
    LoadedStage.bScrollMinX = 1;
    scene->SetStage(0, 1);
    const auto boxes = plat::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "メモリ不足により、ステージの初期設定に失敗しました！");
    EXPECT_EQ(plat::ClosePostCount(), 1);
    EXPECT_TRUE(scene->vecBlockCell.empty());
  }
}

TEST_F(StageSetup, AStageWithoutProtagonistIsReportedNotCrashed) {
  LoadedStage.vecPlacedChara.clear();
  scene->SetStage(0, 1);
  EXPECT_GE(plat::ClosePostCount(), 1);
  // Even after the reported failure the scene holds one player entry.
  EXPECT_EQ(scene->vecPlayer.size(), 1u);
}

}  // namespace
