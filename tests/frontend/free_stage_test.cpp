// Starting a stage in free play: the save record prepared, the newest numbered file loaded, and
// names that cannot be loaded refused.
#include <gtest/gtest.h>

#include <string>

#include "records/free_stage.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "support/temp_dir.h"

namespace {

class FreeStage : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    StartFreshReport();
    LoadedStage = cStage();
    StageStartCopy = cStage();
    SaveData.Reset();
    SystemData.SetDefaults();
    bDirectStageStart = false;
    dir.Write("data/stg4/.keep", "");
  }
  void TearDown() override { bDirectStageStart = false; }
  void WriteStage(const std::string& rel, int width) {
    cStage s;
    s.SetDefaults();
    s.nWidth = width;
    cEdChara hero;
    hero.nImage = 1;
    hero.nOperator = 0;
    s.vecPlacedChara = {hero};
    ASSERT_TRUE(s.Save((dir.Path() + "/" + rel).c_str()));
  }
};

TEST_F(FreeStage, DirectStartLoadsTheNewestFileWithUnlimitedLives) {
  WriteStage("data/stg4/a.stg4_000", 40);
  WriteStage("data/stg4/a.stg4_002", 42);
  SaveData.nScore = 500;
  bDirectStageStart = true;
  ASSERT_EQ(StartFreeStage("data\\stg4\\a.stg4", 1), 1);
  EXPECT_EQ(LoadedStage.nWidth, 42);
  EXPECT_EQ(SaveData.nScore, 0);  // the record was reset
  EXPECT_EQ(SaveData.nStageNo, 1);
  EXPECT_EQ(SaveData.nSeriesNo, 1);
  EXPECT_EQ(SaveData.nStartLives, 999999);
  EXPECT_EQ(SaveData.nLives, 999999);
  // The stage's file, relative to the program folder, as the save record keeps a stage name.
  EXPECT_EQ(SaveData.strStageFile, "data\\stg4\\a.");
}

TEST_F(FreeStage, FreePlayTakesTheFreeKindsLives) {
  WriteStage("data/stg4/b.stg4_000", 40);
  SystemData.InfiniteLives.assign(4, 0);
  SystemData.InitialLives.assign(4, 0);
  SystemData.InitialLives[2] = 3;
  ASSERT_EQ(StartFreeStage("data\\stg4\\b.stg4_000", 0), 1);
  EXPECT_EQ(SaveData.nStartLives, 3);
  EXPECT_EQ(SaveData.nLives, 2);
}

TEST_F(FreeStage, MissingOrOverlongNamesAreRefused) {
  EXPECT_EQ(StartFreeStage("data\\stg4\\nothing.stg4", 1), 0);
  EXPECT_EQ(StartFreeStage(std::string(300, 'x').c_str(), 0), 0);
  EXPECT_EQ(StartFreeStage(nullptr, 0), 0);
}

}  // namespace
