// The option scene: the list of the project's option entries with the user's values, editing them
// in place with their immediate effects, the name dialog, and what leaving the scene applies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/global_objects.h"
#include "front_fixture.h"
#include "frontend/option_scene.h"
#include "play/scene_manager.h"
#include "records/system_data.h"
#include "shell/bgm.h"
#include "shell/menu_cursor.h"
#include "shell/sound.h"
#include "shell/wave_fixture.h"
#include "shell/window_requests.h"

namespace {

using plat::VK_DOWN;
using plat::VK_UP;
constexpr int kDecide = 'Z';
constexpr int kCancel = 'X';

class OptionTest : public FrontTest {
 protected:
  void SetUp() override {
    FrontTest::SetUp();
    OptionData.SetDefaults();
    SceneManager.nMode = kModeOption;
    SceneManager.nGameType = 5;
  }
  void TearDown() override {
    Bgm.Release();
    OptionData.SetDefaults();
    FrontTest::TearDown();
  }
  cOptionScene* Scene() { return static_cast<cOptionScene*>(SceneManager.lpOption); }
  void EnterList() {
    ASSERT_TRUE(RunUntilState(kModeOption, 1));
    Frame();
  }
  // Moves the cursor down to row n of the list and opens it.
  void Open(int row) {
    for (int i = 0; i < row; ++i) {
      Frame({VK_DOWN});
      Frame();
    }
    Frame({kDecide});
  }
  void Press(int vk) {
    Frame({vk});
    Frame();
  }
  // Pixels of a rectangle of the screen that are not the window pattern.
  int Ink(int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += PalAt(x, y) != kWindowColour;
    return n;
  }
  int RowY(int row) const { return 96 + 16 * row; }
};

TEST_F(OptionTest, ListsTheEnabledEntriesWithTheirValuesUnderTheHeading) {
  SystemData.OptionMenu[1].bEnabled = 0;
  Frame();
  EXPECT_EQ(RequestsOf(WM_GAME_BGM), std::vector<plat::WPARAM>{3});
  EnterList();
  ASSERT_EQ(Scene()->nItemCount, 5);
  EXPECT_EQ(Scene()->nItem[1], 2);
  EXPECT_EQ(PalAt(0, 0), 240);  // the frame around the screen
  EXPECT_EQ(PalAt(639, 479), 240);
  // The heading "オプション" (5 characters of 32 pixels) centred on 320.
  EXPECT_GT(Ink(240, 32, 160, 32), 100);
  EXPECT_EQ(Ink(100, 32, 130, 32), 0);
  EXPECT_EQ(Ink(410, 32, 130, 32), 0);
  // Entry texts at x 64, values at x 208, one 16-pixel row each; "もどる" has no value.
  for (int row = 0; row < 5; ++row) EXPECT_GT(Ink(64, RowY(row), 48, 16), 10) << row;
  for (int row = 0; row < 4; ++row) EXPECT_GT(Ink(208, RowY(row), 16, 16), 5) << row;
  EXPECT_EQ(Ink(208, RowY(4), 200, 16), 0);
  EXPECT_EQ(Ink(64, RowY(5), 200, 16), 0);
  EXPECT_EQ(PalAt(48 + 8, RowY(0) + 8), kPointerColour);
}

// The heading is the title menu's option item, whatever it says: nine characters of 32 pixels
// centred on 320 reach from 176 to 464.
TEST_F(OptionTest, TheHeadingIsTheTitleMenusOptionItem) {
  SystemData.TitleMenu[5].strText = "オプション設定画面";
  EnterList();
  EXPECT_GT(Ink(176, 32, 48, 32), 50);
  EXPECT_GT(Ink(416, 32, 48, 32), 50);
  EXPECT_EQ(Ink(100, 32, 70, 32), 0);
  EXPECT_EQ(Ink(470, 32, 70, 32), 0);
}

// No entry enabled: the colour scheme entry alone. More than six enabled: the first six.
TEST_F(OptionTest, TheListHoldsOneToSixEntries) {
  for (auto& e : SystemData.OptionMenu) e.bEnabled = 0;
  EnterList();
  ASSERT_EQ(Scene()->nItemCount, 1);
  EXPECT_EQ(Scene()->nItem[0], 0);
  EXPECT_GT(Ink(64, RowY(0), 48, 16), 10);
  EXPECT_GT(Ink(208, RowY(0), 16, 16), 5) << "the colour scheme's number";
  EXPECT_EQ(Ink(64, RowY(1), 200, 16), 0);

  SceneManager.Release();
  for (auto& e : SystemData.OptionMenu) e.bEnabled = 1;
  SystemData.OptionMenu.resize(8, SystemData.OptionMenu[0]);
  EnterList();
  EXPECT_EQ(Scene()->nItemCount, 6);
  EXPECT_GT(Ink(64, RowY(5), 48, 16), 10);
  EXPECT_EQ(Ink(64, RowY(6), 200, 32), 0) << "the seventh and eighth are left out";
}

TEST_F(OptionTest, AnEmptyRankingModeNameShowsNothing) {
  SystemData.RankRegModes[2].clear();
  OptionData.nRankingMode = 2;
  EnterList();
  EXPECT_EQ(Ink(208, RowY(3), 300, 16), 0);
  OptionData.nRankingMode = 1;
  SceneManager.Release();
  EnterList();
  EXPECT_GT(Ink(208, RowY(3), 300, 16), 20);
}

// The music entry reads "ON" (two characters of 16 pixels) when on and "OFF" (three) when off.
TEST_F(OptionTest, MusicShowsOnOrOff) {
  OptionData.bTitleBgm = 1;
  EnterList();
  EXPECT_GT(Ink(208, RowY(1), 32, 16), 20);
  EXPECT_EQ(Ink(240, RowY(1), 32, 16), 0) << "ON";
  OptionData.bTitleBgm = 0;
  SceneManager.Release();
  EnterList();
  EXPECT_GT(Ink(240, RowY(1), 16, 16), 10) << "OFF";
}

TEST_F(OptionTest, ValuesWrapAtBothEnds) {
  struct Case {
    int row;
    int start;
    int key;
    int want;
  } cases[] = {
      {0, 23, VK_UP, 0},   {0, 0, VK_DOWN, 23}, {1, 1, VK_UP, 0},   {1, 0, VK_DOWN, 1}, {2, 10, VK_UP, 0},
      {2, 0, VK_DOWN, 10}, {3, 3, VK_UP, 0},    {3, 0, VK_DOWN, 3}, {2, 4, VK_UP, 5},
  };
  std::int32_t* values[] = {&OptionData.nPalette, &OptionData.bTitleBgm, &OptionData.nSeVolume,
                            &OptionData.nRankingMode};
  for (const Case& c : cases) {
    SceneManager.Release();
    SceneManager.nMode = kModeOption;
    *values[c.row] = c.start;
    EnterList();
    Open(c.row);
    ASSERT_EQ(Scene()->nSubState, 2);
    Press(c.key);
    EXPECT_EQ(*values[c.row], c.want) << "row " << c.row << " from " << c.start;
    Press(kDecide);
    EXPECT_EQ(*values[c.row], c.want) << "deciding keeps the value";
    EXPECT_EQ(Scene()->nSubState, 1);
  }
}

TEST_F(OptionTest, EditingShowsBothCursorsAndReturnsToTheItem) {
  EnterList();
  Open(2);
  EXPECT_EQ(MenuCursor.Stack.size(), 2u);
  Frame();
  EXPECT_EQ(PalAt(48 + 8, RowY(2) + 8), kItemMarkColour);
  EXPECT_EQ(PalAt(192 + 8, RowY(2) + 8), kPointerColour);
  Press(VK_UP);
  EXPECT_EQ(OptionData.nSeVolume, 8);
  Press(kDecide);
  EXPECT_EQ(MenuCursor.Stack.size(), 1u);
  EXPECT_EQ(MenuCursor.lpTop->nY, 2);
  EXPECT_EQ(PalAt(48 + 8, RowY(2) + 8), kPointerColour);
}

TEST_F(OptionTest, CancellingAVolumeEditRestoresTheVolumeOfEverySlot) {
  dir->Write("s.wav", PcmWave(1, 22050, 8, Square8(200, 100)));
  ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
  SoundSlots.assign(3, SOUNDSLOT{});
  for (SOUNDSLOT& slot : SoundSlots) ASSERT_TRUE(SoundCreate(&slot, "s.wav", 2, SoundVolumeForLevel(7)));
  auto volumes = [] {
    std::vector<int> v;
    for (SOUNDSLOT& slot : SoundSlots)
      for (int i = 0; i < slot.nCount; ++i) v.push_back(SoundGetVolume(&slot, i));
    return v;
  };
  EnterList();
  Open(2);
  Press(VK_UP);
  Press(VK_UP);
  EXPECT_EQ(volumes(), std::vector<int>(6, -30)) << "the volume changes while it is edited";
  requests.clear();
  Press(kCancel);
  EXPECT_EQ(RequestsOf(WM_GAME_PLAYSE), std::vector<plat::WPARAM>{2});
  EXPECT_EQ(OptionData.nSeVolume, 7);
  EXPECT_EQ(volumes(), std::vector<int>(6, -150));
  EXPECT_EQ(Scene()->nSubState, 1);
  EXPECT_EQ(SceneManager.nMode, kModeOption) << "cancelling an edit does not leave the scene";
  for (SOUNDSLOT& slot : SoundSlots) SoundFree(&slot);
  SoundRelease();
  SoundSlots.clear();
}

TEST_F(OptionTest, TheNameDialogEditsTheOptionName) {
  nameAnswer = "XYZ";
  EnterList();
  const int before = Ink(208, RowY(4), 64, 16);
  requests.clear();
  Open(4);
  EXPECT_EQ(RequestsOf(WM_GAME_NAMEDLG).size(), 1u);
  EXPECT_EQ(OptionData.strRankingName, "XYZ");
  EXPECT_EQ(Scene()->nSubState, 1);
  EXPECT_NE(Ink(208, RowY(4), 64, 16), before) << "the screen shows the new name";
}

TEST_F(OptionTest, LeavingWritesTheOptionsAndReturnsToTheTitle) {
  for (bool byBackItem : {true, false}) {
    SCOPED_TRACE(byBackItem ? "back item" : "cancel");
    SceneManager.Release();
    SceneManager.nMode = kModeOption;
    dir->Write("user_data/Option.dat", "");
    OptionData.nPalette = 0;
    OptionData.nSeVolume = 3;
    EnterList();
    Open(0);
    Press(VK_UP);
    Press(kDecide);
    if (byBackItem) {
      Open(5);
    } else {
      Frame({kCancel});
    }
    EXPECT_EQ(SceneManager.nNextMode, kModeTitle);
    ASSERT_TRUE(RunUntilMode(kModeTitle));
    EXPECT_EQ(SceneManager.nPrevMode, kModeOption);
    EXPECT_EQ(SceneManager.lpOption, nullptr);
    cOptionData saved;
    ASSERT_EQ(saved.Load("user_data\\Option.dat"), 1);
    EXPECT_EQ(saved.nPalette, 1);
    EXPECT_EQ(saved.nSeVolume, 3);
  }
}

TEST_F(OptionTest, LeavingSwitchesTheMusicAsTheOptionSays) {
  struct Case {
    bool running;
    int musicOn;
    bool runningAfter;
    bool titleAsksAgain;
  } cases[] = {
      {true, 0, false, true},  // switched off: the music stops at once
      {false, 1, true, true},  // switched on again: the title music starts again
      {true, 1, true, false},  // unchanged: the music that plays goes on
      {false, 0, false, false},
  };
  // The title's music is the option screen's and goes on across the two screens.
  SystemData.BgmNo[0] = SystemData.BgmNo[3] = 1;
  SystemData.BgmKeep[0] = SystemData.BgmKeep[3] = 1;
  for (const Case& c : cases) {
    SceneManager.Release();
    SceneManager.nMode = kModeOption;
    Bgm.Release();
    if (c.running) Bgm.Init(1, BgmOggTable, BgmMidiTable, kBgmSlots);
    OptionData.bTitleBgm = c.musicOn;
    EnterList();
    Frame({kCancel});
    requests.clear();
    ASSERT_TRUE(RunUntilMode(kModeTitle));
    EXPECT_EQ(Bgm.m_bInit != 0, c.runningAfter) << c.running << c.musicOn;
    EXPECT_EQ(RequestsOf(WM_GAME_BGM).size(), c.titleAsksAgain ? 1u : 0u) << c.running << c.musicOn;
  }
}

// Each screen asks for the music of its slot as it is entered; the request is skipped, so that the
// music that plays goes on, only when it names the same music as the request before it and both
// have the continue flag set. From the options (slot 3) back to the title (slot 0):
TEST_F(OptionTest, TheMusicGoesOnOnlyWhenThisAndTheLastRequestBothKeepIt) {
  const struct {
    const char* what;
    int optionMusic, optionKeep, titleMusic, titleKeep;
    bool titleAsks;
  } cases[] = {
      {"the same music, both keep it", 1, 1, 1, 1, false},
      {"the same music, kept by the title only", 1, 0, 1, 1, true},
      {"the same music, kept by the options only", 1, 1, 1, 0, true},
      {"another music, both keep it", 1, 1, 2, 1, true},
      {"no music, both keep it", 0, 1, 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SystemData.BgmNo[3] = c.optionMusic;
    SystemData.BgmKeep[3] = c.optionKeep;
    SystemData.BgmNo[0] = c.titleMusic;
    SystemData.BgmKeep[0] = c.titleKeep;
    // As at start-up, the music playing and left on by the options.
    SceneManager.Release();
    SceneManager.nMode = kModeOption;
    SceneManager.nLastBgm = 0;
    SceneManager.bLastBgmKeep = 0;
    Bgm.Release();
    Bgm.Init(1, BgmOggTable, BgmMidiTable, kBgmSlots);
    OptionData.bTitleBgm = 1;
    requests.clear();
    EnterList();
    EXPECT_EQ(RequestsOf(WM_GAME_BGM), std::vector<plat::WPARAM>{3}) << "the options ask for their slot's music";
    Frame({kCancel});
    requests.clear();
    ASSERT_TRUE(RunUntilMode(kModeTitle));
    EXPECT_EQ(RequestsOf(WM_GAME_BGM), c.titleAsks ? std::vector<plat::WPARAM>{0} : std::vector<plat::WPARAM>{})
        << "the title's requests for its slot 0";
  }
}

}  // namespace
