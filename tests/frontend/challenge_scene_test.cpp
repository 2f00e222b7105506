// The challenge list driven frame by frame: how many rows it has and shows, choosing a stage, a
// stage that cannot be loaded, and the way back to the title.
#include <gtest/gtest.h>

#include "frontend/challenge_scene.h"
#include "platform/virtual_keys.h"
#include "play/scene_manager.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "scene_fixture.h"
#include "shell/menu_cursor.h"

namespace {

using namespace scene_colours;
using plat::VK_DOWN;
using plat::VK_UP;
constexpr int VK_Z = 'Z';
constexpr int VK_X = 'X';
constexpr int VK_C = 'C';

class ChallengeScene : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The lives and ranking tests below set entry 1 of InfiniteLives, InitialLives and
    // ModeEntries, the same number as this play kind.
    SceneManager.nPlayKind = 1;
    // The stage count goes in before Normalize, so the save record is brought into order against
    // twelve stages and not against whatever count was there before.
    SystemData.nChallengeStages = 12;
    SaveData.Normalize();
  }
  // Sets the modes by hand as if the title had just been left, then runs frames until the scene
  // reaches state 1, the state in which the list takes keys. A failed ASSERT here ends only this
  // helper, not the test that called it.
  void Enter() {
    SceneManager.nPrevMode = kModeTitle;
    SceneManager.nMode = kModeChallenge;
    Frame();
    ASSERT_TRUE(RunUntilState(1));
  }
  cChallengeScene* Scene() { return static_cast<cChallengeScene*>(SceneManager.lpChallenge); }
  // Gives the scene at most 30 frames to leave. If it never does, the mode returned is still
  // kModeChallenge, so the caller's comparison fails instead of the test hanging.
  int LeaveMode() {
    for (int i = 0; i < 30 && SceneManager.nMode == kModeChallenge; ++i) Frame();
    return SceneManager.nMode;
  }
};

TEST(ChallengeStageFiles, TheStageNumberHasTwoDigits) {
  EXPECT_EQ(ChallengeStageFile(1), "data\\stg4\\c01-1.stg4");
  EXPECT_EQ(ChallengeStageFile(7), "data\\stg4\\c07-1.stg4");
  EXPECT_EQ(ChallengeStageFile(12), "data\\stg4\\c12-1.stg4");
}

TEST_F(ChallengeScene, RowsAreTheOpenStagesOrAllAndTenShowAtMost) {
  // The row count is the smaller of 10 and count - top: 12 stages from top 5 leave 7 rows, while
  // from top 2 they still fill all 10.
  const struct {
    int allOpen, open, top, count, rows;
  } cases[] = {{0, 3, 0, 3, 3}, {1, 3, 0, 12, 10}, {1, 3, 5, 12, 7}, {0, 12, 2, 12, 10}};
  for (const auto& c : cases) {
    SceneManager.Release();
    SystemData.bChallengeAllOpen = c.allOpen;
    SaveData.nChallengeOpen = c.open;
    SceneManager.nChallengeStage = c.top;
    SceneManager.nChallengeTop = c.top;
    Enter();
    EXPECT_EQ(Scene()->nListCount, c.count) << &c - cases;
    EXPECT_EQ(Scene()->nListRows, c.rows) << &c - cases;
    EXPECT_EQ(Scene()->nListTop, c.top) << &c - cases;
  }
}

// The challenge list asks for the music of slot 2.
TEST_F(ChallengeScene, AsksForTheMusicOfItsSlot) {
  Enter();
  EXPECT_EQ(MusicSlots(), std::vector<int>{2});
}

TEST_F(ChallengeScene, TheListStopsAtItsEnds) {
  SystemData.bChallengeAllOpen = 0;
  SaveData.nChallengeOpen = 3;
  Enter();
  Tap(VK_UP);
  EXPECT_EQ(MenuCursor.lpTop->nY, 0);
  // Five taps are more than the two steps available in a three-row list, so ending at row 2 shows
  // that the cursor neither wraps nor runs on.
  for (int i = 0; i < 5; ++i) Tap(VK_DOWN);
  EXPECT_EQ(MenuCursor.lpTop->nY, 2);
  // Rows are 32 pixels apart and the first is at 160, so row 2 is drawn at 160 + 2 x 32 = 224.
  EXPECT_EQ(MenuCursor.lpTop->nDrawY, 160 + 64);
  EXPECT_EQ(SaveData.strStageFile, "data\\stg4\\c03.") << "moving loads the row's stage information";
}

TEST_F(ChallengeScene, ChoosingAStageStartsItWithTheChallengeLives) {
  WriteStage("data/stg4/c02-1.stg4_000");
  // The stage in play is already taken from the stock, so 4 starting lives leave 3. Infinite lives
  // set both numbers to 999999, without the subtraction, and ignore the initial 4.
  const struct { int infinite, initial, start, lives; } cases[] = {{0, 4, 4, 3}, {1, 4, 999999, 999999}};
  for (const auto& c : cases) {
    SceneManager.Release();
    MenuCursor.Reset();
    SceneManager.nChallengeStage = 0;
    SceneManager.nChallengeTop = 0;
    SystemData.InfiniteLives[1] = c.infinite;
    SystemData.InitialLives[1] = c.initial;
    Enter();
    Tap(VK_DOWN);
    // Drops the requests made by the cursor move, so that only the sound of the choice is left to
    // compare.
    ClearRequests();
    Tap(VK_Z);
    EXPECT_EQ(Sounds(), std::vector<int>{1});
    EXPECT_EQ(LeaveMode(), kModePlay);
    EXPECT_EQ(SceneManager.nPrevMode, kModeChallenge);
    // The scene counts rows from 0 and the save record counts stages from 1, so the second row is
    // 1 here and 2 in nStageNo.
    EXPECT_EQ(SceneManager.nChallengeStage, 1);
    EXPECT_EQ(SaveData.nStageNo, 2);
    EXPECT_EQ(SaveData.nSeriesNo, 1);
    EXPECT_EQ(SaveData.bSeries, 1);
    EXPECT_EQ(SaveData.strStageFile, "data\\stg4\\c02.");
    EXPECT_EQ(SaveData.nStartLives, c.start) << &c - cases;
    EXPECT_EQ(SaveData.nLives, c.lives) << &c - cases;
  }
  // Coming back, the cursor is on the stage last chosen.
  SceneManager.Release();
  Enter();
  EXPECT_EQ(MenuCursor.lpTop->nY, 1);
}

TEST_F(ChallengeScene, AStageThatCannotBeLoadedIsRefusedAndTheListStays) {
  // This test writes no stage file, so choosing the first row asks for a file that does not exist.
  Enter();
  ClearRequests();
  Tap(VK_Z);
  EXPECT_EQ(Sounds(), std::vector<int>{3});
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "ステージファイル data\\stg4\\c01-1.stg4 が読み込めません！");
  EXPECT_EQ(Scene()->nState, 1);
}

TEST_F(ChallengeScene, CancelReturnsToTheTitle) {
  Enter();
  ClearRequests();
  Tap(VK_X);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  EXPECT_EQ(LeaveMode(), kModeTitle);
  EXPECT_EQ(SceneManager.nPrevMode, kModeChallenge);
  EXPECT_EQ(MenuCursor.Stack.size(), 1u);
}

TEST_F(ChallengeScene, ClearedStagesShowTheirSignAndTheCursorItsPicture) {
  SaveData.ChallengeList[1].nFirst = 1;
  SaveData.ChallengeList[1].nSecond = 4321;
  Enter();
  Frame();
  // The cleared sign sits after the label, (characters of system text 0 + 4) x 32 from the left.
  const int signX = (4 + 4) * 32;
  // With signX at 256, the sign is looked for at (261, 197) in the second row, which belongs to
  // ChallengeList[1]. The same spot one row up must not show it, since the first stage has no
  // clear recorded.
  EXPECT_EQ(Pixel(signX + 5, 160 + 32 + 5), kClearedSign);
  EXPECT_NE(Pixel(signX + 5, 160 + 5), kClearedSign);
  EXPECT_EQ(Pixel(32 + 5, 160 + 5), kListCursor);
  Tap(VK_DOWN);
  EXPECT_EQ(Pixel(32 + 5, 160 + 32 + 5), kListCursor);
  EXPECT_NE(Pixel(32 + 5, 160 + 5), kListCursor);
}

TEST_F(ChallengeScene, HoldingButtonThreeTogglesTheRankingsOnce) {
  Enter();
  ClearRequests();
  for (int i = 0; i < 4; ++i) Frame({VK_C});
  EXPECT_EQ(SaveData.bRankShown, 1);
  EXPECT_EQ(Sounds(), std::vector<int>{6});
  SystemData.ModeEntries[1].bRanking = 0;
  // A frame without keys releases the button. Without it the next frame would only continue the
  // hold and would not count as a new press.
  Frame();
  Frame({VK_C});
  EXPECT_EQ(SaveData.bRankShown, 0) << "without rankings the panel is hidden";
}

}  // namespace
