// Loading a stage for play: the outcomes and their messages, numbered files, the start copy, and a
// broken file never reaching the loaded stage.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "records/database.h"
#include "records/palette.h"
#include "records/palette_context.h"
#include "records/stage_loader.h"
#include "shell/game_threads.h"
#include "stage_fixtures.h"
#include "support/temp_dir.h"

namespace {

class StageLoad : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    StartFreshReport();
    UseProjectPalettes();
    Database.Reset();
    CommonPalette = cPalette();
    LoadedStage = cStage();
    StageStartCopy = cStage();
  }
  void TearDown() override {
    LoadedStage = cStage();
    StageStartCopy = cStage();
  }
  // A playable stage: a protagonist placed and a width that tells the files apart.
  static cStage Playable(int width) {
    cStage s;
    s.nWidth = width;
    s.vecPlacedChara = {Protagonist(2, 3)};
    return s;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : plat::GetMessageBoxLog()) out.push_back(b.text);
    return out;
  }
};

TEST_F(StageLoad, Outcomes) {
  cStage playable = Playable(33);
  cStage nobody;
  std::string current = StageFileAt(playable, 819, true);
  std::string wrongEnd = StageFileAt(playable, 174, false) + ByteBuilder().I32(5).bytes;
  struct Case {
    const char* what;
    std::string bytes;
    int result;
    std::string box;
    int closes;
  } cases[] = {
      {"172 without end code", StageFileAt(playable, 172, false), 1, "", 0},
      {"173 end code not tested", StageFileAt(playable, 173, true), 1, "", 0},
      {"173 wrong end code not tested", StageFileAt(playable, 173, false) + ByteBuilder().I32(5).bytes, 1, "", 0},
      {"current", current, 1, "", 0},
      {"174 wrong end code", wrongEnd, 0, "ステージファイル data\\stg4\\s.stg4_000 が破損しています！", 1},
      {"too short for its end code", ByteBuilder().I32(819).I16(0).bytes, 0,
       "ステージファイル data\\stg4\\s.stg4_000 が破損しています！", 1},
      {"newer version", ByteBuilder().I32(820).Bytes(current.substr(4)).bytes, 0,
       "ステージファイル data\\stg4\\s.stg4_000 の読み込みに失敗しました！", 0},
      {"broken inside", current.substr(0, 600) + ByteBuilder().I32(STAGE_END_CODE).bytes, 0,
       "ステージファイル data\\stg4\\s.stg4_000 の読み込みに失敗しました！", 0},
      {"no protagonist", StageFileAt(nobody, 819, true), 0, "主人公が配置されていないのでプレイできません！", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartFreshReport();
    LoadedStage = cStage();
    dir.Write("data/stg4/s.stg4_000", c.bytes);
    EXPECT_EQ(LoadStageForPlay("data\\stg4\\s.stg4_000", 0, &StageStartCopy), c.result);
    auto boxes = Boxes();
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(LoadedStage.nWidth, 33);
      EXPECT_EQ(LoadedStage.bLoadOk, 1);
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], c.box);
    }
    EXPECT_EQ(plat::ClosePostCount(), c.closes);
  }
}

TEST_F(StageLoad, BrokenFileLeavesTheLoadedStage) {
  cStage first = Playable(21);
  dir.Write("data/stg4/a.stg4_000", StageFileAt(first, 819, true));
  ASSERT_EQ(LoadStageForPlay("data\\stg4\\a.stg4_000", 0, nullptr), 1);
  std::string broken = StageFileAt(first, 819, true);
  broken = broken.substr(0, broken.size() - 40) + ByteBuilder().I32(STAGE_END_CODE).bytes;
  dir.Write("data/stg4/b.stg4_000", broken);
  EXPECT_EQ(LoadStageForPlay("data\\stg4\\b.stg4_000", 0, nullptr), 0);
  EXPECT_EQ(LoadedStage.nWidth, 21);
  EXPECT_EQ(LoadedStage.vecPlacedChara.size(), 1u);
}

TEST_F(StageLoad, HighestNumberedFileAndTheStartCopy) {
  dir.Write("data/stg4/w-1.stg4_001", StageFileAt(*std::make_unique<cStage>(Playable(1)), 819, true));
  cStage seven = Playable(7);
  seven.vecResultSwitch = {0, 1, 0, 1, 0};
  seven.vecVarName.resize(4);
  dir.Write("data/stg4/w-1.stg4_007", StageFileAt(seven, 819, true));
  for (const char* given : {"data\\stg4\\w-1.stg4_001", "data\\stg4\\w-1.stg4_000", "data\\stg4\\w-1.stg4"}) {
    SCOPED_TRACE(given);
    StageStartCopy = cStage();
    ASSERT_EQ(LoadStageForPlay(given, 1, &StageStartCopy), 1);
    EXPECT_EQ(LoadedStage.nWidth, 7);
    EXPECT_EQ(LoadedStage.strFileName, "data\\stg4\\w-1.stg4_007");
    EXPECT_EQ(LoadedStage.bFindNumbered, 1);
    // The start copy holds the settings and sub-records, and no definitions.
    EXPECT_EQ(StageStartCopy.nWidth, 7);
    EXPECT_EQ(StageStartCopy.vecResultSwitch, seven.vecResultSwitch);
    EXPECT_EQ(StageStartCopy.vecVarName.size(), 4u);
    EXPECT_TRUE(StageStartCopy.vecPlacedChara.empty());
    EXPECT_TRUE(StageStartCopy.vecPaletteBlock.empty());
  }
  EXPECT_EQ(LoadStageForPlay("data\\stg4\\none.stg4_000", 1, &StageStartCopy), 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(StageLoad, QuitWhileLoadingEndsTheLoadQuietly) {
  cStage big = Playable(9);
  big.vecPlacedBlock.resize(50000);
  dir.Write("data/stg4/q.stg4_000", StageFileAt(big, 819, true));
  plat::PostQuitMessage(7);  // waiting in this thread's queue when the pump starts
  EXPECT_EQ(LoadStageForPlay("data\\stg4\\q.stg4_000", 0, nullptr), 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_NE(LoadedStage.nWidth, 9);
  // The quit is posted again with its code, so the loop that runs this thread ends too.
  plat::MSG msg;
  ASSERT_TRUE(plat::PeekMessageA(&msg, nullptr, 0, 0, plat::PM_REMOVE));
  EXPECT_EQ(msg.message, plat::WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(plat::PeekMessageA(&msg, nullptr, 0, 0, plat::PM_REMOVE));
}

TEST_F(StageLoad, ACancelledLoadDuringClosingEndsQuietly) {
  cStage big = Playable(9);
  big.vecPlacedBlock.resize(50000);
  dir.Write("data/stg4/c.stg4_000", StageFileAt(big, 819, true));
  // The close handling cancels the read and ends the loader while this thread pumps; a read that
  // was cancelled then is no error to show.
  plat::BeginClosing();
  std::atomic<bool> loadReturned{false};
  std::thread closer([&] {
    // The read may be over before this thread first looks: then the close comes after the load.
    while (!thLoad.IsRunning() && !loadReturned) std::this_thread::yield();
    CancelStageLoad();
    thLoad.Exit();
  });
  int result = LoadStageForPlay("data\\stg4\\c.stg4_000", 0, nullptr);
  loadReturned = true;
  closer.join();
  plat::ResetClosingForTests();
  if (result == 0) {
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(LoadedStage.nWidth, 9);
  } else {
    EXPECT_EQ(LoadedStage.nWidth, 9);  // the read was done before the cancel came
  }
  // Cancelled or not, the next load starts afresh.
  EXPECT_EQ(LoadStageForPlay("data\\stg4\\c.stg4_000", 0, nullptr), 1);
  EXPECT_EQ(LoadedStage.nWidth, 9);
}

}  // namespace
