// Ranking registration as the stage-clear state takes it from the keys, for each registration
// option: F3 registers while the clear waits (options 0 and 1), the confirming button registers as
// it leaves (options 2 and 3); options 0 and 2 ask for the name in the dialog, 1 and 3 take the
// option's fixed name. The stage is cleared by a play frame and every state call runs as the game
// thread does, with the ranking display on its own thread ended by button 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "records/rank_book.h"
#include "records/replay_record.h"
#include "records/small_records.h"
#include "wait_fixture.h"

namespace clear_registration_test {

class ClearRegistration : public WaitFixture {
 protected:
  void SetUp() override {
    WaitFixture::SetUp();
    savedBook = RankBook;
    savedOptions = OptionData;
    dir->Write("user_data/free/.keep", "");
    SystemData.bExtraLife = 0;
    SceneManager.bRanking = 1;
    SceneManager.nPlayKind = 2;
    SystemData.ModeEntries[2].RankKinds = {1, 0, 0, 0, 0};
    LoadedStage.vecResultSwitch = {1, 1, 1, 1, 1};
    LoadedStage.nClearSetting31 = 0;  // the clear waits for the button
    LoadedStage.bClearBanner = 0;
    SaveData.SetStageFile("data\\stg4\\demo.stg4_000", 0, 0, 0);
    OptionData.strRankingName = "fix";
    StandInWindow::nameAnswer = "new";
  }
  void TearDown() override {
    RankBook = savedBook;
    OptionData = savedOptions;
    WaitFixture::TearDown();
  }
  // One call of the scene's state on a game thread, with button 1 as given and the keys scripted
  // by frame (F3 is read straight from the keyboard, the ranking display polls its own frames).
  void StateCall(std::uint16_t buttons) {
    RunAsGameThread([this, buttons] { Frame(buttons); });
  }
  // A play frame in which a command asks for the clear.
  void ClearByAFrame() {
    scene->nState = kPlayPlaying;
    scene->nPendingResult = kStepClear;
    StateCall(0);
    ASSERT_EQ(scene->nState, kPlayClear);
  }
  // Keys by frame: F3 from the first frame while `f3` is set; button 1 in the ranking display's
  // third frame.
  void Keys(bool f3) {
    frameKeys.Restart();
    frameKeys.down = [f3](int f, int vk) { return (f3 && vk == plat::VK_F1 + 2) || (vk == 'Z' && f == 3); };
  }

  cRankBook savedBook;
  cOptionData savedOptions;
};

TEST_F(ClearRegistration, TheClearStatesKeysRegisterByTheOption) {
  struct Case {
    int mode;
    bool tableFull;                 // the result enters no table
    std::vector<int> soundsOnF3;    // F3 held while the clear waits
    std::vector<int> soundsOnExit;  // button 1 once the clear may be left
    int dialogs;
    const char* name;  // the name registered, "" for none
  } cases[] = {
      {0, false, {16, 1}, {1}, 1, "new"},  {1, false, {16, 1}, {1}, 0, "fix"}, {2, false, {}, {16, 1}, 1, "new"},
      {3, false, {}, {16, 1}, 0, "fix"},   {3, true, {}, {1}, 0, ""},         {1, true, {}, {1}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "option " << c.mode << (c.tableFull ? ", table full" : ""));
    RankBook.SetDefaults();
    if (c.tableFull)
      for (int i = 0; i < kRankRows; ++i) RankBook.Tables[0].Insert("top", 100);
    OptionData.nRankingMode = c.mode;
    SaveData.nRankValue0 = 0;
    SaveData.nScore = 10;
    StandInWindow::nameRequests = 0;
    Keys(false);
    ClearByAFrame();
    ASSERT_EQ(scene->bRankIn, c.tableFull ? 0 : 1);

    StandInWindow::sounds.clear();
    Keys(true);
    StateCall(0);
    EXPECT_EQ(Sounds(), c.soundsOnF3);
    EXPECT_EQ(scene->nState, kPlayClear) << "F3 does not leave the clear";
    StateCall(0);
    EXPECT_EQ(Sounds(), c.soundsOnF3) << "F3 still held: nothing more";

    StandInWindow::sounds.clear();
    Keys(false);
    StateCall(0);
    StateCall(1);
    EXPECT_EQ(Sounds(), c.soundsOnExit);
    EXPECT_EQ(scene->nState, kPlayFadeOut);
    EXPECT_EQ(StandInWindow::nameRequests, c.dialogs);
    EXPECT_EQ(scene->bRegistered, *c.name ? 1 : 0);
    if (*c.name) {
      EXPECT_EQ(RankBook.Tables[0].Entries[0].strName, c.name);
      EXPECT_EQ(RankBook.Tables[0].Entries[0].nValue, 10);
      EXPECT_TRUE(dir->Exists("user_data/free/demo.rkg"));
    } else {
      EXPECT_EQ(RankBook.Tables[0].Entries[0].strName, "top");
    }
    std::filesystem::remove(dir->Path() + "/user_data/free/demo.rkg");
  }
}

// The ranking display after F3 polls no replay key: F1 pressed and let go while the table shows
// saves nothing, and is not remembered for later; F1 still held as the table closes saves once the
// result reads its keys again. A table that took the key would be told so at once: from the first
// save it asked for, F1 is let go and Z closes the table.
TEST_F(ClearRegistration, F1WhileTheRankingTableShowsIsDroppedAndAKeyHeldAsItClosesSaves) {
  SystemData.bReplay = 1;
  OptionData.nRankingMode = 1;  // F3 registers under the fixed name: no dialog
  const struct {
    const char* what;
    int lastF1Frame;  // F1 is down from the table's first frame to this one
    std::vector<int> saves;
  } cases[] = {
      {"F1 let go before the table closes", 3, {}},
      {"F1 held as the table closes", 1000, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RankBook.SetDefaults();
    SaveData.nRankValue0 = 0;
    SaveData.nScore = 10;
    StandInWindow::replaySaves.clear();
    Keys(false);
    ClearByAFrame();
    ASSERT_FALSE(ReplayCurrent.ValuesA.empty()) << "the play frame recorded the attempt";
    ASSERT_EQ(scene->bRankIn, 1);

    // F3 in the result's frame (1); the table shows from frame 2 and Z closes it in frame 4.
    frameKeys.Restart();
    frameKeys.down = [last = c.lastF1Frame](int f, int vk) {
      if (StandInWindow::replaySavesFromTheTable > 0) return vk == 'Z';
      return (f == 1 && vk == plat::VK_F1 + 2) || (f >= 2 && f <= last && vk == plat::VK_F1) || (vk == 'Z' && f == 4);
    };
    StateCall(0);
    ASSERT_EQ(scene->bRegistered, 1) << "the table was shown";
    ASSERT_EQ(StandInWindow::replaySavesFromTheTable, 0)
        << "the ranking table after a registration takes no replay key, yet F1 while it showed asked to save";
    StateCall(0);  // the result's next frame
    EXPECT_EQ(StandInWindow::replaySaves, c.saves);
    EXPECT_EQ(scene->nState, kPlayClear);
    std::filesystem::remove(dir->Path() + "/user_data/free/demo.rkg");
  }
  ReplayCurrent.Reset();
  ReplayPrevious.Reset();
}

// A result entered by itself (the option's automatic registration) shows its table as the result is
// left, and the stage fades out right after it: the fade reads no replay key, so F1 held as the
// table closes, or pressed again during the fade, saves nothing.
TEST_F(ClearRegistration, AfterTheTableOfAResultEnteredByItselfTheFadeSavesNothing) {
  SystemData.bReplay = 1;
  OptionData.nRankingMode = 3;  // entered by itself under the fixed name
  RankBook.SetDefaults();
  SaveData.nRankValue0 = 0;
  SaveData.nScore = 10;
  Keys(false);
  ClearByAFrame();
  ASSERT_FALSE(ReplayCurrent.ValuesA.empty()) << "the play frame recorded the attempt";
  ASSERT_EQ(scene->bRankIn, 1);
  StateCall(0);
  ASSERT_EQ(scene->nState, kPlayClear);

  // Button 1 leaves the result in its frame (1); F1 is down from the table's second frame on, Z
  // closes the table in frame 4.
  frameKeys.Restart();
  frameKeys.down = [](int f, int vk) { return (f >= 2 && vk == plat::VK_F1) || (vk == 'Z' && f == 4); };
  StateCall(1);
  ASSERT_EQ(scene->bRegistered, 1) << "the table was shown";
  ASSERT_EQ(scene->nState, kPlayFadeOut);
  StateCall(0);
  frameKeys.down = nullptr;
  StateCall(0);
  frameKeys.down = [](int, int vk) { return vk == plat::VK_F1; };
  StateCall(0);
  EXPECT_EQ(scene->nState, kPlayFadeOut);
  EXPECT_TRUE(StandInWindow::replaySaves.empty()) << "a save asked for from the table or the fade";
  std::filesystem::remove(dir->Path() + "/user_data/free/demo.rkg");
  ReplayCurrent.Reset();
  ReplayPrevious.Reset();
}

}  // namespace clear_registration_test
