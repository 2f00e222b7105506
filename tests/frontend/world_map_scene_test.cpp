// The world-map scene driven frame by frame: walking, the stages that open by themselves or on the
// decide button, entering a stage, the return from play, and what is drawn.
#include <gtest/gtest.h>

#include <climits>

#include <filesystem>

#include "draw/standard_surfaces.h"
#include "frontend/world_map_scene.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "play/scene_manager.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "records/world_map_links.h"
#include "scene_fixture.h"
#include "shell/menu_cursor.h"

namespace world_map_scene {

using namespace scene_colours;
using plat::VK_DOWN;
using plat::VK_LEFT;
using plat::VK_RIGHT;
using plat::VK_UP;
// Runs the world-map scene on a small map built in memory and checks the figure's cell, the state
// number, the save data, the requests and drawn pixels. MakeMap builds the map, SetUp puts the
// figure at (10, 10), and Enter starts the scene with the mode it is reached from, which decides
// what happens on arrival. In nState, 1 is walking, 2 the confirmation of a stage and 3 the way
// into play. Position and lives are read from SaveData when the scene starts, so they must be set
// before Enter. The last tests call the link functions directly, without a scene.
constexpr int VK_Z = 'Z';  // decide
constexpr int VK_X = 'X';  // cancel
constexpr int VK_C = 'C';  // button 3

// These are indexes into WorldMap.vecTile. Grass is 0, the value of the cells that MakeMap does
// not set.
constexpr int kGrass = 0;
constexpr int kSea = 1;
constexpr int kSeeThrough = 2;

cMapStageLink StageLink(int stageNo, int byButton, int repeat, const char* file) {
  cMapStageLink l;
  l.bSkip = kLinkStage;
  l.nStageNo = stageNo;
  // 0 opens the stage as soon as the figure steps on it, 1 waits for the decide button.
  l.bEnterByButton = byButton;
  l.bRepeat = repeat;
  // The icon equals the stage number, so the view test can tell from the picture which link was
  // drawn.
  l.nIcon = stageNo;
  l.strStageFile = file;
  l.strLabel = "ステージ";
  return l;
}

void AddPoint(int x, int y, const cMapStageLink& link) {
  cMapPoint p;
  p.nX = x;
  p.nY = y;
  p.vecLink = {link};
  // Adding a point may move the earlier ones in memory, so addresses of links are taken only once
  // the map is complete.
  WorldMap.vecPoint.push_back(p);
}

// A 30 x 20 meadow with one sea cell at (11, 9), a wall at (10, 9), a stage that opens by itself at
// (10, 11), one entered by the decide button at (8, 10) and one that needs stage 5 at (14, 10).
void MakeMap() {
  WorldMap = cWorldMap();
  // Has to come before the cells are written: the index below uses nPitch_Shift, a cell being x +
  // (y << shift), which need not be y * 30.
  WorldMap.SetSize(30, 20);
  WorldMap.nBackColor = 20;
  WorldMap.vecTile.assign(3, cMapTile());
  WorldMap.vecTile[kGrass].bWalkable = 1;
  WorldMap.vecTile[kGrass].nImage = 1;
  WorldMap.vecTile[kSea].bWalkable = 0;
  WorldMap.vecTile[kSea].nImage = 0;
  WorldMap.vecTile[kSeeThrough].bWalkable = 1;
  // This tile has no picture of its own, which lets the background show through.
  WorldMap.vecTile[kSeeThrough].nImage = kClearTile;
  WorldMap.vecCell[11 + (9 << WorldMap.nPitch_Shift)] = kSea;
  WorldMap.vecPoint.clear();
  // The order matters: tests address the points by index, this one as vecPoint[0] and the locked
  // one as vecPoint[3].
  AddPoint(10, 11, StageLink(1, 0, 1, "data\\stg4\\a-1.stg4"));
  AddPoint(8, 10, StageLink(2, 1, 0, "data\\stg4\\b-1.stg4"));
  cMapStageLink wall;
  wall.bSkip = kLinkWall;
  AddPoint(10, 9, wall);
  cMapStageLink locked = StageLink(3, 1, 1, "data\\stg4\\c-1.stg4");
  // The link counts only once StageClear[5] is set, which no scene test here does.
  locked.nNeedFlag = 5;
  AddPoint(14, 10, locked);
}

class WorldMapScene : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    MakeMap();
    SaveData.nMapX = 10;
    SaveData.nMapY = 10;
    SaveData.nLives = 3;
    SystemData.InfiniteLives[0] = 0;
    // Only stage a gets a file. Stage b has none unless a test writes it, and one test relies on
    // its loading to fail.
    WriteStage("data/stg4/a-1.stg4_000");
  }
  // Enters the map as from the story menu (no stage starts by itself) and waits for the walk.
  void Enter(int prevMode = kModeStoryMenu) {
    SceneManager.nPrevMode = prevMode;
    SceneManager.nMode = kModeWorldMap;
    // A single frame, enough to create the scene. Tests that want to walk go on with
    // RunUntilState(1).
    Frame();
    ASSERT_NE(Scene(), nullptr);
  }
  cWorldMapScene* Scene() { return static_cast<cWorldMapScene*>(SceneManager.lpWorldMap); }
  // The top of the cursor stack is the figure's cell while walking. With the confirmation open the
  // top is the position in that choice, so X() and Y() then say nothing about the map.
  int X() { return MenuCursor.lpTop->nX; }
  int Y() { return MenuCursor.lpTop->nY; }
};

TEST_F(WorldMapScene, WalkingStopsAtSeaAndWallsButTurnsTheFigure) {
  Enter();
  ASSERT_TRUE(RunUntilState(1));
  const struct {
    int key1, key2;
    int x, y, facing;
  } steps[] = {
      {VK_UP, 0, 10, 10, 1},                                  // the wall at (10, 9)
      {VK_RIGHT, 0, 11, 10, 3},       {VK_UP, 0, 11, 10, 1},  // the sea at (11, 9): only the figure turns
      {VK_LEFT, VK_RIGHT, 10, 10, 2},                         // two directions: left before right
      {VK_DOWN, VK_LEFT, 9, 10, 2},                           // left before down
      {VK_RIGHT, VK_UP, 10, 10, 3},                           // right before up
  };
  for (const auto& s : steps) {
    // A second key of 0 means that one key alone is pressed.
    if (s.key2)
      Frame({s.key1, s.key2});
    else
      Frame({s.key1});
    // A frame without keys lets go of them, so that the next step starts with a new press.
    Frame();
    EXPECT_EQ(X(), s.x) << &s - steps;
    EXPECT_EQ(Y(), s.y) << &s - steps;
    EXPECT_EQ(Scene()->nFacing, s.facing) << &s - steps;
    EXPECT_EQ(SaveData.nMapFacing, s.facing) << "kept for the next visit, " << &s - steps;
    EXPECT_EQ(Scene()->nState, 1) << &s - steps;
  }
  // The figure is back at (10, 10) and stands in cell (9, 7) of the view, so the view starts at 10
  // - 9 = 1 and 10 - 7 = 3.
  EXPECT_EQ(Scene()->nViewX, 1);
  EXPECT_EQ(Scene()->nViewY, 3);
}

// Best scores of stages the map no longer has stop counting towards the total when the map opens:
// a stage taken out of the project, or a link whose keys are gone.
TEST_F(WorldMapScene, TheTotalCountsOnlyStagesStillOnTheMap) {
  const struct {
    const char* file;
    int keyed;
    int score;
  } cleared[] = {{"data\\stg4\\a-1.stg4", 0, 300}, {"data\\stg4\\z-1.stg4", 0, 200}, {"data\\stg4\\a-1.stg4", 1, 50}};
  for (const auto& c : cleared) {
    // Must come first: it sets strStageFile and strRankBase, which the next call passes on as the
    // key of the score.
    SaveData.SetStageFile(c.file, c.keyed, 5, 2);
    SaveData.RecordStageScore(SaveData.strStageFile, SaveData.strRankBase, c.keyed, 5, 2, c.score);
  }
  // Before the map opens all three scores count: 300 + 200 + 50.
  ASSERT_EQ(SaveData.nTotalScore, 550);
  Enter();
  EXPECT_EQ(SaveData.nTotalScore, 300) << "only stage a, unkeyed, is still on the map";
}

// A save file can hold best scores of any size: their total keeps the end of int, never wraps.
TEST_F(WorldMapScene, TheTotalOfHugeBestScoresKeepsTheEndOfInt) {
  // Both stages are on the map, so neither score is dropped, and the sum of 4,000,000,000 is
  // beyond INT_MAX.
  for (const char* file : {"data\\stg4\\a-1.stg4", "data\\stg4\\b-1.stg4"}) {
    SaveData.SetStageFile(file, 0, 0, 0);
    SaveData.RecordStageScore(SaveData.strStageFile, SaveData.strRankBase, 0, 0, 0, 2000000000);
  }
  Enter();
  EXPECT_EQ(SaveData.nTotalScore, INT_MAX);
}

TEST_F(WorldMapScene, TheMapsEdgesHoldTheFigure) {
  // The lower left corner of the 30 x 20 map, whose rows run from 0 to 19. The figure still turns:
  // facing 0 is down, the last key pressed.
  SaveData.nMapX = 0;
  SaveData.nMapY = 19;
  Enter();
  ASSERT_TRUE(RunUntilState(1));
  Tap(VK_LEFT);
  Tap(VK_DOWN);
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(Y(), 19);
  EXPECT_EQ(Scene()->nFacing, 0);
}

TEST_F(WorldMapScene, AStageThatOpensByItselfAsksAndDecliningStepsBack) {
  Enter();
  ASSERT_TRUE(RunUntilState(1));
  ClearRequests();
  // From (10, 10) down onto the stage at (10, 11); declining brings the figure back to the cell it
  // came from.
  Frame({VK_DOWN});
  EXPECT_EQ(Scene()->nState, 2) << "stepping on it opens the confirmation at once";
  Frame();
  EXPECT_EQ(Sounds(), std::vector<int>{1});
  EXPECT_EQ(MenuCursor.lpTop->nY, 1) << "the choice starts on staying";
  Tap(VK_X);
  EXPECT_EQ(Scene()->nState, 1);
  EXPECT_EQ(X(), 10);
  EXPECT_EQ(Y(), 10);
  EXPECT_EQ(SceneManager.nMode, kModeWorldMap);
}

TEST_F(WorldMapScene, EnteringAStagePreparesTheRecordAndStartsPlay) {
  // With lives carried over, the 3 left in the save become 4, as the life about to be played is
  // counted again. Infinite lives win over that and give 999999. Without carrying, the stage
  // starts with the initial 7.
  const struct { int carry, infinite, initial, startLives; } cases[] = {{1, 0, 7, 4}, {1, 1, 7, 999999}, {0, 0, 7, 7}};
  for (const auto& c : cases) {
    SceneManager.Release();
    MenuCursor.Reset();
    SaveData.nMapX = 10;
    SaveData.nMapY = 10;
    SaveData.nLives = 3;
    SystemData.bCarryLives = c.carry;
    SystemData.InfiniteLives[0] = c.infinite;
    SystemData.InitialLives[0] = c.initial;
    Enter();
    ASSERT_TRUE(RunUntilState(1));
    Frame({VK_DOWN});
    Frame();
    // The choice opens on row 1, staying; entering is row 0.
    Tap(VK_UP);  // onto the first choice
    Tap(VK_Z);
    EXPECT_EQ(Scene()->nState, 3) << &c - cases;
    EXPECT_EQ(SceneManager.nNextMode, kModePlay);
    // Limited to 30 frames, so a scene that never leaves makes the checks below fail instead of
    // hanging the test.
    for (int i = 0; i < 30 && SceneManager.nMode == kModeWorldMap; ++i) Frame();
    EXPECT_EQ(SceneManager.nMode, kModePlay);
    EXPECT_EQ(SceneManager.nPrevMode, kModeWorldMap);
    EXPECT_EQ(SaveData.nStartLives, c.startLives) << &c - cases;
    EXPECT_EQ(SaveData.nStageNo, 1);
    EXPECT_EQ(SaveData.nSeriesNo, 1);
    EXPECT_EQ(SaveData.bSeries, 1);
    // The file name "a-1.stg4" is taken apart: the number 1 goes to nSeriesNo, and the name is
    // kept as far as "a" followed by a dot.
    EXPECT_EQ(SaveData.strStageFile, "data\\stg4\\a.");
    EXPECT_EQ(SaveData.nMapX, 10);
    EXPECT_EQ(SaveData.nMapY, 11);
    EXPECT_EQ(SaveData.nMapFacing, 0);
    EXPECT_EQ(GetPlayLink(SaveData), &WorldMap.vecPoint[0].vecLink[0]);
    EXPECT_EQ(MenuCursor.Stack.size(), 1u) << "the fade-out resets the cursor";
  }
}

TEST_F(WorldMapScene, ACleardStageThatCannotBeRepeatedIsNotEntered) {
  // Stage b needs its file here, so that clearing is the one thing that differs between the two
  // rounds.
  WriteStage("data/stg4/b-1.stg4_000");
  for (int cleared : {1, 0}) {
    SceneManager.Release();
    SaveData.nMapX = 8;
    SaveData.nMapY = 10;
    SaveData.StageClear[2] = cleared;
    Enter();
    ASSERT_TRUE(RunUntilState(1));
    ClearRequests();
    Tap(VK_Z);
    EXPECT_EQ(Scene()->nState, cleared ? 1 : 2) << cleared;
  }
}

TEST_F(WorldMapScene, AStageFileThatCannotBeLoadedLeavesTheChoiceOpenButNotEnterable) {
  SaveData.nMapX = 8;
  SaveData.nMapY = 10;
  Enter();
  ASSERT_TRUE(RunUntilState(1));
  Tap(VK_Z);
  ASSERT_EQ(Scene()->nState, 2);
  ASSERT_EQ(Boxes().size(), 1u);
  // SetUp writes no file for stage b, so the load fails and one message box names the path. The
  // choice opens all the same, but choosing to enter leads back to walking.
  EXPECT_EQ(Boxes()[0], "ステージファイル data\\stg4\\b-1.stg4 が読み込めません！");
  Tap(VK_UP);
  Tap(VK_Z);
  EXPECT_EQ(Scene()->nState, 1);
  // kModeTitle is the value nNextMode has while no change of mode is asked for.
  EXPECT_EQ(SceneManager.nNextMode, kModeTitle) << "nothing asked for play";
  EXPECT_EQ(MenuCursor.Stack.size(), 1u) << "the confirmation's position was taken off";
  EXPECT_EQ(X(), 8);
}

TEST_F(WorldMapScene, ArrivingOnAStageThatOpensByItselfStartsIt) {
  // Puts the figure on stage a before the map opens. Arriving from the title skips the question
  // and goes straight to state 3.
  SaveData.nMapY = 11;
  Enter(kModeTitle);
  ASSERT_TRUE(RunUntilState(3));
  EXPECT_EQ(SceneManager.nNextMode, kModePlay);
  // No step led here, so the position to return to is the stage's own cell.
  EXPECT_EQ(SaveData.nMapBackX, 10);
  EXPECT_EQ(SaveData.nMapBackY, 11);

  // Back from the story menu the same stage only asks.
  SceneManager.Release();
  // The first half left kModePlay here, which must not carry over into the second visit.
  SceneManager.nNextMode = kModeTitle;
  Enter(kModeStoryMenu);
  ASSERT_TRUE(RunUntilState(1));
  Frame();
  EXPECT_EQ(Scene()->nState, 2);
}

TEST_F(WorldMapScene, ArrivingOnAStageThatCannotBeLoadedEndsTheProgram) {
  // Removes the file that SetUp wrote. Since the stage would start by itself, there is no choice
  // to fall back on, and the scene asks for the program to close.
  std::filesystem::remove(m_dir->Path() + "/data/stg4/a-1.stg4_000");
  SaveData.nMapY = 11;
  plat::ResetClosePostCount();
  Enter(kModeTitle);
  ASSERT_TRUE(RunUntilState(cScene::kAwaitingClose));
  // Frames that run before the close comes (a slow machine) ask nothing again: one box, one close,
  // and the figure does not go on to the stage's confirmation.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Scene()->nState, cScene::kAwaitingClose);
  EXPECT_EQ(plat::ClosePostCount(), 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "ステージファイル data\\stg4\\a-1.stg4 が読み込めません！");
}

TEST_F(WorldMapScene, BackFromPlayWithoutAClearTheFigureStandsBesideTheStage) {
  for (int cleared : {0, 1}) {
    SceneManager.Release();
    SaveData.nMapX = 10;
    SaveData.nMapY = 11;
    SaveData.nMapBackX = 10;
    SaveData.nMapBackY = 10;
    // Marks a return from play. The scene uses it up on arrival: an uncleared stage sends the
    // figure back to (10, 10), a cleared one leaves it on (10, 11).
    SaveData.bMapReturn = 1;
    SaveData.StageClear[1] = cleared;
    Enter(kModePlay);
    ASSERT_TRUE(RunUntilState(1)) << cleared;
    EXPECT_EQ(SaveData.bMapReturn, 0);
    EXPECT_EQ(Y(), cleared ? 11 : 10) << cleared;
    Frame();
    // In the cleared round the figure stands on a stage that opens by itself and may be repeated,
    // and still it is not asked.
    EXPECT_EQ(Scene()->nState, 1) << "no stage starts or asks again";
    EXPECT_EQ(SceneManager.nNextMode, kModeTitle);
  }
}

TEST_F(WorldMapScene, BackFromPlayWithAutoSaveWritesTheStorysSlot) {
  SaveData.bAutoSave = 1;
  SaveData.nSlot = 4;
  Enter(kModePlay);
  // Slots count from 0 and file names from 1, so slot 4 is Story05. The file is written within the
  // first frame.
  EXPECT_TRUE(m_dir->Exists("user_data/story/Story05.dat"));
  SceneManager.Release();
  // The file of the first visit has to go, or the check below would find it. bAutoSave is still
  // on, so the previous mode alone makes the difference.
  std::filesystem::remove(m_dir->Path() + "/user_data/story/Story05.dat");
  Enter(kModeStoryMenu);
  EXPECT_FALSE(m_dir->Exists("user_data/story/Story05.dat")) << "only after play";
}

TEST_F(WorldMapScene, CancelOpensTheStoryMenu) {
  Enter();
  ASSERT_TRUE(RunUntilState(1));
  Tap(VK_RIGHT);
  ClearRequests();
  Tap(VK_X);
  EXPECT_EQ(Sounds(), std::vector<int>{4});
  // The step to the right shows that the figure's current cell is stored on leaving, and not the
  // one it started from.
  EXPECT_EQ(SaveData.nMapX, 11);
  for (int i = 0; i < 30 && SceneManager.nMode == kModeWorldMap; ++i) Frame();
  EXPECT_EQ(SceneManager.nMode, kModeStoryMenu);
}

// The story menu shares the map's music slot: opened from the map, it asks for that music again
// only when the slot does not keep the music that is already playing.
TEST_F(WorldMapScene, TheStoryMenuGoesOnWithTheMapsMusicWhenItsSlotKeepsIt) {
  for (int keep : {1, 0}) {
    SCOPED_TRACE(::testing::Message() << "keep " << keep);
    SystemData.BgmNo[1] = 2;
    SystemData.BgmKeep[1] = static_cast<std::uint8_t>(keep);
    ClearRequests();
    Enter();
    ASSERT_TRUE(RunUntilState(1));
    Tap(VK_X);
    for (int i = 0; i < 30 && SceneManager.nMode == kModeWorldMap; ++i) Frame();
    ASSERT_EQ(SceneManager.nMode, kModeStoryMenu);
    Frame();  // the menu's first frame
    // The first 1 is the map's own request. With keep set the story menu adds none; without it the
    // same slot is asked for a second time.
    EXPECT_EQ(MusicSlots(), (keep ? std::vector<int>{1} : std::vector<int>{1, 1}));
  }
}

TEST_F(WorldMapScene, HoldingButtonThreeShowsTheRankingsOnce) {
  SaveData.nMapX = 8;  // on the stage entered by the decide button
  Enter();
  ASSERT_TRUE(RunUntilState(1));
  ClearRequests();
  for (int i = 0; i < 5; ++i) Frame({VK_C});
  EXPECT_EQ(SaveData.bRankShown, 1);
  // Five held frames must count as one press. A switch on each frame would also end on 1, so the
  // single sound is what proves it.
  EXPECT_EQ(Sounds(), std::vector<int>{6});
  Frame();
  Frame({VK_C});
  EXPECT_EQ(SaveData.bRankShown, 0);
}

TEST_F(WorldMapScene, TheViewShowsTilesAndTheIconsOfLinksThatCount) {
  SaveData.StageClear[2] = 1;
  Enter();
  ASSERT_TRUE(RunUntilState(1));
  DDSURFACEDATA* view = &StdSurface[67];
  // The view starts at map cell (1, 3) while the figure is at (10, 10). Cell (11, 9) is therefore
  // probed at pixel (10 * 32 + 3, 6 * 32 + 3) = (323, 195).
  auto cell = [&](int mapX, int mapY) { return Pixel((mapX - 1) * 32 + 3, (mapY - 3) * 32 + 3, view); };
  EXPECT_EQ(cell(5, 5), Tile(1));
  EXPECT_EQ(cell(11, 9), Tile(0));
  EXPECT_EQ(cell(10, 11), Icon(1, 0));
  // The second number is the cleared state: stage 2 was marked as cleared above, stage 1 was not.
  EXPECT_EQ(cell(8, 10), Icon(2, 1));
  EXPECT_EQ(cell(14, 10), Tile(1)) << "a link that does not count has no icon";
  EXPECT_EQ(cell(10, 9), Icon(0, 1)) << "the wall's icon; its stage number 0 is always cleared";
}

TEST_F(WorldMapScene, TheBackgroundPictureFollowsTheViewAndStopsAtTheMapsCorner) {
  for (int& c : WorldMap.vecCell) c = kSeeThrough;
  WorldMap.bBackSwitch = 1;
  WorldMap.strBitmap = "bmp\\WorldBack.bmp";
  // With the figure at (12, 10) the view starts at cell (12 - 9, 10 - 7) = (3, 3).
  SaveData.nMapX = 12;
  SaveData.nMapY = 10;
  Enter();
  ASSERT_TRUE(RunUntilState(1));
  DDSURFACEDATA* view = &StdSurface[67];
  EXPECT_EQ(Pixel(3, 3, view), Back(3, 3));
  SceneManager.Release();
  // The view now starts at cell (-7, -5), so the map's corner lies 7 * 32 = 224 pixels to the
  // right and 5 * 32 = 160 down.
  SaveData.nMapX = 2;
  SaveData.nMapY = 2;
  Enter();
  ASSERT_TRUE(RunUntilState(1));
  EXPECT_EQ(Pixel(224 + 3, 160 + 3, view), Back(0, 0));
  EXPECT_EQ(Pixel(3, 3, view), Palette(20)) << "outside the map: the background colour";
}

TEST_F(WorldMapScene, TheFigureFacesItsWayAndStepsEvery40Frames) {
  Enter();
  ASSERT_TRUE(RunUntilState(1));
  Tap(VK_LEFT);
  const std::uint32_t first = Pixel(288 + 5, 224 + 5);
  // Either of the two step pictures may be showing, depending on where the frame counter stands at
  // this moment.
  EXPECT_TRUE(first == Figure(64, 96) || first == Figure(96, 96));
  bool sawOther = false;
  // One picture stays for 41 frames at most, so 45 frames are sure to include a change.
  for (int i = 0; i < 45; ++i) {
    Frame();
    const std::uint32_t now = Pixel(288 + 5, 224 + 5);
    EXPECT_TRUE(now == Figure(64, 96) || now == Figure(96, 96));
    sawOther = sawOther || now != first;
  }
  EXPECT_TRUE(sawOther);
}

// A step each way on open meadow, the figure then standing for 80 frames: it shows the picture of
// its facing ("bmp\Accessory.bmp": down (0, 64), up (64, 64), left (64, 96), right (0, 96)) and
// the one 32 pixels right of it, changing when its frame counter passes 40 and starting again at
// 80: 41 frames of the one and 39 of the other in every 80.
TEST_F(WorldMapScene, TheFigureShowsThePictureOfEachFacing) {
  SaveData.nMapX = 20;
  SaveData.nMapY = 15;
  Enter();
  ASSERT_TRUE(RunUntilState(1));
  const struct {
    int key, facing, sx, sy;
  } steps[] = {
      {VK_DOWN, 0, 0, 64},
      {VK_UP, 1, 64, 64},
      {VK_LEFT, 2, 64, 96},
      {VK_RIGHT, 3, 0, 96},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "facing " << s.facing);
    Tap(s.key);
    ASSERT_EQ(Scene()->nState, 1);
    ASSERT_EQ(Scene()->nFacing, s.facing);
    int plain = 0, stepped = 0;
    // 80 frames are one full round of the counter, so the totals come out the same wherever it
    // stands when the loop begins.
    for (int i = 0; i < 80; ++i) {
      Frame();
      const std::uint32_t now = Pixel(288 + 5, 224 + 5);
      if (now == Figure(s.sx, s.sy)) {
        ++plain;
      } else if (now == Figure(s.sx + 32, s.sy)) {
        ++stepped;
      } else {
        ADD_FAILURE() << "frame " << i << " shows " << std::hex << now;
      }
      EXPECT_EQ(Pixel(288 + 31, 224 + 31), now) << "the whole 32 x 32 cell, frame " << i;
    }
    EXPECT_EQ(plain, 41);
    EXPECT_EQ(stepped, 39);
  }
}

TEST_F(WorldMapScene, TheLivesBoxIsAsWideAsTheNumber) {
  // 999999 takes as little room as a single digit. Each further digit moves the left edge by 16
  // pixels: 123 has two more than 5, and 589 - 32 = 557.
  const struct { int lives, left; } cases[] = {{999999, 589}, {5, 589}, {123, 557}};
  for (const auto& c : cases) {
    SceneManager.Release();
    SaveData.nLives = c.lives;
    Enter();
    ASSERT_TRUE(RunUntilState(1));
    Frame();
    EXPECT_EQ(Pixel(c.left + 3, 25), kLivesIcon) << c.lives;
    EXPECT_EQ(Pixel(c.left - 1, 25), Palette(240)) << c.lives;
    // Where the frame would be if the box were one digit wider.
    EXPECT_NE(Pixel(c.left - 17, 25), Palette(240)) << c.lives;
  }
  SceneManager.Release();
  SystemData.bMapShowLives = 0;
  Enter();
  ASSERT_TRUE(RunUntilState(1));
  Frame();
  EXPECT_NE(Pixel(592, 25), kLivesIcon);
}

TEST(WorldMapLinks, ComparisonsOfTheLinkConditions) {
  // Operators 6 and 7 ask whether the variable is a multiple of the value or not, negative numbers
  // included: -6 and 3 pass 6, -7 and 3 pass 7. A value of 0 cannot divide: 6 then holds and 7
  // does not. The unknown operator 9 is false.
  const struct {
    int variable, op, value;
    bool result;
  } cases[] = {
      {3, 0, 3, true},  {3, 0, 4, false}, {3, 1, 4, true},  {3, 2, 3, true},  {2, 2, 3, false}, {3, 3, 3, true},
      {4, 3, 3, false}, {4, 4, 3, true},  {3, 4, 3, false}, {2, 5, 3, true},  {-6, 6, 3, true}, {7, 6, 3, false},
      {5, 6, 0, true},  {-7, 7, 3, true}, {6, 7, 3, false}, {5, 7, 0, false}, {3, 9, 3, false},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareLinkValue(c.variable, c.op, c.value), c.result) << &c - cases;
}

TEST(WorldMapLinks, ALinkCountsWhenItsStageVariableAndScoreAllow) {
  cSaveData save;
  cMapStageLink link;
  // A link with no conditions counts. The conditions added below pile up, and each one is first
  // missed and then met, so the link must satisfy all of them together.
  EXPECT_TRUE(LinkCounts(link, save));
  link.nNeedFlag = 4;
  EXPECT_FALSE(LinkCounts(link, save));
  save.StageClear[4] = 1;
  EXPECT_TRUE(LinkCounts(link, save));
  link.nCondVar = 12;
  // Operator 2 is "at least": variable 12 starts below 10 and passes on reaching it.
  link.nCondOp = 2;
  link.nCondValue = 10;
  EXPECT_FALSE(LinkCounts(link, save));
  save.Vars[12] = 10;
  EXPECT_TRUE(LinkCounts(link, save));
  link.nNeedScore = 500;
  save.nTotalScore = 499;
  EXPECT_FALSE(LinkCounts(link, save));
  save.nTotalScore = 500;
  EXPECT_TRUE(LinkCounts(link, save));

  cMapPoint point;
  point.vecLink.assign(2, cMapStageLink());
  // Stage 9 is not cleared, so the first link is passed over and the second, without conditions,
  // is returned. A missing point gives a null pointer.
  point.vecLink[0].nNeedFlag = 9;
  EXPECT_EQ(FirstCountingLink(&point, save), &point.vecLink[1]);
  EXPECT_EQ(FirstCountingLink(nullptr, save), nullptr);
}

TEST(WorldMapLinks, ThePlayedLinkIsKeptByItsPlaceOnTheMap) {
  MakeMap();
  cSaveData save;
  EXPECT_EQ(GetPlayLink(save), nullptr);
  SetPlayLink(save, &WorldMap.vecPoint[3].vecLink[0]);
  EXPECT_EQ(GetPlayLink(save), &WorldMap.vecPoint[3].vecLink[0]);
  cMapStageLink elsewhere;
  SetPlayLink(save, &elsewhere);
  EXPECT_EQ(GetPlayLink(save), nullptr) << "a link that is not on the map is not kept";
  // Numbers that lead to no link on a map of four points with one link each; they must give null
  // and not reach outside the lists.
  for (std::int32_t stored : {-5, 12345678, (7 << 16) + 1, 5}) {
    save.lpPlayLink = stored;  // as a file may hold it
    EXPECT_EQ(GetPlayLink(save), nullptr) << stored;
  }
  // This test has no fixture to tidy up after it, so it empties the global map itself.
  WorldMap = cWorldMap();
}

}  // namespace world_map_scene
