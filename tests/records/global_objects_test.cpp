// What the long-lived objects hold before the entry point runs: nothing read, every list at its
// starting size, every record at its class defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "frontend/slot_info.h"
#include "records/rank_book.h"
#include "records/replay_record.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/bgm.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "support/temp_dir.h"

namespace {

// The stage and the system data are compared with a newly made object, so these checks follow a
// change of the class defaults. The option values are written out as numbers and text, so a
// changed default there has to be changed here too.
TEST(GlobalObjects, RecordsStartAtTheirDefaults) {
  cStage fresh;
  EXPECT_EQ(LoadedStage.nWidth, fresh.nWidth);
  EXPECT_EQ(LoadedStage.nHeight, fresh.nHeight);
  EXPECT_EQ(LoadedStage.nHitLevel, fresh.nHitLevel);
  EXPECT_TRUE(LoadedStage.vecPlacedChara.empty());

  EXPECT_EQ(OptionData.nPalette, 0);
  EXPECT_EQ(OptionData.bTitleBgm, 1);
  EXPECT_EQ(OptionData.nSeVolume, 7);
  EXPECT_EQ(OptionData.nRankingMode, 0);
  EXPECT_EQ(OptionData.strRankingName, "aaa");

  cSystemData defaults;
  EXPECT_EQ(SystemData.IniSettings.size(), defaults.IniSettings.size());
  EXPECT_EQ(SystemData.SeFiles.size(), static_cast<std::size_t>(kSystemSounds));
}

TEST(GlobalObjects, ListsStartEmptyOrAtTheirFixedSize) {
  // The input list is the one list of this group that does not start empty; it holds a single
  // entry from construction on.
  EXPECT_EQ(InputList.size(), 1u);
  EXPECT_TRUE(CharaBmpSurfaces.empty() && CharaBmpInfos.empty() && SwordSurfaces.empty() && SwordInfos.empty());
  EXPECT_TRUE(EffectSurfaces.empty() && EffectInfos.empty() && SceneSurfaces.empty() && SceneInfos.empty());
  EXPECT_TRUE(PictureSurfaces.empty() && PictureInfos.empty() && Off_Msg.empty() && Off_MsgInfo.empty());
  EXPECT_TRUE(SoundSlots.empty() && SoundDefs.empty());

  // The music manager plays nothing until start-up initialises it.
  EXPECT_EQ(Bgm.m_bInit, 0);
  EXPECT_EQ(Bgm.m_bGgs4, 0);
  EXPECT_EQ(Bgm.m_nCurrent, -1);
  EXPECT_EQ(Bgm.m_lpOggTable, nullptr);
  EXPECT_EQ(Bgm.m_lpMidiTable, nullptr);
  EXPECT_TRUE(Bgm.m_MidiList.m_Players.empty() && Bgm.m_SlotKinds.empty() && Bgm.m_ChannelStates.empty());
  EXPECT_EQ(Bgm.m_Vox.m_lpPlayers, nullptr);
  EXPECT_EQ(Bgm.m_Vox.m_nCurrent, -1);

  // A wrong length ends the test here, because the loop below would pass without checking anything
  // on an empty list.
  ASSERT_EQ(SlotInfoList.size(), 99u);
  for (const cSlotInfo& s : SlotInfoList) EXPECT_EQ(s.bExists, 0);

  for (const cReplay* r : {&ReplayCurrent, &ReplayPrevious}) {
    EXPECT_TRUE(r->ValuesA.empty() && r->ValuesB.empty() && r->RunsA.empty() && r->RunsB.empty());
    EXPECT_EQ(r->nSeed, 0);
    EXPECT_EQ(r->nPosA + r->nPosB + r->nFramesA + r->nFramesB, 0);
  }
}

TEST(GlobalObjects, RankingBookHasFiveTablesAndTheTimeRanksLowFirst) {
  ASSERT_EQ(RankBook.Tables.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const cRankTable& t = RankBook.Tables[i];
    // Only the table at index 2 ranks the lower value first; the other four have the flag at 1.
    EXPECT_EQ(t.bHigherWins, i == 2 ? 0 : 1);
    ASSERT_EQ(t.Entries.size(), 20u);
    for (const cRankEntry& e : t.Entries) EXPECT_TRUE(e.bEnabled == 0 && e.nValue == 0 && e.strName.empty());
  }
}

// Reset works on the rows that are there: it cuts 25 down to 20 and leaves the 77 in row 0 alone,
// so it does not clear old scores. It also sets bHigherWins to 0, which means that a table ranking
// high values first needs its flag set after the call, not before it.
TEST(GlobalObjects, RankTableResetKeepsRowsAndMakesTwenty) {
  cRankTable t;
  t.bHigherWins = 1;
  t.Entries.resize(25);
  t.Entries[0].nValue = 77;
  t.Reset();
  EXPECT_EQ(t.bHigherWins, 0);
  ASSERT_EQ(t.Entries.size(), 20u);
  EXPECT_EQ(t.Entries[0].nValue, 77);
}

TEST(GlobalObjects, FontAndSurfaceTablesAreFilledAtConstruction) {
  // One row for each font, its columns in the order of the fields gathered in got below. The two
  // must be changed together, as only the position ties a number to its field.
  const int values[3][10] = {{0, 9, 10, 10, 241, 45, 1, 240, 50, 2},
                             {0, 16, 16, 16, 241, 45, 1, 240, 50, 2},
                             {0, 30, 32, 32, 241, 45, 1, 240, 50, 0}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const FONTDEF& d = FontSettings[i];
    EXPECT_STREQ(d.szFace, "ＭＳ ゴシック");
    const int got[10] = {d.nWidth,   d.nHeight,     d.nPitchX,     d.nPitchY, d.nColor,
                         d.nFrameSD, d.nFrameWidth, d.nFrameColor, d.nIconSD, d.nCacheMode};
    for (int k = 0; k < 10; ++k) EXPECT_EQ(got[k], values[i][k]) << "value " << k;
    EXPECT_STREQ(NumberFontInfos[i].szName, "");
    EXPECT_EQ(NumberFontInfos[i].bColorKey, 1);
    EXPECT_EQ(NumberFontInfos[i].nWidth + NumberFontInfos[i].nSysMem + NumberFontInfos[i].bAlias, 0);
    EXPECT_FALSE(Fonts[i].m_lpFastFont_FullAdd);
    // Only the settings are filled at this point; no font handle has been created from them yet.
    EXPECT_EQ(Fonts[i].hFont, 0);
  }
  EXPECT_STREQ(StdSurfaceInfo[0].szName, "bmp\\plt\\Palette.bmp");
  DDSURFACEINFO expected[STD_SURFACE_COUNT];
  BuildStdSurfaceInfo(expected);
  // This compares raw bytes and not fields, so padding counts as well. Building the table twice
  // must give the same bytes throughout, or the check fails even where each field is equal.
  EXPECT_EQ(std::memcmp(expected, StdSurfaceInfo, sizeof expected), 0);
}

}  // namespace

namespace {

// Option values that index tables (colour scheme, sound level) come back inside their ranges from a
// file that holds values the option scene never stores.
TEST(GlobalObjects, OptionFileValuesOutsideTheirRangesAreKeptInside) {
  // The pairs of values pin the limits down: palette 40 comes back as 23 and -3 as 0, sound level
  // 11 as 10 and -1 as 0. The levels 11 and -1 lie just one step outside, so a limit that is off
  // by one shows.
  TempDir dir;
  cOptionData written;
  written.nPalette = 40;
  written.nSeVolume = 11;
  written.bTitleBgm = 1;
  ASSERT_TRUE(written.Save((dir.Path() + "/Option.dat").c_str()));
  written.nPalette = -3;
  written.nSeVolume = -1;
  ASSERT_TRUE(written.Save((dir.Path() + "/Low.dat").c_str()));
  cOptionData high, low;
  ASSERT_TRUE(high.Load((dir.Path() + "/Option.dat").c_str()));
  ASSERT_TRUE(low.Load((dir.Path() + "/Low.dat").c_str()));
  EXPECT_EQ(high.nPalette, 23);
  EXPECT_EQ(high.nSeVolume, 10);
  EXPECT_EQ(low.nPalette, 0);
  EXPECT_EQ(low.nSeVolume, 0);
}

}  // namespace
