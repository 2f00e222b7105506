// Starting a stage in free play: the save record prepared, the newest numbered file loaded, and
// names that cannot be loaded refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "play/scene_manager.h"
#include "records/free_stage.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/app_init.h"
#include "shell/system_ini.h"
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
  void TearDown() override {
    bDirectStageStart = false;
    SystemIni.FreeStage[0] = '\0';
    SceneManager.nMode = SceneManager.nPrevMode = SceneManager.nGameType = 0;
    SceneManager.nPlayKind = SceneManager.bRanking = 0;
  }
  // The start-up with a stage named in System.ini or on the command line.
  bool StartNamed(const char* name) {
    std::strncpy(SystemIni.FreeStage, name, sizeof SystemIni.FreeStage - 1);
    SceneManager.nMode = SceneManager.nPrevMode = SceneManager.nGameType = 0;
    SceneManager.nPlayKind = SceneManager.bRanking = 0;
    return StartNamedStage();
  }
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

// A stage named at start-up: its newest file is played at once, on its own (a series name such as
// w-1 plays no next stage: the record says it is no series), as free play from the title.
TEST_F(FreeStage, AStageNamedAtStartUpIsPlayedAtOnceOnItsOwn) {
  WriteStage("data/stg4/w-1.stg4_000", 40);
  WriteStage("data/stg4/w-1.stg4_001", 41);
  ASSERT_TRUE(StartNamed("data\\stg4\\w-1.stg4"));
  EXPECT_EQ(LoadedStage.nWidth, 41);
  EXPECT_STREQ(SystemIni.FreeStage, "data\\stg4\\w-1.stg4_001");
  EXPECT_TRUE(bDirectStageStart);
  EXPECT_EQ(SaveData.bSeries, 0);
  EXPECT_EQ(SaveData.nLives, 999999);
  EXPECT_EQ(SceneManager.nMode, 4);
  EXPECT_EQ(SceneManager.nPrevMode, 0);
  EXPECT_EQ(SceneManager.nGameType, 3);
  EXPECT_EQ(SceneManager.nPlayKind, 2);
  EXPECT_EQ(SceneManager.bRanking, 1);
}

// A name without a file: the report line, and the title comes. A file that is there and cannot be
// read ends the start after the loader's message.
TEST_F(FreeStage, AStageNamedAtStartUpThatIsMissingOrUnreadable) {
  ASSERT_TRUE(StartNamed("data\\stg4\\none.stg4"));
  EXPECT_NE(ReadReport().find("「data\\stg4\\none.stg4」の読み込みに失敗しました！"), std::string::npos) << ReadReport();
  EXPECT_EQ(SystemIni.FreeStage[0], '\0');
  EXPECT_FALSE(bDirectStageStart);
  EXPECT_EQ(SceneManager.nMode, 0);

  dir.Write("data/stg4/bad.stg4_000", "broken");
  EXPECT_FALSE(StartNamed("data\\stg4\\bad.stg4"));
  EXPECT_EQ(SceneManager.nMode, 0);
  EXPECT_EQ(SceneManager.nGameType, 0);
}

}  // namespace
