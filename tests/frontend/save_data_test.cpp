/*
 * Writes progress records to bytes and reads them back, checking that old versions are upgraded
 * and stray values brought into range. Records go through data files held in memory, either from
 * the record's own writer or from SaveBytesAt, which yields the layout of a chosen version. The
 * remaining tests call the record's methods directly for stage names, scores, ranking views,
 * carry-over and stage-start copies. Reading and stepping also depend on the globals SystemData
 * and WorldMap, so a test sets those before the call that uses them.
 */
#include <gtest/gtest.h>

#include <climits>

#include "old_save_bytes.h"
#include "platform/messages.h"
#include "platform/win_types.h"
#include "play/scene_manager.h"
#include "records/record_lists.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "support/temp_dir.h"

namespace {

// The verdict comes from CloseDataFile, not from Read, so sd may already have been changed when
// this returns false.
bool ReadFrom(cSaveData& sd, const std::string& bytes) {
  cDataFile* f = OpenDataMemory(bytes);
  if (!f) return false;
  sd.Read(f);
  return CloseDataFile(f);
}

// The bytes are copied into b before the close, since f is not to be used afterwards.
std::string Write819(cSaveData& sd) {
  cDataFile* f = CreateDataMemory();
  sd.Write(f);
  std::string b = f->Written();
  CloseDataFile(f);
  return b;
}

// Tests change these globals freely and there is no TearDown: the next SetUp puts the defaults
// back.
class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemData.SetDefaults();
    WorldMap = cWorldMap();
    SceneManager.nPlayKind = 0;
    bDirectStageStart = false;
  }
};

TEST_F(SaveDataTest, ResetGivesFreshProgress) {
  cSaveData sd;
  EXPECT_EQ(sd.CarryFlags.size(), 25u);
  EXPECT_EQ(sd.CharaList.size(), 1u);
  EXPECT_EQ(sd.StageClear.size(), 1000u);
  EXPECT_EQ(sd.StageClear[0], 1);
  EXPECT_EQ(sd.Vars.size(), 1001u);
  EXPECT_EQ(sd.nChallengeOpen, 1);
  EXPECT_EQ(sd.nSlot, -1);
  EXPECT_EQ(sd.strRankName, "aaa");
}

TEST_F(SaveDataTest, CurrentVersionRoundTripsByteForByte) {
  cSaveData sd;
  sd.nLives = 3;
  sd.Vars[1000] = -7;
  // With 1, 5, 2 the ranking base gets a suffix: "stage-1.stg4" loses "-1" and its extension, then
  // "_c005" and "_2" go before the dot. With 0, 0, 0 it equals the stage base.
  sd.SetStageFile("stage-1.stg4", 1, 5, 2);
  sd.RecordStageScore("a.", "a.", 0, 0, 0, 500);
  sd.stSaveTime = {2026, 12, 6, 12, 10, 30, 5, 0};
  sd.CharaList[0].Chara.nMaxHp = 44;
  std::string bytes = Write819(sd);
  cSaveData back;
  ASSERT_TRUE(ReadFrom(back, bytes));
  EXPECT_EQ(back.strRankBase, "stage_c005_2.");
  EXPECT_EQ(back.CharaList[0].Chara.nMaxHp, 44);
  EXPECT_EQ(back.stSaveTime.wMinute, 30);
  // Comparing a second write covers the fields that have no expectation of their own above.
  EXPECT_EQ(Write819(back), bytes);
}

TEST_F(SaveDataTest, OlderFilesAreUpgraded) {
  cSaveData src;
  src.StageClear[0] = 0;
  src.Vars.assign(1001, 3);
  cSaveData sd;
  // Version 500 takes several upgrades at once: all 25 carry flags become 1, the first stage
  // counts as cleared although src holds 0, and the 1001 variables come back as 1000.
  ASSERT_TRUE(ReadFrom(sd, SaveBytesAt(500, src)));
  EXPECT_EQ(sd.CarryFlags, std::vector<std::int32_t>(25, 1));
  EXPECT_EQ(sd.StageClear[0], 1);
  EXPECT_EQ(sd.Vars.size(), 1000u);
  EXPECT_EQ(sd.StartVars.size(), 1000u);

  // 803 and 804 are the two sides of one step: up to 803 the first stage is forced to cleared,
  // from 804 the 0 in the file stands.
  cSaveData v803;
  ASSERT_TRUE(ReadFrom(v803, SaveBytesAt(803, src)));
  EXPECT_EQ(v803.StageClear[0], 1);
  cSaveData v804;
  ASSERT_TRUE(ReadFrom(v804, SaveBytesAt(804, src)));
  EXPECT_EQ(v804.StageClear[0], 0);
  EXPECT_EQ(v804.Vars.size(), 1001u);
  // An older file whose stage-clear list is empty still has the first stage cleared.
  src.StageClear.clear();
  cSaveData emptyFlags;
  ASSERT_TRUE(ReadFrom(emptyFlags, SaveBytesAt(803, src)));
  ASSERT_EQ(emptyFlags.StageClear.size(), 1000u);
  EXPECT_EQ(emptyFlags.StageClear[0], 1);
  EXPECT_EQ(emptyFlags.StageClear[1], 0);

  // Best-score entries older than 759 take their stage file name as ranking base.
  src.RecordStageScore("old.", "ignored", 0, 0, 0, 10);
  cSaveData v758;
  ASSERT_TRUE(ReadFrom(v758, SaveBytesAt(758, src)));
  ASSERT_EQ(v758.BestList.size(), 1u);
  EXPECT_EQ(v758.BestList[0].strKey2, "old.");
}

TEST_F(SaveDataTest, CountsAndIndexesFromTheFileAreKeptInRange) {
  cSaveData src;
  src.CarryFlags.assign(3, 1);
  src.nRankKind = 9;
  src.nSlot = 400;
  // Each coordinate is checked on its own: 50 is replaced by the map's start column 4, while row 2
  // fits into 15 rows and stays, so the start row 6 is not used.
  src.nMapX = 50;  // outside a 20-column map
  src.nMapY = 2;
  WorldMap.SetSize(20, 15);
  WorldMap.nStartX = 4;
  WorldMap.nStartY = 6;
  SystemData.nChallengeStages = 3;
  src.ChallengeList.assign(5, cIntPair(1, 99));
  src.nChallengeOpen = 5;
  std::string bytes = SaveBytesAt(819, src);
  // The stage count at reading time decides: five entries are cut to 2, and nChallengeOpen drops
  // from 5 to 2 with them.
  SystemData.nChallengeStages = 2;
  cSaveData sd;
  ASSERT_TRUE(ReadFrom(sd, bytes));
  EXPECT_EQ(sd.CarryFlags.size(), 25u);
  EXPECT_EQ(sd.nRankKind, 0);
  EXPECT_EQ(sd.nSlot, -1);
  EXPECT_EQ(sd.nMapX, 4);
  EXPECT_EQ(sd.nMapY, 2);
  EXPECT_EQ(sd.ChallengeList.size(), 2u);
  EXPECT_EQ(sd.nChallengeOpen, 2);
  // Normalize also lengthens the list when the project has gained stages; the added entries start
  // at 0 and the ones cut earlier do not return.
  SystemData.nChallengeStages = 4;
  sd.Normalize();
  EXPECT_EQ(sd.ChallengeList.size(), 4u);
  EXPECT_EQ(sd.ChallengeList[3].nFirst, 0);
}

TEST_F(SaveDataTest, FixedLengthListsAfterShortAndLongFiles) {
  struct Case {
    int version;
    std::size_t carry, stages, vars;
    std::size_t wantVars;
  } cases[] = {
      {819, 3, 10, 20, 1001},       // short lists are filled up
      {819, 40, 1200, 1500, 1001},  // long ones are cut to the length the program indexes
      {753, 3, 10, 20, 1000},       // files before 754 hold one variable fewer
      {753, 40, 1200, 1500, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.version << " " << c.carry);
    cSaveData src;
    src.CarryFlags.assign(c.carry, 1);
    src.StageClear.assign(c.stages, 1);
    src.Vars.assign(c.vars, 4);
    cSaveData sd;
    ASSERT_TRUE(ReadFrom(sd, SaveBytesAt(c.version, src)));
    EXPECT_EQ(sd.CarryFlags.size(), 25u);
    EXPECT_EQ(sd.StageClear.size(), 1000u);
    EXPECT_EQ(sd.Vars.size(), c.wantVars);
    // Checks the last value that must survive: index 19 when 20 were given, index 1000 or 999 when
    // 1500 were cut.
    EXPECT_EQ(sd.Vars[c.vars < c.wantVars ? c.vars - 1 : c.wantVars - 1], 4);
  }
}

// A final "-1" or "-10" before the extension marks a series and is dropped, so "a-1b-1.x" loses
// only its last "-1"; "-2" stays in the base. The base keeps its dot, and a name without a dot, or
// null, gives an empty one.
TEST_F(SaveDataTest, StageFileNamesGiveTheirBases) {
  struct Case {
    const char* name;
    const char* base;
    int series;
  } cases[] = {{"stg-1.x", "stg.", 1},   {"stg-10.x", "stg.", 1}, {"stg-2.x", "stg-2.", 0},
               {"a-1b-1.x", "a-1b.", 1}, {"nodot", "", 0},        {nullptr, "", 0}};
  for (const auto& c : cases) {
    cSaveData sd;
    sd.SetStageFile(c.name, 0, 0, 0);
    EXPECT_EQ(sd.strStageFile, c.base) << (c.name ? c.name : "null");
    EXPECT_EQ(sd.bSeries, c.series) << (c.name ? c.name : "null");
    EXPECT_EQ(sd.strRankBase, sd.strStageFile);
  }
  // A name as long as a path the program holds keeps all of it (cut, its base would be another
  // stage's, and so would its rankings and replays).
  const std::string longest = "..\\" + std::string(plat::MAX_PATH - 6, 'a') + ".x";
  cSaveData sd;
  sd.SetStageFile(longest.c_str(), 0, 0, 0);
  // The name is 3 + (MAX_PATH - 6) + 2 = MAX_PATH - 1 characters, which leaves room for the
  // terminating zero. Only the final "x" goes: the dots of "..\" must not be taken for the
  // extension.
  EXPECT_EQ(sd.strStageFile, longest.substr(0, longest.size() - 1));
}

TEST_F(SaveDataTest, BestScoresAndTheirTotal) {
  cSaveData sd;
  sd.RecordStageScore("a.", "a.", 0, 0, 0, 100);
  sd.RecordStageScore("b.", "b.", 0, 0, 0, 50);
  // A lower score changes nothing, so the total stays 100 + 50. The 130 below replaces the 100 and
  // adds only the difference: 150 + 30 = 180.
  sd.RecordStageScore("a.", "a.", 0, 0, 0, 80);
  EXPECT_EQ(sd.nTotalScore, 150);
  sd.RecordStageScore("a.", "a.", 0, 0, 0, 130);
  EXPECT_EQ(sd.nTotalScore, 180);
  EXPECT_EQ(sd.GetBestScore("a."), 130);
  EXPECT_EQ(sd.GetBestScore("zz"), 0);

  // A save file can hold any best score or total: they keep the end of int, never wrap.
  sd.nTotalScore = INT_MAX - 10;
  sd.RecordStageScore("c.", "c.", 0, 0, 0, 2000000000);
  EXPECT_EQ(sd.nTotalScore, INT_MAX);
  // The last entry is "c.", added just above. Beating INT_MIN with 5 is a gain of 2147483653, more
  // than int holds, so the difference itself has to be limited as well as the sum.
  sd.BestList.back().nValue4 = INT_MIN;
  sd.nTotalScore = 0;
  sd.RecordStageScore("c.", "c.", 0, 0, 0, 5);
  EXPECT_EQ(sd.nTotalScore, INT_MAX);
}

TEST_F(SaveDataTest, RankingViewSteps) {
  cSaveData sd;
  SystemData.ModeEntries[0].RankKinds = {0, 0, 0, 0, 0};
  sd.nRankKind = 2;
  // With no kind enabled there is nowhere to go: the call must end and leave the kind alone.
  sd.StepRankingView(0, 1);
  EXPECT_EQ(sd.nRankKind, 2);
  SystemData.ModeEntries[0].RankKinds = {0, 0, 0, 1, 0};
  // With kind 3 alone enabled, any step count lands on it, even 0, because the current kind 0 is
  // not enabled.
  for (int steps : {1, 0, -1, 3}) {
    sd.nRankKind = 0;
    sd.StepRankingView(0, steps);
    EXPECT_EQ(sd.nRankKind, 3) << steps;
  }
  // Steps skip the disabled kinds 2 and 3 and wrap at both ends: 4 forward gives 0, 0 backward
  // gives 4.
  SystemData.ModeEntries[0].RankKinds = {1, 1, 0, 0, 1};
  sd.nRankKind = 4;
  sd.StepRankingView(0, 1);
  EXPECT_EQ(sd.nRankKind, 0);
  sd.StepRankingView(0, -1);
  EXPECT_EQ(sd.nRankKind, 4);
}

TEST_F(SaveDataTest, CarryOverStoresAndAppliesOnlyEnabledParameters) {
  cSaveData sd;
  cEdChara def;
  def.nMaxHp = 50;
  def.nPower = 7;
  def.nZ = 5;
  cEdChara target;
  sd.ApplyCarryOver(0, target);  // nothing stored yet
  EXPECT_EQ(target.nMaxHp, 10);

  SystemData.CarryOverFlags.assign(25, 0);
  SystemData.CarryOverFlags[13] = 1;  // maximum HP
  SystemData.CarryOverFlags[11] = 1;  // current HP
  SystemData.CarryOverFlags[23] = 1;  // lives
  sd.StoreCarryOver(0, def, 33, 4, 0, 0, 0, 100, 6, 0);
  sd.ApplyCarryOver(0, target);
  // The maximum HP is carried because flag 13 is set; power and nZ were given as 7 and 5 but are
  // not enabled, so the target keeps its own 0 and 3.
  EXPECT_EQ(target.nMaxHp, 50);
  EXPECT_EQ(target.nPower, 0);
  EXPECT_EQ(target.nZ, 3);
  EXPECT_EQ(sd.nLives, 6);
  // The -1 values show whether an output was written: a parameter that is not enabled, or no
  // longer stored, leaves the caller's variable as it was.
  int hp = -1, sp = -1;
  sd.GetCarryOverExtra(0, &hp, &sp);
  EXPECT_EQ(hp, 33);
  EXPECT_EQ(sp, -1);

  // A miss forgets what the system data resets (current HP and SP by default).
  SystemData.MissResetFlags.assign(25, 0);
  SystemData.MissResetFlags[11] = 1;
  sd.ResetFlagged();
  hp = -1;
  sd.GetCarryOverExtra(0, &hp, &sp);
  EXPECT_EQ(hp, -1);

  // A second protagonist has nothing to carry and closes nothing.
  plat::ResetClosePostCount();
  // The record has one protagonist, so index 1 is past the end of its list; the calls must return
  // without posting a close.
  sd.StoreCarryOver(1, def, 1, 1, 0, 0, 0, 0, 0, 0);
  sd.ApplyCarryOver(1, target);
  sd.GetCarryOverExtra(1, &hp, &sp);
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

TEST_F(SaveDataTest, StageStartCopiesAreRestoredByTheKindOfPlay) {
  cSaveData sd;
  sd.Vars[5] = 1;
  sd.nLives = 3;
  sd.nRankValue0 = 10;
  sd.StoreStageStart();
  sd.Vars[5] = 2;
  sd.nLives = 1;
  sd.nRankValue0 = 99;
  // Kind 0 restores the variables only when this setting is on. The ranking value comes back
  // either way, and the lives stay at 1.
  SystemData.bRestoreVarsStory = 0;
  sd.RestoreStageStart(0);
  EXPECT_EQ(sd.Vars[5], 2);
  EXPECT_EQ(sd.nRankValue0, 10);
  EXPECT_EQ(sd.nLives, 1);
  SystemData.bRestoreVarsStory = 1;
  sd.RestoreStageStart(0);
  EXPECT_EQ(sd.Vars[5], 1);
  sd.Vars[5] = 2;
  // Kind 1 brings back the lives as well, 3 instead of 1.
  sd.RestoreStageStart(1);
  EXPECT_EQ(sd.Vars[5], 1);
  EXPECT_EQ(sd.nLives, 3);
}

TEST_F(SaveDataTest, SavingGoesThroughATemporaryFile) {
  // Must exist before the first Save, as the relative file names below resolve inside it.
  TempDir dir;
  cSaveData sd;
  sd.nLives = 8;
  ASSERT_EQ(sd.Save("Story01.dat"), 1);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Story01.dat"});  // no temporary left, hidden or not
  cSaveData back;
  ASSERT_EQ(back.Load("Story01.dat"), 1);
  EXPECT_EQ(back.nLives, 8);
  // A missing folder is not created; the save fails and returns 0.
  EXPECT_EQ(sd.Save("no_such_folder/Story01.dat"), 0);
}

}  // namespace
