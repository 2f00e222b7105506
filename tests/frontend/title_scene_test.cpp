// The title scene: its menu of the project's title items, what each item starts, the save-slot
// list of "continue", and new stories.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "draw/dd_blit.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "front_fixture.h"
#include "frontend/new_story.h"
#include "frontend/save_slot_access.h"
#include "frontend/slot_info.h"
#include "frontend/title_scene.h"
#include "platform/messages.h"
#include "play/scene_manager.h"
#include "records/save_data.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "shell/menu_cursor.h"
#include "shell/window_requests.h"

namespace title_scene {

using plat::VK_DOWN;
using plat::VK_LEFT;
using plat::VK_RIGHT;
using plat::VK_UP;
// Plays the title scene frame by frame with simulated key presses and checks its state number, the
// requests it posts and pixels of the back buffer. The scene reads global objects (SystemData,
// SaveData, SceneManager, SlotInfoList), so a test fills these in before EnterMenu runs the first
// frame. In nState, 1 is the menu, 2 the slot list and 3 the way out to nNextMode. Slot files are
// not touched: SlotFake stands in for their access functions, answers from its static members and
// records what the scene asked for.
constexpr int kDecide = 'Z';
constexpr int kCancel = 'X';

// What the slot-file code would answer: slots listed as holding a save, and what was asked.
struct SlotFake {
  // The lambdas in Install capture nothing, so answers and records have to be static. They outlive
  // a test, which is why SetUp resets them one by one before it installs the fake.
  static std::vector<int> saved;
  static std::vector<int> loaded;
  static std::vector<std::vector<int>> drawn;  // x, y, first, rows
  static bool loadWorks;
  static bool challengeFile;
  static void Install() {
    SaveSlotAccess a;
    a.loadSlotList = [](std::list<cSlotInfo>& list) {
      int i = 0;
      // Compares the position in the list with the saved slots and writes the flag of each entry,
      // so an old flag is cleared too: with saved = {2} the third entry gets 1 and the others 0.
      for (cSlotInfo& s : list) s.bExists = std::find(saved.begin(), saved.end(), i++) != saved.end();
    };
    a.drawSlotList = [](DDSURFACEDATA*, int x, int y, std::list<cSlotInfo>&, int first, int rows) {
      // Nothing is painted here. The recorded position, first slot and row count are what the
      // tests read back.
      drawn.push_back({x, y, first, rows});
    };
    a.loadSlot = [](cSaveData& save, int slot) {
      loaded.push_back(slot);
      // The slot number is worked into the map position so that a test can tell which slot reached
      // the save: slot 2 gives 102. A failing load leaves the save as it was.
      if (loadWorks) save.nMapX = 100 + slot;
      return loadWorks;
    };
    a.loadChallenge = [](cSaveData& save) {
      // A score that no other code here sets, which shows that the record came from the challenge
      // file and was not reset afterwards.
      if (challengeFile) save.nScore = 4321;
      return challengeFile;
    };
    SetSaveSlotAccess(a);
  }
};
std::vector<int> SlotFake::saved;
std::vector<int> SlotFake::loaded;
std::vector<std::vector<int>> SlotFake::drawn;
bool SlotFake::loadWorks = true;
bool SlotFake::challengeFile = false;

class TitleTest : public FrontTest {
 protected:
  void SetUp() override {
    FrontTest::SetUp();
    SlotFake::saved = {2};
    SlotFake::loaded.clear();
    SlotFake::drawn.clear();
    SlotFake::loadWorks = true;
    SlotFake::challengeFile = false;
    SlotFake::Install();
    // The slot list is global and may still carry flags from an earlier test.
    // WithoutSlotFilesEverySlotIsEmpty depends on these zeros, as nothing fills the list there.
    for (cSlotInfo& s : SlotInfoList) s.bExists = 0;
    SystemData.bPictureTitle = 0;
    SaveData.Reset();
    SceneManager.nMode = kModeTitle;
  }
  void TearDown() override {
    SetSaveSlotAccess({});
    // One test resizes the global list to 3, 25 and 99 slots; the usual length has to be back
    // before the next test.
    SlotInfoList.resize(kStorySlots);
    FrontTest::TearDown();
  }
  cTitleScene* Title() { return static_cast<cTitleScene*>(SceneManager.lpTitle); }
  // Starts the title and lets it fade in.
  void EnterMenu() {
    Frame();
    ASSERT_NE(Title(), nullptr);
    ASSERT_TRUE(RunUntilState(kModeTitle, 1));
    Frame();  // the menu draws its cursor from here on
  }
  // Takes entry numbers of SystemData.TitleMenu, not rows. Call it before EnterMenu, since the
  // scene gathers its rows when it starts.
  void EnableOnly(std::initializer_list<int> entries) {
    for (cCmdEntry& e : SystemData.TitleMenu) e.bEnabled = 0;
    for (int n : entries) SystemData.TitleMenu[static_cast<std::size_t>(n)].bEnabled = 1;
  }
};

TEST_F(TitleTest, ShowsTheEnabledItemsInAWindowOverTheTitlePicture) {
  EnableOnly({0, 2, 5});
  EnterMenu();
  cTitleScene* t = Title();
  // nItem translates a row into an entry number; disabled entries leave no gap, so row 1 holds
  // entry 2 and row 2 holds entry 5.
  ASSERT_EQ(t->nItemCount, 3);
  EXPECT_EQ(t->nItem[0], 0);
  EXPECT_EQ(t->nItem[1], 2);
  EXPECT_EQ(t->nItem[2], 5);
  EXPECT_EQ(RequestsOf(WM_GAME_BGM), std::vector<plat::WPARAM>{0});
  // The menu window: the longest text ("オプション", 5 characters) x 32 + 34 wide, 3 rows of 32 + 2.
  ASSERT_EQ(SceneSurfaces.size(), 1u);
  // 5 * 32 + 34 is 194 and 3 * 32 + 2 is 98. With the window at (192, 240), its last frame pixel
  // is at offset (193, 97), and offset 194 already shows the title picture.
  EXPECT_EQ(SceneSurfaces[0].nWidth, 5 * 32 + 34);
  EXPECT_EQ(SceneSurfaces[0].nHeight, 3 * 32 + 2);
  EXPECT_EQ(PalAt(10, 10), kTitleColour);
  EXPECT_EQ(PalAt(192, 240 + 50), 240);  // the window's frame
  EXPECT_EQ(PalAt(192 + 193, 240 + 97), 240);
  EXPECT_EQ(PalAt(192 + 194, 240 + 50), kTitleColour);
  EXPECT_EQ(PalAt(192 + 40, 240 + 3), kWindowColour);
  // The cursor picture on the first row.
  EXPECT_EQ(PalAt(192 + 16, 240 + 16), kCursorColour);
  Frame({VK_DOWN});
  EXPECT_EQ(PalAt(192 + 16, 240 + 48), kCursorColour);
  EXPECT_NE(PalAt(192 + 16, 240 + 16), kCursorColour);
}

// The menu never ends up without a row: entry 0 is shown although it is disabled. One row gives a
// height of 32 + 2 = 34.
TEST_F(TitleTest, WithEveryItemDisabledTheFirstEntryIsShownAlone) {
  EnableOnly({});
  EnterMenu();
  EXPECT_EQ(Title()->nItemCount, 1);
  EXPECT_EQ(Title()->nItem[0], 0);
  EXPECT_EQ(SceneSurfaces[0].nHeight, 34);
  EXPECT_EQ(SceneSurfaces[0].nWidth, 5 * 32 + 34);  // "はじめから"
}

TEST_F(TitleTest, TheCursorComesBackOnTheItemChosenLast) {
  // nGameType is an entry number and has to be turned into a row. With {0, 1, 4, 5, 6} entry 5 is
  // found in row 3. Entry 2 is missing there, but 2 is below the five rows and is used as the row
  // itself; with {0, 1, 5} a missing 3 is past the three rows and gives row 0.
  struct Case {
    std::vector<int> enabled;
    int gameType;
    int row;
  } cases[] = {
      {{0, 1, 2, 3, 4, 5, 6}, 5, 5},                     // back from the options
      {{0, 1, 4, 5, 6}, 5, 3},       {{0, 1, 5}, 3, 0},  // an item no longer shown, past the last row: the first row
      {{0, 1, 4, 5, 6}, 2, 2},                           // one not shown that is a row number stays that row
      {{0, 1, 2, 3, 4, 5, 6}, 6, 6},
  };
  for (const Case& c : cases) {
    SceneManager.Release();
    SceneManager.nMode = kModeTitle;
    for (cCmdEntry& e : SystemData.TitleMenu) e.bEnabled = 0;
    for (int n : c.enabled) SystemData.TitleMenu[static_cast<std::size_t>(n)].bEnabled = 1;
    // Has to be set before EnterMenu, because the starting row is worked out while the scene
    // starts.
    SceneManager.nGameType = c.gameType;
    EnterMenu();
    EXPECT_EQ(MenuCursor.lpTop->nY, c.row) << "game type " << c.gameType;
    EXPECT_EQ(PalAt(192 + 16, 240 + 32 * c.row + 16), kCursorColour) << "game type " << c.gameType;
  }
}

TEST_F(TitleTest, PictureMenuShowsTheItemsRowsCentredOnTheirPicture) {
  SystemData.bPictureTitle = 1;
  EnableOnly({1, 3, 6});
  EnterMenu();
  const int x = 288 - kGameModeWidth / 2;
  // The extra 32 pixels are the column for the cursor, left of the item pictures. That is why the
  // colours are probed at x + 40, eight pixels into the picture, and the cursor at x + 16.
  EXPECT_EQ(SceneSurfaces[0].nWidth, kGameModeWidth + 32);
  // The picture's row follows the entry number and not the menu row: rows 0, 1 and 2 show the
  // pictures of entries 1, 3 and 6.
  EXPECT_EQ(PalAt(x + 40, 240 + 5), kGameModeColour + 1);
  EXPECT_EQ(PalAt(x + 40, 240 + 32 + 5), kGameModeColour + 3);
  EXPECT_EQ(PalAt(x + 40, 240 + 64 + 5), kGameModeColour + 6);
  EXPECT_EQ(PalAt(x + 16, 240 + 16), kCursorColour);
  EXPECT_EQ(PalAt(x + 16, 240 + 48), kTitleColour) << "the picture's left column is transparent";
}

TEST_F(TitleTest, AMenuPictureLostWithTheDeviceIsDrawnAgain) {
  EnterMenu();
  // Wiping the surface first makes sure that the window colour found below comes from a new
  // drawing and not from the old contents.
  DDFillSurface(&SceneSurfaces[0], 0);
  SceneSurfaces[0].bLost = 1;
  Frame();
  EXPECT_EQ(SceneSurfaces[0].bLost, 0);
  EXPECT_EQ(PalAt(192 + 40, 240 + 3), kWindowColour);
}

struct ChoiceCase {
  int entry;
  int openAnswer;
  int nextMode;  // -1: the menu stays
  int playKind;  // -1: unchanged
  // 0 means that no request is checked for this case.
  plat::UINT request;
};

TEST_F(TitleTest, EachItemStartsItsGame) {
  // The replay case then expects 0, which differs from the 7 put into bRanking beforehand, so a
  // missing copy from ModeEntries is noticed.
  SystemData.ModeEntries[3].bRanking = 0;
  const ChoiceCase cases[] = {
      {0, 0, kModeWorldMap, 0, 0},
      {2, 0, kModeChallenge, 1, 0},
      {3, 1, kModePlay, 2, WM_GAME_OPENSTAGE},
      {3, 0, -1, 2, WM_GAME_OPENSTAGE},  // the dialog was cancelled
      {4, 1, kModePlay, 3, WM_GAME_OPENREPLAY},
      {4, 0, -1, 3, WM_GAME_OPENREPLAY},
      {5, 0, kModeOption, -1, 0},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "entry " << c.entry << " answer " << c.openAnswer);
    SceneManager.Release();
    SceneManager.nMode = kModeTitle;
    // 9 lies outside the play kinds 0 to 3 used by the cases. The options case expects this 9 and
    // the 7 below to survive, as it starts no game.
    SceneManager.nPlayKind = 9;
    SceneManager.bRanking = 7;
    SceneManager.nGameType = c.entry;
    openAnswer = c.openAnswer;
    EnterMenu();
    ASSERT_NE(DDRasterOf(&StdSurface[kStdTitle]), nullptr);
    // Drops what was posted while the scene started, so that requests[0] is the sound of the
    // decision.
    requests.clear();
    Frame({kDecide});
    EXPECT_EQ(SceneManager.nGameType, c.entry);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0], (Request{WM_GAME_PLAYSE, 1}));
    if (c.request) {
      EXPECT_EQ(RequestsOf(c.request).size(), 1u);
    }
    // Play kind and ranking flag are set before the dialog answers: a cancelled dialog for entry 3
    // still leaves nPlayKind at 2 while the menu stays.
    EXPECT_EQ(SceneManager.nPlayKind, c.playKind < 0 ? 9 : c.playKind);
    EXPECT_EQ(SceneManager.bRanking,
              c.playKind < 0 ? 7 : SystemData.ModeEntries[static_cast<std::size_t>(c.playKind)].bRanking);
    if (c.nextMode < 0) {
      EXPECT_EQ(Title()->nState, 1);
      Frame();
      EXPECT_EQ(PalAt(192 + 16, 240 + 32 * c.entry + 16), kCursorColour) << "still in the menu";
      continue;
    }
    // The decision only notes the next mode; SceneManager changes over some frames later, when the
    // scene has finished.
    EXPECT_EQ(Title()->nState, 3);
    EXPECT_EQ(SceneManager.nNextMode, c.nextMode);
    ASSERT_TRUE(RunUntilMode(c.nextMode));
    EXPECT_EQ(SceneManager.nPrevMode, kModeTitle);
    EXPECT_EQ(SceneManager.lpTitle, nullptr);
    EXPECT_EQ(DDRasterOf(&StdSurface[kStdTitle]), nullptr) << "the title's pictures are released with it";
  }
}

TEST_F(TitleTest, QuitClosesTheProgramAndTheMenuStays) {
  SceneManager.nGameType = 6;
  EnterMenu();
  plat::ResetClosePostCount();
  Frame({kDecide});
  EXPECT_EQ(plat::ClosePostCount(), 1);
  EXPECT_EQ(SceneManager.nGameType, 6);
  EXPECT_EQ(Title()->nState, 1);
}

TEST_F(TitleTest, NewStoryStartsOnTheMapWithTheStorysLives) {
  WorldMap.nStartX = 3;
  WorldMap.nStartY = 4;
  struct Case {
    // The life being played is taken off at once: 5 lives start with 4 left, and 1 with 0. With
    // infinite lives both numbers are 999999 and nothing is taken off.
    int infinite, initial, startLives, lives;
  } cases[] = {{1, 5, 999999, 999999}, {0, 5, 5, 4}, {0, 1, 1, 0}};
  for (const Case& c : cases) {
    SaveData.nScore = 77;
    SaveData.nWorldClears = 2;
    SystemData.InfiniteLives[0] = c.infinite;
    SystemData.InitialLives[0] = c.initial;
    NewStory();
    EXPECT_EQ(SaveData.nScore, 0);
    EXPECT_EQ(SaveData.nWorldClears, 0);
    EXPECT_EQ(SaveData.nMapX, 3);
    EXPECT_EQ(SaveData.nMapY, 4);
    EXPECT_EQ(SaveData.nStartLives, c.startLives);
    EXPECT_EQ(SaveData.nLives, c.lives);
  }
  WorldMap.SetDefaults();
}

TEST_F(TitleTest, ChallengeWithoutAFileStartsEveryStageUncleared) {
  SystemData.nChallengeStages = 3;
  SaveData.nScore = 55;
  // A leftover list of the wrong length with a cleared stage, which must be replaced by
  // nChallengeStages pairs of (0, 0).
  SaveData.ChallengeList.assign(1, cIntPair(1, 9));
  SceneManager.nGameType = 2;
  EnterMenu();
  Frame({kDecide});
  EXPECT_EQ(SaveData.nScore, 0);
  ASSERT_EQ(SaveData.ChallengeList.size(), 3u);
  for (const cIntPair& p : SaveData.ChallengeList) {
    EXPECT_EQ(p.nFirst, 0);
    EXPECT_EQ(p.nSecond, 0);
  }
  // With a challenge file its record is kept.
  SlotFake::challengeFile = true;
  // nGameType is not set again: it still holds 2, so the cursor starts on the challenge item once
  // more.
  SceneManager.Release();
  SceneManager.nMode = kModeTitle;
  EnterMenu();
  Frame({kDecide});
  EXPECT_EQ(SaveData.nScore, 4321);
}

TEST_F(TitleTest, ContinueOpensTheSlotListAndLoadsASavedSlot) {
  SceneManager.nGameType = 1;
  EnterMenu();
  Frame({kDecide});
  EXPECT_EQ(Title()->nState, 2);
  EXPECT_EQ(MenuCursor.Stack.size(), 2u);
  Frame();
  ASSERT_FALSE(SlotFake::drawn.empty());
  EXPECT_EQ(SlotFake::drawn.back(), (std::vector<int>{160, 160, 0, 10}));
  EXPECT_EQ(PalAt(160 + 8, 160 + 8), kPointerColour);
  // An empty slot is refused.
  requests.clear();
  Frame({kDecide});
  EXPECT_EQ(RequestsOf(WM_GAME_PLAYSE), std::vector<plat::WPARAM>{3});
  EXPECT_TRUE(SlotFake::loaded.empty());
  EXPECT_EQ(Title()->nState, 2);
  Frame({VK_DOWN});
  // A frame without keys releases the key, so that the next VK_DOWN counts as a new press.
  Frame();
  Frame({VK_DOWN});
  // Slot 2 is two rows of 16 pixels below the first, hence the offset of 32.
  EXPECT_EQ(PalAt(160 + 8, 160 + 32 + 8), kPointerColour);
  requests.clear();
  Frame({kDecide});
  EXPECT_EQ(SlotFake::loaded, std::vector<int>{2});
  EXPECT_EQ(SaveData.nMapX, 102);
  EXPECT_EQ(RequestsOf(WM_GAME_PLAYSE), std::vector<plat::WPARAM>{1});
  EXPECT_EQ(SceneManager.nNextMode, kModeWorldMap);
  EXPECT_EQ(SceneManager.nGameType, 1);
  ASSERT_TRUE(RunUntilMode(kModeWorldMap));
}

TEST_F(TitleTest, ASlotThatCannotBeReadIsRefusedLikeAnEmptyOne) {
  SlotFake::saved = {0};
  SlotFake::loadWorks = false;
  SceneManager.nGameType = 1;
  EnterMenu();
  Frame({kDecide});
  Frame();
  requests.clear();
  Frame({kDecide});
  // The load was tried, unlike for an empty slot, where loaded stays empty; sound and state are
  // the same in both cases.
  EXPECT_EQ(SlotFake::loaded, std::vector<int>{0});
  EXPECT_EQ(RequestsOf(WM_GAME_PLAYSE), std::vector<plat::WPARAM>{3});
  EXPECT_EQ(Title()->nState, 2);
}

TEST_F(TitleTest, CancellingTheSlotListReturnsToContinue) {
  EnableOnly({1, 5, 6});
  SceneManager.nGameType = 1;
  EnterMenu();
  EXPECT_EQ(MenuCursor.lpTop->nY, 0);
  Frame({kDecide});
  // Moves the cursor within the slot list, so that row 0 after cancelling proves that the menu got
  // its own position back from the stack.
  Frame({VK_DOWN});
  requests.clear();
  Frame({kCancel});
  EXPECT_EQ(RequestsOf(WM_GAME_PLAYSE), std::vector<plat::WPARAM>{2});
  EXPECT_EQ(Title()->nState, 1);
  EXPECT_EQ(MenuCursor.Stack.size(), 1u);
  Frame();
  EXPECT_EQ(MenuCursor.lpTop->nY, 0);
  EXPECT_EQ(PalAt(192 + 16, 240 + 16), kCursorColour);
}

TEST_F(TitleTest, TheSlotListShowsAtMostTenRowsAndPagesByNine) {
  // Rows are the slot count, at most 10. A page moves by 9, so the last row of slots 0 to 9
  // becomes the first of slots 9 to 18. Three slots fit on one page, and the first shown slot
  // stays 0.
  struct Case {
    int slots;
    int rows;
    int firstAfterPage;
  } cases[] = {{3, 3, 0}, {25, 10, 9}, {99, 10, 9}};
  for (const Case& c : cases) {
    SlotInfoList.resize(static_cast<std::size_t>(c.slots));
    SceneManager.Release();
    SceneManager.nMode = kModeTitle;
    SceneManager.nGameType = 1;
    // drawn[0] below must be the first drawing of this case, before the page key, and back() the
    // one after it.
    SlotFake::drawn.clear();
    EnterMenu();
    Frame({kDecide});
    Frame();
    Frame({VK_RIGHT});
    ASSERT_GE(SlotFake::drawn.size(), 2u);
    EXPECT_EQ(SlotFake::drawn[0][3], c.rows) << c.slots;
    EXPECT_EQ(SlotFake::drawn.back()[2], c.firstAfterPage) << c.slots;
    EXPECT_EQ(Title()->nSlotRows, c.rows);
    if (c.slots == 3) {
      EXPECT_EQ(MenuCursor.lpTop->nY, 2) << "paging on one page goes to the last slot";
    }
  }
}

TEST_F(TitleTest, WithoutSlotFilesEverySlotIsEmpty) {
  // Takes away the fake that SetUp installed, which leaves the scene without any access functions.
  SetSaveSlotAccess({});
  SceneManager.nGameType = 1;
  EnterMenu();
  Frame({kDecide});
  Frame();
  requests.clear();
  Frame({kDecide});
  EXPECT_EQ(RequestsOf(WM_GAME_PLAYSE), std::vector<plat::WPARAM>{3});
}

}  // namespace title_scene
