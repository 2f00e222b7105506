// Story slots of the versions on both sides of each upgrade step of the save record that sets a
// value, loaded over a game in progress: loading a slot does not clear the progress record first, so
// a member an old file lacks takes the step's value only because the step sets it, not the value of
// the game played before. Each slot file is written from the hand-made table of the save record's
// fields and lists and loaded through the story menu's slot loading.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "records/save_data.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "support/record_tables.h"
#include "support/version_test.h"

namespace save_slot_versions {

// A save record the readers keep as it is: map position, ranking kind, facing and slot inside their
// ranges, one stored protagonist without flows or conditions.
rv::Filling SaveFilling() {
  rv::Filling fill;
  fill.fixed = {{"nMapX", 4},       {"nMapY", 6},    {"nChallengeOpen", 1}, {"nParentSrc", 0}, {"nParentIdx", 0},
                {"nImageKind", 2},  {"nScale", 3},   {"nAnimeSet", 21},     {"nOpt17", -1},    {"nCharaEffect", 22},
                {"nDieEffect", 23}, {"nEffect", 24}, {"nRankKind", 2},      {"nMapFacing", 3}, {"nSlot", 5}};
  fill.lengths = {{"CharaList", 1}, {"Conds", 0}, {"Flows", 0}, {"BestList", 0}, {"ChallengeList", 0}};
  return fill;
}

class SaveSlotVersions : public rv::VersionTest {
 protected:
  void SetUp() override {
    rv::VersionTest::SetUp();
    SystemData.SetDefaults();
    WorldMap = cWorldMap();
    SaveData.Reset();
    dir.Write("user_data/story/.keep", "");
  }
  void TearDown() override {
    SaveData.Reset();
    SystemData.SetDefaults();
    rv::VersionTest::TearDown();
  }
};

TEST_F(SaveSlotVersions, StepsSetTheirValuesOverTheGameInProgress) {
  struct Row {
    int from;  // the first version that holds the member
    const char* name;
    std::int32_t cSaveData::*member;
    std::int32_t older;   // what the step gives a file older than `from`
    std::int32_t played;  // what the game in progress holds
  };
  const Row rows[] = {
      {166, "nBgmOption", &cSaveData::nBgmOption, 1, 5},    {169, "bAutoSave", &cSaveData::bAutoSave, 0, 1},
      {182, "nRankValue3", &cSaveData::nRankValue3, 0, 70}, {182, "nRankValue4", &cSaveData::nRankValue4, 0, 80},
      {190, "bMapReturn", &cSaveData::bMapReturn, 0, 1},    {191, "nMapBackX", &cSaveData::nMapBackX, 0, 3},
      {191, "nMapBackY", &cSaveData::nMapBackY, 0, 4},      {194, "nMapFacing", &cSaveData::nMapFacing, 0, 2},
  };
  for (const Row& r : rows) {
    for (int v : {r.from - 1, r.from}) {
      SCOPED_TRACE(std::string(r.name) + " version " + std::to_string(v));
      // The game in progress: a current slot loaded first.
      rv::Filling current = SaveFilling();
      current.fixed[r.name] = r.played;
      rv::Values playedValues;
      dir.Write("user_data/story/Story01.dat", rv::FileAt(rv::SaveDataFile, 819, current, playedValues));
      ASSERT_EQ(SaveData.LoadSlot(0), 1);
      ASSERT_EQ(SaveData.*r.member, r.played);

      rv::Values written;
      dir.Write("user_data/story/Story02.dat", rv::FileAt(rv::SaveDataFile, v, SaveFilling(), written));
      ASSERT_EQ(SaveData.LoadSlot(1), 1);
      if (v < r.from) {
        EXPECT_EQ(SaveData.*r.member, r.older);
      } else {
        EXPECT_EQ(SaveData.*r.member, written.numbers.at(r.name));
      }
    }
  }
}

// The lists an old file holds otherwise: before 501 no carry flags (all 25 are then set), before 754
// one game variable fewer (the variables and the stage-start copy of them are then 1000 long); from
// those versions on the file's lists stand and the stage-start copy keeps its length.
TEST_F(SaveSlotVersions, CarryFlagsAndVariablesOfOldFiles) {
  struct Row {
    int version;
    bool fileFlags;         // the file's flags stand; otherwise all 25 are 1
    std::size_t vars;       // variables read
    std::size_t startVars;  // length of the stage-start copy afterwards
  };
  const Row rows[] = {
      {500, false, 1000, 1000}, {501, true, 1000, 1000}, {753, true, 1000, 1000}, {754, true, 1001, 1001}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version);
    // The game in progress, with a stage started: its carry flags all 0, its variables and their
    // stage-start copy 1001 long.
    rv::Filling current = SaveFilling();
    current.lengths["CarryFlags"] = 25;
    current.lengths["Vars"] = 1001;
    for (int i = 0; i < 25; ++i) current.fixed["CarryFlags[" + std::to_string(i) + "]"] = 0;
    rv::Values playedValues;
    dir.Write("user_data/story/Story01.dat", rv::FileAt(rv::SaveDataFile, 819, current, playedValues));
    ASSERT_EQ(SaveData.LoadSlot(0), 1);
    SaveData.StoreStageStart();
    ASSERT_EQ(SaveData.StartVars.size(), 1001u);

    // The old file: carry flags 0, 1, 0, 1, … where it holds them, and the variables of its time
    // (1001 written to every version, the last of them lost before 754).
    rv::Filling old = SaveFilling();
    old.lengths["CarryFlags"] = 25;
    old.lengths["Vars"] = 1001;
    for (int i = 0; i < 25; ++i) old.fixed["CarryFlags[" + std::to_string(i) + "]"] = i % 2;
    rv::Values written;
    dir.Write("user_data/story/Story02.dat", rv::FileAt(rv::SaveDataFile, r.version, old, written));
    ASSERT_EQ(SaveData.LoadSlot(1), 1);
    ASSERT_EQ(SaveData.CarryFlags.size(), 25u);
    for (std::size_t i = 0; i < 25; ++i)
      EXPECT_EQ(SaveData.CarryFlags[i], r.fileFlags ? static_cast<int>(i % 2) : 1) << i;
    ASSERT_EQ(SaveData.Vars.size(), r.vars);
    EXPECT_EQ(SaveData.Vars[999], written.numbers.at("Vars[999]"));
    if (r.vars == 1001) {
      EXPECT_EQ(SaveData.Vars[1000], written.numbers.at("Vars[1000]"));
    }
    EXPECT_EQ(SaveData.StartVars.size(), r.startVars);
  }
}

}  // namespace save_slot_versions
