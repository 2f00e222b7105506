// The ranking panel of the world map and of the challenge list, driven frame by frame: the
// rankings of the stage under the cursor are read from that stage's file, button 4 steps to the
// next enabled table (and only when more than one is enabled), and the panel stands where the
// screens put it: 272 x 352 at (367, 64) on the map and at (292, 108) on the challenge screen (its
// frame drawn at (x + 1, y + 1), 270 x 350, with its one-pixel border around that).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "draw/global_objects.h"
#include "frontend/challenge_scene.h"
#include "frontend/world_map_scene.h"
#include "play/scene_manager.h"
#include "platform/virtual_keys.h"
#include "records/rank_book.h"
#include "records/ranking_file.h"
#include "records/save_data.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "records/world_map_links.h"
#include "scene_fixture.h"
#include "shell/menu_cursor.h"

namespace ranking_views_test {

constexpr int kKeyRight = plat::VK_RIGHT;
constexpr int kKeyDown = plat::VK_DOWN;
constexpr int kKeyButton3 = 'C';
constexpr int kKeyButton4 = 'V';

// Writes the ranking file of a stage for a play kind with one row in table `table`.
void WriteRankingOf(int kind, const std::string& stageBase, int table, const char* name, int value) {
  cRankBook book;
  book.Tables[static_cast<std::size_t>(table)].Insert(name, value);
  ASSERT_TRUE(SaveRanking(book, kind, stageBase, 0, 0, 0));
}

// The smallest box holding every pixel that differs between two pictures of the screen by more than
// the tolerance in a channel, leaving out one rectangle (something that moves by itself); right and
// bottom are inclusive.
struct DiffBox {
  int left = 640, top = 480, right = -1, bottom = -1;
};
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}
DiffBox BoxOfDifferences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int tolerance,
                         int skipX = -1, int skipY = -1, int skipW = 0, int skipH = 0) {
  DiffBox box;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (x >= skipX && x < skipX + skipW && y >= skipY && y < skipY + skipH) continue;
      const std::size_t i = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
      if (Near(a[i], b[i], tolerance)) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  return box;
}

class RankingViewsBase : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    savedBook = RankBook;
    SceneManager.bRanking = 1;
  }
  void TearDown() override {
    RankBook = savedBook;
    SceneTest::TearDown();
  }
  std::vector<std::uint32_t> Screen(DDSURFACEDATA* sd = nullptr) {
    std::vector<std::uint32_t> px;
    px.reserve(640 * 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) px.push_back(Pixel(x, y, sd));
    return px;
  }
  static std::string TopName(int table) {
    return RankBook.Tables[static_cast<std::size_t>(table)].Entries[0].strName;
  }
  cRankBook savedBook;
};

// ---- the world map ----------------------------------------------------------------------------

// A 30 x 20 meadow with two stages entered by the decide button, "ra" at (8, 10) and "rb" at
// (12, 10), each with a ranking file of its own in the story folder.
class RankingViewsMap : public RankingViewsBase {
 protected:
  void SetUp() override {
    RankingViewsBase::SetUp();
    WorldMap = cWorldMap();
    WorldMap.SetSize(30, 20);
    WorldMap.vecTile.assign(1, cMapTile());
    WorldMap.vecTile[0].bWalkable = 1;
    WorldMap.vecTile[0].nImage = 1;
    AddStage(8, 10, 1, "data\\stg4\\ra-1.stg4");
    AddStage(12, 10, 2, "data\\stg4\\rb-1.stg4");
    SystemData.ModeEntries[0].bRanking = 1;
    SystemData.ModeEntries[0].RankKinds = {0, 1, 0, 1, 0};
    WriteRankingOf(0, "data\\stg4\\ra.", 1, "alpha", 300);
    WriteRankingOf(0, "data\\stg4\\rb.", 1, "beta", 500);
    SaveData.nMapX = 8;
    SaveData.nMapY = 10;
    SaveData.nLives = 3;
    SaveData.nRankKind = 0;
  }
  static void AddStage(int x, int y, int stageNo, const char* file) {
    cMapStageLink l;
    l.bSkip = kLinkStage;
    l.nStageNo = stageNo;
    l.bEnterByButton = 1;
    l.bRepeat = 1;
    l.strStageFile = file;
    cMapPoint p;
    p.nX = x;
    p.nY = y;
    p.vecLink = {l};
    WorldMap.vecPoint.push_back(p);
  }
  void Enter() {
    SceneManager.nPrevMode = kModeStoryMenu;
    SceneManager.nMode = kModeWorldMap;
    Frame();
    ASSERT_TRUE(RunUntilState(1));
  }
  void Leave() {
    SceneManager.Release();
    MenuCursor.Reset();
  }
  std::vector<std::uint32_t> PanelPixels() {
    std::vector<std::uint32_t> px;
    DDSURFACEDATA* panel = &SceneSurfaces.at(0);
    for (int y = 0; y < 352; ++y)
      for (int x = 0; x < 272; ++x) px.push_back(Pixel(x, y, panel));
    return px;
  }
};

TEST_F(RankingViewsMap, TheRankingsOfTheStageUnderTheFigureAreLoaded) {
  Enter();
  EXPECT_EQ(TopName(1), "alpha");
  EXPECT_EQ(RankBook.Tables[1].Entries[0].nValue, 300);
  EXPECT_EQ(SaveData.nRankKind, 1) << "the shown table is an enabled one";
  Tap(kKeyRight);
  EXPECT_EQ(TopName(1), "alpha") << "a cell without a stage loads nothing";
  for (int i = 0; i < 3; ++i) Tap(kKeyRight);
  ASSERT_EQ(MenuCursor.lpTop->nX, 12);
  EXPECT_EQ(TopName(1), "beta");
  EXPECT_EQ(RankBook.Tables[1].Entries[0].nValue, 500);
  // The panel now shows the second stage's table as the map entered on that stage shows it.
  const std::vector<std::uint32_t> walkedTo = PanelPixels();
  Leave();
  SaveData.nMapX = 12;
  Enter();
  EXPECT_EQ(PanelPixels(), walkedTo);
  Leave();
  SaveData.nMapX = 8;
  Enter();
  EXPECT_NE(PanelPixels(), walkedTo) << "the first stage's panel differs";
}

TEST_F(RankingViewsMap, Button4StepsThroughTheEnabledTables) {
  // The panel of table 3 as the map draws it on entry.
  SaveData.nRankKind = 3;
  Enter();
  ASSERT_EQ(SaveData.nRankKind, 3);
  const std::vector<std::uint32_t> table3 = PanelPixels();
  Leave();

  SaveData.nRankKind = 0;
  Enter();
  ASSERT_EQ(SaveData.nRankKind, 1);
  EXPECT_NE(PanelPixels(), table3);
  ClearRequests();
  Tap(kKeyButton4);
  EXPECT_EQ(SaveData.nRankKind, 3);
  EXPECT_EQ(Sounds(), std::vector<int>{6});
  EXPECT_EQ(PanelPixels(), table3) << "the panel is drawn again for the table shown";
  Tap(kKeyButton4);
  EXPECT_EQ(SaveData.nRankKind, 1) << "round to the first enabled table";

  // With one table enabled, or rankings not kept by the story, button 4 does nothing.
  SystemData.ModeEntries[0].RankKinds = {0, 0, 0, 1, 0};
  ClearRequests();
  Tap(kKeyButton4);
  EXPECT_EQ(SaveData.nRankKind, 1);
  EXPECT_TRUE(Sounds().empty());
  SystemData.ModeEntries[0].RankKinds = {0, 1, 0, 1, 0};
  SystemData.ModeEntries[0].bRanking = 0;
  Tap(kKeyButton4);
  EXPECT_EQ(SaveData.nRankKind, 1);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(RankingViewsMap, ThePanelStandsAt367And64) {
  Enter();
  Frame();
  const std::vector<std::uint32_t> hidden = Screen();
  Tap(kKeyButton3);
  ASSERT_EQ(SaveData.bRankShown, 1);
  const std::vector<std::uint32_t> shown = Screen();
  // The walking figure at (288, 224) changes by itself and is left out.
  const DiffBox box = BoxOfDifferences(hidden, shown, 0, 288, 224, 32, 32);
  EXPECT_EQ(box.left, 367);
  EXPECT_EQ(box.top, 64);
  EXPECT_EQ(box.right, 367 + 272 - 1);
  EXPECT_EQ(box.bottom, 64 + 352 - 1);
}

// ---- the challenge list -----------------------------------------------------------------------

class RankingViewsChallenge : public RankingViewsBase {
 protected:
  void SetUp() override {
    RankingViewsBase::SetUp();
    SceneManager.nPlayKind = 1;
    SystemData.nChallengeStages = 4;
    SystemData.bChallengeAllOpen = 1;
    SystemData.bChallengeShowBest = 0;
    SystemData.ModeEntries[1].bRanking = 1;
    SystemData.ModeEntries[1].RankKinds = {1, 0, 1, 0, 0};
    SaveData.Normalize();
    SaveData.nRankKind = 0;
    WriteRankingOf(1, "data\\stg4\\c01.", 0, "first", 11);
    WriteRankingOf(1, "data\\stg4\\c02.", 0, "second", 22);
  }
  void Enter() {
    SceneManager.nPrevMode = kModeTitle;
    SceneManager.nMode = kModeChallenge;
    Frame();
    ASSERT_TRUE(RunUntilState(1));
  }
  void Leave() {
    SceneManager.Release();
    MenuCursor.Reset();
  }
  std::vector<std::uint32_t> ScreenSurface() { return Screen(&SceneSurfaces.at(0)); }
};

TEST_F(RankingViewsChallenge, TheRankingsOfTheStageUnderTheCursorAreLoaded) {
  Enter();
  EXPECT_EQ(TopName(0), "first");
  Tap(kKeyDown);
  EXPECT_EQ(TopName(0), "second");
  EXPECT_EQ(RankBook.Tables[0].Entries[0].nValue, 22);
  Tap(kKeyDown);
  EXPECT_FALSE(RankBook.Tables[0].Entries[0].bEnabled) << "stage 3 has no ranking file yet";
}

TEST_F(RankingViewsChallenge, Button4StepsThroughTheEnabledTables) {
  SaveData.bRankShown = 1;
  SaveData.nRankKind = 2;
  Enter();
  const std::vector<std::uint32_t> table2 = ScreenSurface();
  Leave();

  SaveData.nRankKind = 0;
  Enter();
  EXPECT_NE(ScreenSurface(), table2);
  ClearRequests();
  Tap(kKeyButton4);
  EXPECT_EQ(SaveData.nRankKind, 2);
  EXPECT_EQ(Sounds(), std::vector<int>{6});
  EXPECT_EQ(ScreenSurface(), table2) << "the screen is drawn again with the table shown";
  Tap(kKeyButton4);
  EXPECT_EQ(SaveData.nRankKind, 0);

  SystemData.ModeEntries[1].RankKinds = {1, 0, 0, 0, 0};
  ClearRequests();
  Tap(kKeyButton4);
  EXPECT_EQ(SaveData.nRankKind, 0);
  EXPECT_TRUE(Sounds().empty()) << "one table: nothing to step to";
}

// The challenge screen is drawn again over itself, and its translucent window leaves text edges a
// shade apart between two drawings: only clear differences count.
TEST_F(RankingViewsChallenge, ThePanelStandsAt292And108) {
  Enter();
  Frame();
  const std::vector<std::uint32_t> hidden = Screen();
  Tap(kKeyButton3);
  ASSERT_EQ(SaveData.bRankShown, 1);
  Frame();
  const std::vector<std::uint32_t> shown = Screen();
  const DiffBox box = BoxOfDifferences(hidden, shown, 16);
  EXPECT_EQ(box.left, 292);
  EXPECT_EQ(box.top, 108);
  EXPECT_EQ(box.right, 292 + 272 - 1);
  EXPECT_EQ(box.bottom, 108 + 352 - 1);
}

}  // namespace ranking_views_test
