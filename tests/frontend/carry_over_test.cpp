// Values carried from one stage of a series into the next, as a player meets them: the stage is
// entered from the world map, a flow of its protagonist clears it ("ステージクリア", the next
// stage), the clear runs through the play frames, and the program loads and starts the next stage. What the
// next stage then shows is checked: its remaining time, the music asked for, the protagonist's SP
// and the picture it is drawn with; and again after a miss in it, which forgets what the system data
// resets on a miss. A story continued from a slot old enough to hold no carry flags applies only what
// the slot had stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draw/standard_surfaces.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "records/command.h"
#include "records/database.h"
#include "records/flow.h"
#include "records/flow_fixtures.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "records/world_map_links.h"
#include "scene_fixture.h"
#include "shell/globals.h"
#include "support/bmp_writer.h"
#include "support/record_tables.h"

namespace carry_over_test {

// The carried values this project enables (the system data's numbering).
constexpr int kCarryPicture = 0;
constexpr int kCarrySp = 12;
constexpr int kCarryTime = 22;
constexpr int kCarryMusic = 24;

struct StageValues {
  int picture, maxSp, seconds, music;
};
// The first stage of the series and the second, each with values of its own. The first stage's
// protagonist ends it with picture 0: its flow changes the picture before the clear.
constexpr StageValues kFirst{2, 40, 50, 3};
constexpr StageValues kSecond{4, 90, 300, 5};

class CarryOver : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Every standard picture of play, so that play can be entered.
    for (int i = 2; i <= 70; ++i) {
      std::string name = StdSurfaceInfo[i].szName;
      if (name.empty() || name == "E") continue;
      std::replace(name.begin(), name.end(), '\\', '/');
      if (!m_dir->Exists(name)) m_dir->Write(name, Bmp24File(64, 64, [](int x, int y) { return 0x010101u * (x + y); }));
    }
    // Story play as the title starts it, not a stage named at start-up or played from the editor.
    bDirectStageStart = false;
    bTestPlay = false;
    // Music entries for the stages' numbers to name.
    savedMusic = Database.m_Bgm;
    Database.m_Bgm.resize(8);
    SystemData.CarryOverFlags.assign(25, 0);
    for (int k : {kCarryPicture, kCarrySp, kCarryTime, kCarryMusic}) SystemData.CarryOverFlags[k] = 1;
    SystemData.InfiniteLives[0] = 0;
    // A miss restarts the stage at once and forgets the time carried (not the picture or music).
    SystemData.bMissMenu = 0;
    SystemData.MissResetFlags[kCarryTime] = 1;
    // A map whose only stage, the first of series "c", opens when the figure stands on it.
    WorldMap = cWorldMap();
    WorldMap.SetSize(20, 15);
    WorldMap.vecTile.assign(1, cMapTile());
    WorldMap.vecTile[0].bWalkable = 1;
    cMapStageLink link;
    link.bSkip = kLinkStage;
    link.nStageNo = 1;
    link.bEnterByButton = 0;
    link.bRepeat = 1;
    link.strStageFile = "data\\stg4\\c-1.stg4";
    cMapPoint point;
    point.nX = 5;
    point.nY = 5;
    point.vecLink = {link};
    WorldMap.vecPoint = {point};
    SaveData.nMapX = 5;
    SaveData.nMapY = 5;
    SaveData.nLives = 3;
  }
  void TearDown() override {
    Database.m_Bgm = savedMusic;
    SceneTest::TearDown();
  }
  // A stage of the series: a protagonist with the picture and maximum SP given, a time limit, the
  // music, the carry-over switches; when `clears`, a flow changes the protagonist's picture
  // to 0 ("グラフィックの変更") and clears the stage towards the next one.
  void WriteSeriesStage(const std::string& rel, const StageValues& v, int give, int take, bool clears) {
    cStage s;
    s.SetDefaults();
    cEdChara hero;
    hero.nImage = static_cast<std::int16_t>(v.picture);
    hero.nMaxSp = v.maxSp;
    hero.nOperator = 0;
    hero.nCellX = 3;
    hero.nCellY = 3;
    if (clears) {
      cEdFlow f;
      f.nTrigger = 0;  // always: in the first frame of play
      f.Cmds = {flowtest::CommandOfKind(kCmdGraphic, 0, {0, 0, 0}, 1),
                flowtest::CommandOfKind(kCmdStageClear, 0, {0}, 0)};  // "次のステージへ"
      hero.Flows = {f};
    }
    s.vecPlacedChara = {hero};
    s.bTimeLimit = 1;
    s.nTimeLimit = v.seconds;
    s.nBgm = v.music;
    s.bKeepBgm = 0;
    s.bGiveCarryOver = give;
    s.bTakeCarryOver = take;
    s.nClearSetting31 = 1;  // the clear goes on without a button
    s.bClearBanner = 0;
    ASSERT_TRUE(s.Save((m_dir->Path() + "/" + rel).c_str()));
  }
  std::vector<cDbBgm> savedMusic;
  cPlayScene* Play() { return static_cast<cPlayScene*>(SceneManager.lpPlay); }
  // The music numbers asked for by the stages, in order (the map asks for music of its own).
  std::vector<int> StageMusic() const {
    constexpr int kStageMusicSlot = 4;
    std::vector<int> numbers;
    const std::vector<int> slots = MusicSlots(), all = MusicNumbers();
    for (std::size_t i = 0; i < slots.size(); ++i)
      if (slots[i] == kStageMusicSlot) numbers.push_back(all[i]);
    return numbers;
  }
  // Frames until the play scene is in the state, in the stage of the series number given.
  bool RunUntilPlay(int state, int seriesNo) {
    for (int i = 0; i < 600; ++i) {
      if (SceneManager.nMode == kModePlay && Play() && Play()->nState == state && SaveData.nSeriesNo == seriesNo)
        return true;
      Frame();
    }
    return false;
  }
};

TEST_F(CarryOver, TheNextStageStartsWithWhatTheClearedStageCarriedOnlyWhenBothStagesSaySo) {
  const struct Case {
    const char* what;
    int give, take;
    bool carried;
  } cases[] = {
      {"the first stage gives, the second takes", 1, 1, true},
      {"the first stage gives nothing", 0, 1, false},
      {"the second stage takes nothing", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneManager.Release();
    SaveData.Reset();
    SaveData.nMapX = 5;
    SaveData.nMapY = 5;
    SaveData.nLives = 3;
    WriteSeriesStage("data/stg4/c-1.stg4_000", kFirst, c.give, 1, true);
    WriteSeriesStage("data/stg4/c-2.stg4_000", kSecond, 1, c.take, false);
    ClearRequests();
    SceneManager.nPrevMode = kModeTitle;
    SceneManager.nMode = kModeWorldMap;
    ASSERT_TRUE(RunUntilPlay(kPlayPlaying, 2)) << "the clear of c-1 leads into c-2";
    ASSERT_EQ(LoadedStage.strFileName, "data\\stg4\\c-2.stg4_000");

    const cPlayer& hero = Play()->Player();
    const std::vector<int> music = StageMusic();
    ASSERT_EQ(music.size(), 2u) << "one request as each stage starts";
    EXPECT_EQ(music.front(), kFirst.music) << "the first stage's music";
    if (c.carried) {
      EXPECT_EQ(Play()->nTimeLeft, kFirst.seconds) << "the time left at the clear goes on";
      EXPECT_EQ(music.back(), kFirst.music) << "the music carried is asked for again";
      EXPECT_EQ(hero.nSP, kFirst.maxSp) << "the SP at the clear";
      EXPECT_EQ(hero.nGraphic, 1) << "a carried picture 0 is drawn as picture 1";

      // The protagonist falls off the stage; the miss restarts it.
      ASSERT_TRUE(RunUntilPlay(kPlayReady, 2)) << "a miss restarts c-2";
      EXPECT_EQ(Play()->nTimeLeft, kSecond.seconds) << "the time carried is forgotten on a miss";
      EXPECT_EQ(Play()->Player().nGraphic, 1) << "the picture carried is kept";
      EXPECT_EQ(StageMusic(), music) << "the music carried plays on";
    } else {
      EXPECT_EQ(Play()->nTimeLeft, kSecond.seconds);
      EXPECT_EQ(music.back(), kSecond.music);
      EXPECT_EQ(hero.nSP, kSecond.maxSp);
      EXPECT_EQ(hero.nGraphic, kSecond.picture);
    }
  }
}

// A slot written before version 501 holds no carry flags, and reading it counts all of them as
// stored; what it applies still depends on whether the record had stored anything at all.
TEST_F(CarryOver, AStoryFromASlotWithoutCarryFlagsAppliesOnlyWhatTheSlotStored) {
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored ? "the slot stored carried values" : "the slot stored none");
    SceneManager.Release();
    SaveData.Reset();
    rv::Filling fill;
    fill.fixed = {{"bCarryStored", stored}, {"nMapX", 5},     {"nMapY", 5},          {"nLives", 3},
                  {"nChallengeOpen", 1},    {"nRankKind", 0}, {"nSlot", 0},          {"nImage", 3},
                  {"nImageKind", 0},        {"nImageSub", 0}, {"nValue2", 11},       {"nValue3", 7},
                  {"nValue5", 6},         {"bRankShown", 0},
                  {"bMapReturn", 0}};
    fill.lengths = {{"CharaList", 1},     {"Conds", 0},         {"Flows", 0},
                    {"BestList", 0},      {"ChallengeList", 0}, {"StageClear", 1}};
    rv::Values written;
    m_dir->Write("user_data/story/Story01.dat", rv::FileAt(rv::SaveDataFile, 500, fill, written));
    ASSERT_EQ(SaveData.LoadSlot(0), 1);
    WriteSeriesStage("data/stg4/c-1.stg4_000", kFirst, 1, 1, false);
    ClearRequests();
    SceneManager.nPrevMode = kModeTitle;
    SceneManager.nMode = kModeWorldMap;
    ASSERT_TRUE(RunUntilPlay(kPlayReady, 1)) << "the map starts c-1";
    EXPECT_EQ(Play()->nTimeLeft, stored ? 7 : kFirst.seconds);
    EXPECT_EQ(StageMusic(), std::vector<int>{stored ? 6 : kFirst.music});
    EXPECT_EQ(Play()->Player().nSP, stored ? 11 : kFirst.maxSp);
  }
}

}  // namespace carry_over_test
