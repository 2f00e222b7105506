// The stage clear: the tally with extra lives shown on the pause thread, the ranks a result reaches,
// its registration and the ranking display, the next stage file of a series, and the game mode that
// follows the clear for each kind of play.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/global_objects.h"
#include "records/rank_book.h"
#include "records/replay_record.h"
#include "records/world_map.h"
#include "records/world_map_links.h"
#include "shell/menu_cursor.h"
#include "stage/chara_def.h"
#include "support/coord_sheets.h"
#include "wait_fixture.h"

namespace {

// Puts a wait fixture around the clear of a stage. The ranking book, the options and the world map
// are globals that these tests change freely, so copies are taken before a test and put back after
// it. A test fills in the save record and the scene, then calls Begin for the tally and the ranks,
// or runs RegisterRanking or StageClearResult on the game thread itself.
class StageClear : public WaitFixture {
 protected:
  void SetUp() override {
    WaitFixture::SetUp();
    savedBook = RankBook;
    savedOptions = OptionData;
    savedMap = WorldMap;
    RankBook.SetDefaults();
    // The placeholder files make the folders exist, so that a ranking file, a challenge save or a
    // stage file can be written there by relative path.
    for (const char* folder :
         {"user_data/free/.keep", "user_data/story/.keep", "user_data/challenge/.keep", "data/stg4/.keep"})
      dir->Write(folder, "");
    // Without extra lives the tally gives one sound and shows no frames; tests that want them
    // switch this on themselves.
    SystemData.bExtraLife = 0;
    LoadedStage.strFileName = "data\\stg4\\w1-1.stg4_000";
  }
  // The globals go back before the base fixture is taken down. The replay records are emptied too,
  // because a test may have recorded frames into them.
  void TearDown() override {
    RankBook = savedBook;
    OptionData = savedOptions;
    WorldMap = savedMap;
    ReplayCurrent.Reset();
    ReplayPrevious.Reset();
    WaitFixture::TearDown();
  }
  // A stage file that loads for play: a protagonist placed.
  void WriteStage(const std::string& path, int width) {
    cStage s;
    // The width doubles as a mark: once a stage has been loaded, LoadedStage.nWidth tells which
    // file it came from.
    s.nWidth = width;
    cEdChara p;
    p.nImage = 5;
    p.nOperator = 0;
    p.nCellX = 2;
    p.nCellY = 3;
    s.vecPlacedChara = {p};
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the failure
    // recorded.
    ASSERT_TRUE(s.Save(path.c_str()));
  }
  // The save record as entering the first stage of the series "w1" makes it.
  void InSeries(int stageNo = 7) {
    // The stage number and the series number are set after the file name. Stage 7 is also the
    // index in SaveData.StageClear that the end of a story series marks.
    SaveData.SetStageFile("data\\stg4\\w1-1.stg4_000", 0, 0, 0);
    SaveData.nStageNo = stageNo;
    SaveData.nSeriesNo = 1;
  }
  // A call adds to the totals in the save record, so a second call in the same test counts the
  // stage again.
  void Begin() {
    RunAsGameThread([this] { scene->BeginStageClear(); });
  }

  cRankBook savedBook;
  cOptionData savedOptions;
  cWorldMap savedMap;
};

// The score goes from 100 to 150. The time left is skipped while bNoTimeLimit is set, so that
// total stays at 1; the second tally runs with the limit on and makes it 1 + 30 = 31.
TEST_F(StageClear, TheTallyAddsTheStageToTheSaveRecord) {
  SaveData.nRankValue0 = 100;
  SaveData.nScore = 50;
  SaveData.nRankValue1 = 1;
  scene->nTimeLeft = 30;
  scene->nElapsedTime = 1234;
  scene->Player().nHP = 7;
  scene->Player().nSP = 3;
  scene->bNoTimeLimit = 1;
  Begin();
  EXPECT_EQ(SaveData.nRankValue0, 150);
  EXPECT_EQ(SaveData.nRankValue1, 1) << "no time limit, no time left";
  EXPECT_EQ(SaveData.nRankValue2, 1234);
  EXPECT_EQ(SaveData.nRankValue3, 7);
  EXPECT_EQ(SaveData.nRankValue4, 3);
  EXPECT_EQ(Sounds(), std::vector<int>{14});
  scene->bNoTimeLimit = 0;
  Begin();
  EXPECT_EQ(SaveData.nRankValue1, 31);
}

// A sum that would pass INT_MAX stops there instead of wrapping: 2000000000 + 2000000000 is more
// than 2147483647. The SP total, 5 + 7 = 12, shows that a sum within range stays exact.
TEST_F(StageClear, TheTallyKeepsTheEndOfIntForSumsPastIt) {
  // A stage can give its protagonist HP far above what the editor offers, and a run goes on adding.
  SaveData.nRankValue0 = INT_MAX - 5;
  SaveData.nScore = 999999;
  SaveData.nRankValue1 = INT_MAX;
  scene->nTimeLeft = INT_MAX;
  scene->bNoTimeLimit = 0;
  SaveData.nRankValue2 = INT_MAX - 1;
  scene->nElapsedTime = 2;
  SaveData.nRankValue3 = 2000000000;
  scene->Player().nHP = 2000000000;
  SaveData.nRankValue4 = 5;
  scene->Player().nSP = 7;
  Begin();
  EXPECT_EQ(SaveData.nRankValue0, INT_MAX);
  EXPECT_EQ(SaveData.nRankValue1, INT_MAX);
  EXPECT_EQ(SaveData.nRankValue2, INT_MAX);
  EXPECT_EQ(SaveData.nRankValue3, INT_MAX);
  EXPECT_EQ(SaveData.nRankValue4, 12);
}

// The steps crossed are the whole steps in the new total less those in the old one. With a step of
// 1000, 1950 + 1150 = 3100 gives 3 - 1 = 2 lives, while 1000 + 999 = 1999 gives 1 - 1 = 0. The
// gain stops at 99 lives, so 95 can grow by four although 20000 points cross twenty steps.
TEST_F(StageClear, ExtraLivesForEveryScoreStepCrossed) {
  SystemData.bExtraLife = 1;
  SystemData.nExtraLifeStep = 1000;
  struct Case {
    const char* what;
    int lives, before, score;
    int livesAfter, extra;
  } cases[] = {
      {"1950 to 3100 crosses two steps", 3, 1950, 1150, 5, 2},
      {"at 99 the lives stay, and no sign tells of a life not given", 99, 1950, 1150, 99, 0},
      {"98 gains one life, then the tally ends", 98, 1950, 1150, 99, 1},
      {"twenty steps from 95 show four", 95, 0, 20000, 99, 4},
      {"a count above 99 from the project is kept", 150, 1950, 1150, 150, 0},
      {"unlimited lives show nothing", 999999, 1950, 1150, 999999, 0},
      {"no step crossed", 3, 1000, 999, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StandInWindow::sounds.clear();
    // The frame count has to start over for each case, since the expected number of presented
    // frames covers this tally alone.
    frameKeys.Restart();
    SaveData.nLives = c.lives;
    SaveData.nRankValue0 = c.before;
    SaveData.nScore = c.score;
    Begin();
    EXPECT_EQ(SaveData.nLives, c.livesAfter);
    // Sound 14 opens the tally and 15 follows once per life given, so a life refused at 99 must
    // stay silent as well.
    std::vector<int> sounds{14};
    for (int i = 0; i < c.extra; ++i) sounds.push_back(15);
    EXPECT_EQ(Sounds(), sounds);
    EXPECT_EQ(Presented(), 30 * c.extra) << "each extra life is shown for 30 frames";
    EXPECT_TRUE(scene->lstMsgText.empty());
  }
}

TEST_F(StageClear, AWindowClosedDuringTheTallyStopsIt) {
  SystemData.bExtraLife = 1;
  // Fifty points at a step of 10 cross five steps from any starting total, so an undisturbed tally
  // would go from 3 lives to 8.
  SystemData.nExtraLifeStep = 10;
  SaveData.nLives = 3;
  SaveData.nScore = 50;
  // The key hook serves as a clock here: it closes the window in frame 2, while the first extra
  // life is still on show, and reports no key as held.
  frameKeys.down = [this](int f, int) {
    if (f == 2) {
      scene->bClose = 1;
      // The thread ID is taken inside the hook, so the quit message lands in the queue of the
      // thread that polls the keys.
      plat::PostThreadMessageA(plat::GetCurrentThreadId(), plat::WM_QUIT, 0, 0);
    }
    return false;
  };
  // The count is compared as a difference: the stopped tally must post exactly one close of its
  // own.
  const int closes = plat::ClosePostCount();
  Begin();
  EXPECT_EQ(SaveData.nLives, 4) << "the first extra life was given, the others not";
  EXPECT_EQ(plat::ClosePostCount(), closes + 1);
  EXPECT_TRUE(scene->lstMsgText.empty());
}

// A table takes part when both the mode's RankKinds and the stage's vecResultSwitch have it on,
// which leaves 0, 3 and 4 here. Ranks count from 0, and -1 means no rank: 20 HP comes under the
// one entry of 50 in table 3 and gets rank 1.
TEST_F(StageClear, RanksAreComputedForTheEnabledTablesOfTheLastStage) {
  SceneManager.bRanking = 1;
  SceneManager.nPlayKind = 2;
  SystemData.ModeEntries[2].RankKinds = {1, 0, 1, 1, 1};
  LoadedStage.vecResultSwitch = {1, 1, 0, 1, 1};
  RankBook.Tables[3].Insert("abc", 50);
  // Starting at 1 fills all rows but one, so the SP of 5 still gets in, at the last rank, 19.
  for (int i = 1; i < kRankRows; ++i) RankBook.Tables[4].Insert("abc", 50);
  SaveData.nScore = 10;
  scene->Player().nHP = 20;
  scene->Player().nSP = 5;
  Begin();
  EXPECT_EQ(scene->vecRankValue, (std::vector<std::int32_t>{10, 0, 0, 20, 5}));
  EXPECT_EQ(scene->vecRank, (std::vector<std::int32_t>{0, -1, -1, 1, 19})) << "table 4 has one empty row left";
  EXPECT_EQ(scene->bRankIn, 1);
  EXPECT_EQ(scene->bRegistered, 0);

  // An editor test play offers nothing to the rankings.
  bTestPlay = true;
  Begin();
  EXPECT_EQ(scene->vecRank, std::vector<std::int32_t>(5, -1));
  EXPECT_EQ(scene->bRankIn, 0);
  bTestPlay = false;

  // A stage of a series that goes on is no result yet.
  InSeries();
  // The series goes on when there is a next number and a file for it, so both are set up before
  // the tally.
  scene->nNextStageNo = 2;
  WriteStage("data/stg4/w1-2.stg4_000", 30);
  // Zeros replace the values of the earlier tallies, so that the check below shows the tally left
  // them alone.
  scene->vecRankValue.assign(5, 0);
  Begin();
  EXPECT_EQ(scene->vecRank, std::vector<std::int32_t>(5, -1));
  EXPECT_EQ(scene->vecRankValue, std::vector<std::int32_t>(5, 0));
  // Unless it was started from the command line.
  bDirectStageStart = true;
  Begin();
  EXPECT_EQ(scene->bRankIn, 1);
}

// Tables 0, 2 and 4 are enabled. Ranking mode 1 registers under the name from the options without
// a dialog; mode 0 asks once and takes the answer.
TEST_F(StageClear, RegistrationInsertsTheResultSavesTheFileAndShowsTheTable) {
  SceneManager.bRanking = 1;
  SceneManager.nPlayKind = 2;
  SystemData.ModeEntries[2].RankKinds = {1, 0, 1, 0, 1};
  LoadedStage.vecResultSwitch = {1, 1, 1, 1, 1};
  SaveData.SetStageFile("data\\stg4\\demo.stg4_000", 0, 0, 0);
  SaveData.strRankName = "old";
  SaveData.nScore = 10;
  scene->Player().nSP = 4;
  Begin();
  ASSERT_EQ(scene->bRankIn, 1);
  struct Case {
    int mode;
    const char* answer;
    const char* registered;
    int dialogs;
  } cases[] = {{1, "", "fix", 0}, {0, "new", "new", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Begin ran once against an empty book. Emptying it again and clearing bRegistered lets both
    // cases register that same result.
    RankBook.SetDefaults();
    scene->bRegistered = 0;
    OptionData.nRankingMode = c.mode;
    OptionData.strRankingName = "fix";
    StandInWindow::nameAnswer = c.answer;
    StandInWindow::nameRequests = 0;
    StandInWindow::sounds.clear();
    frameKeys.Restart();
    // The ranking display: button 4 shows the next table in frame 2, button 1 ends it in frame 4.
    frameKeys.down = [](int f, int vk) { return (vk == 'V' && f == 2) || (vk == 'Z' && f == 4); };
    SaveData.nRankKind = 0;
    RunAsGameThread([this] { scene->RegisterRanking(); });
    EXPECT_EQ(StandInWindow::nameRequests, c.dialogs);
    EXPECT_EQ(scene->sRegName, c.registered);
    EXPECT_EQ(RankBook.Tables[0].Entries[0].strName, c.registered);
    EXPECT_EQ(RankBook.Tables[0].Entries[0].nValue, 10);
    EXPECT_EQ(RankBook.Tables[4].Entries[0].nValue, 4);
    EXPECT_EQ(RankBook.Tables[1].Entries[0].bEnabled, 0);
    EXPECT_EQ(scene->bRegistered, 1);
    EXPECT_TRUE(dir->Exists("user_data/free/demo.rkg"));
    // Sound 16 comes first, 6 goes with the change of table and 1 with the end of the display.
    EXPECT_EQ(Sounds(), (std::vector<int>{16, 6, 1}));
    // The frame in which button 1 is read is not presented: ending in frame 4 leaves three.
    EXPECT_EQ(Presented(), 3);
    EXPECT_EQ(SaveData.nRankKind, 2) << "the next enabled table";
  }
  EXPECT_EQ(SaveData.strRankName, "new") << "the name given in the dialog is kept for the next time";
  // Once registered, nothing more.
  StandInWindow::sounds.clear();
  RunAsGameThread([this] { scene->RegisterRanking(); });
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(StageClear, WithOneTableTheRankingDisplayIgnoresButton4) {
  SceneManager.bRanking = 1;
  SceneManager.nPlayKind = 2;
  SystemData.ModeEntries[2].RankKinds = {0, 0, 0, 1, 0};
  LoadedStage.vecResultSwitch = {1, 1, 1, 1, 1};
  SaveData.SetStageFile("data\\stg4\\demo.stg4_000", 0, 0, 0);
  scene->Player().nHP = 9;
  Begin();
  OptionData.nRankingMode = 3;
  // Table 0 is not enabled here, so the display has to move to table 3 by itself before it shows
  // anything.
  SaveData.nRankKind = 0;
  StandInWindow::sounds.clear();
  frameKeys.Restart();
  frameKeys.down = [](int f, int vk) { return (vk == 'V' && f == 2) || (vk == 'Z' && f >= 4); };
  RunAsGameThread([this] { scene->RegisterRanking(); });
  EXPECT_EQ(Sounds(), (std::vector<int>{16, 1}));
  EXPECT_EQ(SaveData.nRankKind, 3) << "the shown table is the one enabled";
  EXPECT_EQ(RankBook.Tables[3].Entries[0].nValue, 9);
}

// The table after a registration, as the display presents it: the ranking frame's outline has its
// top-left corner at (184, 64) over the frozen field, and the mark stands beside the row the result
// entered.
class RankingTableFrames : public StageClear, protected CoordSheets {
 protected:
  // The palette is saved before its entries are replaced, and the device is set up before the
  // sheets and the font that draw with it.
  void SetUp() override {
    StageClear::SetUp();
    std::memcpy(savedPalette, SrcPalette, sizeof savedPalette);
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
    SrcPalette[16] = PALETTEENTRY{0x10, 0x20, 0x30, 0};  // the field without layers
    SrcPalette[241] = PALETTEENTRY{255, 255, 255, 0};
    SrcPalette[240] = PALETTEENTRY{255, 0, 0, 0};  // the frame's outline
    // Without layers or HUD the field is one plain colour, so a pixel just outside the table can
    // be compared exactly.
    LoadedStage.vecBgLayer.clear();
    scene->bShowHud = 0;
    DDSURFACEDATA& frame = Sheet(45, 64, 64);
    Sheet(49, 256, 208, kAccessoryTag);  // the rank mark comes from (16, 48)
    ASSERT_TRUE(Fonts[1].Create("ＭＳ ゴシック", 0, 16, 16, 16, 241, &frame, 1, 240, nullptr, 0));
  }
  // Things go in reverse order: the font was created with a pointer to a sheet, so it is released
  // before the sheets, and those before the device.
  void TearDown() override {
    Fonts[1].Release();
    ReleaseSheets();
    DDRelease();
    std::memcpy(SrcPalette, savedPalette, sizeof savedPalette);
    StageClear::TearDown();
  }
  // Sets the pixels of the accessory sheet apart from those of other sheets. The bit lies within
  // the 24 colour bits that the test keeps when it reads a pixel.
  static constexpr std::uint32_t kAccessoryTag = 0x800000u;
  PALETTEENTRY savedPalette[256];
};

TEST_F(RankingTableFrames, TheTableShowsAt184And64MarkingTheRowEntered) {
  SceneManager.bRanking = 1;
  SceneManager.nPlayKind = 2;
  SystemData.ModeEntries[2].RankKinds = {1, 0, 0, 0, 0};
  LoadedStage.vecResultSwitch = {1, 1, 1, 1, 1};
  SaveData.SetStageFile("data\\stg4\\demo.stg4_000", 0, 0, 0);
  SaveData.nScore = 10;
  RankBook.Tables[0].Insert("top", 100);
  Begin();
  ASSERT_EQ(scene->bRankIn, 1);
  ASSERT_EQ(scene->vecRank[0], 1) << "second, under the 100";
  OptionData.nRankingMode = 3;
  frameKeys.Restart();
  frameKeys.down = [](int f, int vk) { return vk == 'Z' && f == 3; };  // the table shows two frames
  RunAsGameThread([this] { scene->RegisterRanking(); });
  ASSERT_EQ(Presented(), 2);
  const plat::Frame f = plat::LastPresentedFrame();
  ASSERT_EQ(f.width, 640);
  // The top byte of a 32-bit pixel carries no colour here and is masked off. The row length of 640
  // is the width asserted above.
  const auto at = [&f](int x, int y) { return f.pixels[static_cast<std::size_t>(y) * 640 + x] & 0x00FFFFFFu; };
  const std::uint32_t outline = 0xFF0000, field = 0x102030;
  for (int y : {64, 150, 250, 350, 415}) {
    EXPECT_EQ(at(184, y), outline) << "the table's left edge at x 184, row " << y;
    EXPECT_EQ(at(183, y), field) << "nothing of the table left of x 184, row " << y;
  }
  for (int x : {184, 250, 400}) {
    EXPECT_EQ(at(x, 64), outline) << "the table's top edge at y 64, column " << x;
    EXPECT_EQ(at(x, 63), field) << "nothing of the table above y 64, column " << x;
  }
  // A row is 16 pixels high and the first one starts 16 below the top edge, so rank 1 lies at 64 +
  // 16 + 16 = 96. The 16 x 16 mark is checked at its first pixel and at its last, (199, 111).
  EXPECT_EQ(at(184, 64 + 32), Coords(16, 48, kAccessoryTag)) << "the mark beside the second row";
  EXPECT_EQ(at(199, 64 + 47), Coords(31, 63, kAccessoryTag));
  EXPECT_NE(at(184, 64 + 16), Coords(16, 48, kAccessoryTag)) << "no mark beside the first row";
}

// The search takes a base name up to the dot and picks the highest number after the extension, so
// _004 wins over _000. IsLastStage gives the opposite answer to NextStageName.
TEST_F(StageClear, NextStageNameFindsTheHighestNumberedFile) {
  InSeries();
  scene->nNextStageNo = 2;
  std::string name;
  EXPECT_EQ(scene->NextStageName(name, 2), 0);
  EXPECT_EQ(name, "");
  EXPECT_EQ(scene->IsLastStage(2), 1);
  WriteStage("data/stg4/w1-2.stg4_000", 30);
  WriteStage("data/stg4/w1-2.stg4_004", 31);
  EXPECT_EQ(scene->NextStageName(name, 2), 1);
  EXPECT_EQ(name, "data\\stg4\\w1-2.stg4_004");
  EXPECT_EQ(scene->IsLastStage(2), 0);
  // A name given by the stage-change command.
  scene->sNextStageName = "data\\stg4\\boss.";
  WriteStage("data/stg4/boss.stg4_001", 32);
  EXPECT_EQ(scene->NextStageName(name, 2), 1);
  EXPECT_EQ(name, "data\\stg4\\boss.stg4_001");
  // Outside a series, or without a next number, there is none.
  scene->nNextStageNo = 0;
  // The given name and its file are still there, but a next number of 0 comes first.
  EXPECT_EQ(scene->NextStageName(name, 2), 0);
  scene->nNextStageNo = 2;
  SaveData.bSeries = 0;
  EXPECT_EQ(scene->NextStageName(name, 2), 0);
}

TEST_F(StageClear, TheResultByKindOfPlay) {
  struct Case {
    const char* what;
    int gameType;
    bool series, nextFile, direct;
    int mode;
  } cases[] = {
      {"story, next stage", 0, true, true, false, 4},
      {"story, end of the series: the map", 1, true, false, false, 1},
      {"challenge, next stage", 2, true, true, false, 4},
      {"challenge, end of the series: the selection", 2, true, false, false, 3},
      {"free series, next stage", 3, true, true, false, 4},
      {"free series, end: the title", 3, true, false, false, 0},
      {"free stage outside a series: again", 3, false, false, false, 4},
      {"free stage from the command line: again", 3, true, true, true, 4},
      {"replay: again", 4, false, false, false, 4},
      {"another kind: the selection", 5, false, false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveData.Reset();
    SystemData.nChallengeStages = 10;
    // InSeries(3) makes the challenge rows write to entry 2 of this list, so it has to be filled.
    SaveData.ChallengeList.assign(10, cIntPair());
    if (c.series) InSeries(3);
    SaveData.bStartPosSet = 1;
    SceneManager.nGameType = c.gameType;
    bDirectStageStart = c.direct;
    scene->nNextStageNo = 2;
    if (c.nextFile)
      WriteStage("data/stg4/w1-2.stg4_000", 44);
    else
      std::remove("data/stg4/w1-2.stg4_000");
    // One recorded frame makes it visible whether the recording was emptied.
    ReplayCurrent.RecordFrame(1, 2);
    LoadedStage.nWidth = 1;
    int mode = -1;
    RunAsGameThread([&] { mode = scene->StageClearResult(); });
    EXPECT_EQ(mode, c.mode);
    // Mode 4 also stands for playing the same stage again. A new file was loaded just where a next
    // one exists and the stage was not started from the command line.
    const bool loaded = c.mode == 4 && c.nextFile && !c.direct;
    EXPECT_EQ(LoadedStage.nWidth, loaded ? 44 : 1);
    EXPECT_EQ(ReplayCurrent.ValuesA.empty(), loaded) << "a new recording starts with the next stage";
    if (loaded) {
      EXPECT_EQ(SaveData.nSeriesNo, 2);
    }
    if (c.series && !loaded && !c.direct) {
      // Looking for the next stage must leave no trace in the save record when none is found.
      EXPECT_EQ(SaveData.nSeriesNo, 1) << "the series number is put back";
    }
    if (c.gameType == 3 && !loaded) {
      EXPECT_EQ(SaveData.bStartPosSet, c.mode == 4 ? 0 : 1);
    }
    bDirectStageStart = false;
    ReplayCurrent.Reset();
  }
}

// The link's nSetting6 decides what follows the last stage: 0 returns to the map, 1 counts a
// cleared world and starts it over, 2 goes to the title. The best score of 500 is kept in all
// three cases.
TEST_F(StageClear, StoryEndRecordsTheClearAndFollowsTheLinkSetting) {
  WorldMap.nStartX = 4;
  WorldMap.nStartY = 5;
  WorldMap.vecPoint.assign(1, cMapPoint());
  WorldMap.vecPoint[0].vecLink.assign(1, cMapStageLink());
  cMapStageLink& link = WorldMap.vecPoint[0].vecLink[0];
  struct Case {
    int after;
    int mode;
    int worldClears;
  } cases[] = {{0, 1, 0}, {1, 1, 1}, {2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    SaveData.Reset();
    InSeries(7);
    SaveData.nRankValue0 = 500;
    // An earlier clear besides stage 7 shows that starting over wipes the other stages too.
    SaveData.StageClear[3] = 1;
    link.nSetting6 = c.after;
    SetPlayLink(SaveData, &link);
    SceneManager.nGameType = 1;
    scene->nNextStageNo = 0;
    if (MenuCursor.lpTop) MenuCursor.lpTop->nY = 0;
    int mode = -1;
    RunAsGameThread([&] { mode = scene->StageClearResult(); });
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(SaveData.nWorldClears, c.worldClears);
    EXPECT_EQ(SaveData.GetBestScore(SaveData.strRankBase), 500);
    if (c.after == 1) {
      EXPECT_EQ(SaveData.StageClear[7], 0) << "a cleared world starts over";
      EXPECT_EQ(SaveData.StageClear[3], 0);
      EXPECT_EQ(SaveData.nMapX, 4);
      EXPECT_EQ(SaveData.StageClear[0], 1) << "links of stage 0 count as cleared in the new round too";
    } else {
      EXPECT_EQ(SaveData.StageClear[7], 1);
    }
    if (c.after == 2 && MenuCursor.lpTop) {
      EXPECT_EQ(MenuCursor.lpTop->nY, 1) << "the title cursor on the game type";
    }
  }
}

// Two links of the world map may play the same stage file under different keys: each keeps a best
// score of its own, and the total counts both.
TEST_F(StageClear, EachKeyedLinkToOneStageKeepsItsOwnBestScore) {
  SaveData.Reset();
  SceneManager.nGameType = 1;
  scene->nNextStageNo = 0;
  struct Clear {
    int key1, score;
  } clears[] = {{5, 500}, {6, 300}, {5, 400}};
  for (const Clear& c : clears) {
    SaveData.SetStageFile("data\\stg4\\w1-1.stg4_000", 1, c.key1, 2);
    SaveData.nStageNo = 7;
    SaveData.nSeriesNo = 1;
    SaveData.nRankValue0 = c.score;
    int mode = -1;
    RunAsGameThread([&] { mode = scene->StageClearResult(); });
    ASSERT_EQ(mode, kModeWorldMap) << "clear with keys " << c.key1 << " and 2";
  }
  EXPECT_EQ(SaveData.GetBestScore("data\\stg4\\w1_c005_2."), 500) << "a lower score later keeps the best";
  EXPECT_EQ(SaveData.GetBestScore("data\\stg4\\w1_c006_2."), 300) << "the other key's clear is a stage of its own";
  EXPECT_EQ(SaveData.nTotalScore, 800);
}

// The total grows by the gain over the old best: 1000 + (150 - 100) = 1050, and a lower score adds
// nothing. The next stage opens when the one cleared is the newest open, but not past the fifth.
// From a best of INT_MIN the gain alone exceeds int, so the total stops at INT_MAX.
TEST_F(StageClear, ChallengeEndKeepsTheBestAndOpensTheNextStage) {
  SystemData.nChallengeStages = 5;
  struct Case {
    int stage, open, best, score;
    int openAfter, bestAfter, total;
  } cases[] = {
      {2, 2, 100, 150, 3, 150, 1050},
      {2, 4, 200, 150, 4, 200, 1000},
      {5, 5, 0, 10, 5, 10, 1010},
      // A challenge file can hold any best value: the total keeps the end of int, never wraps.
      {3, 3, INT_MIN, 10, 4, 10, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    SaveData.Reset();
    SaveData.ChallengeList.assign(5, cIntPair());
    // Stage numbers count from 1, list entries from 0.
    SaveData.ChallengeList[static_cast<std::size_t>(c.stage - 1)].nSecond = c.best;
    SaveData.nTotalScore = 1000;
    SaveData.nStageNo = c.stage;
    SaveData.nChallengeOpen = c.open;
    SaveData.nRankValue0 = c.score;
    SceneManager.nGameType = 2;
    int mode = -1;
    RunAsGameThread([&] { mode = scene->StageClearResult(); });
    EXPECT_EQ(mode, 3);
    const cIntPair& e = SaveData.ChallengeList[static_cast<std::size_t>(c.stage - 1)];
    EXPECT_EQ(e.nFirst, 1);
    EXPECT_EQ(e.nSecond, c.bestAfter);
    EXPECT_EQ(SaveData.nTotalScore, c.total);
    EXPECT_EQ(SaveData.nChallengeOpen, c.openAfter);
    // A fresh record reads the file back, which shows that the new state was saved and not just
    // held in memory.
    cSaveData saved;
    ASSERT_EQ(saved.Load("user_data/challenge/Challenge.dat"), 1);
    EXPECT_EQ(saved.nChallengeOpen, c.openAfter);
  }
}

// The effect comes from the player's running fx state and goes into the character definition of
// slot 0, beside the HP and the time left.
TEST_F(StageClear, StoredCarryOverTakesTheRunningCharacterEffect) {
  LoadedStage.bGiveCarryOver = 1;
  // With the other flags at 0, the three set below are the ones that choose what is carried over.
  SystemData.CarryOverFlags.assign(25, 0);
  SystemData.CarryOverFlags[4] = 1;
  SystemData.CarryOverFlags[11] = 1;
  SystemData.CarryOverFlags[22] = 1;
  cPlayer& p = scene->Player();
  p.nHP = 33;
  p.fx.nEffect = 5;
  p.fx.nMode = 2;
  p.fx.bRepeat = 1;
  scene->nTimeLeft = 77;
  SceneManager.nGameType = 4;
  RunAsGameThread([this] { scene->StageClearResult(); });
  EXPECT_EQ(SaveData.bCarryStored, 1);
  const cSaveChara& slot = SaveData.CharaList[0];
  EXPECT_EQ(slot.nValue1, 33);
  EXPECT_EQ(slot.nValue3, 77);
  EXPECT_EQ(slot.Chara.nCharaEffect, 5);
  EXPECT_EQ(slot.Chara.nOpt4, 2);
  EXPECT_EQ(slot.Chara.nOpt5, 1);
}

}  // namespace
