/*
 * Checks how system data records are written, read back and upgraded from older versions, using
 * files built in memory rather than on disk. WriteAt plays the editor of a chosen version and
 * ReadFrom passes the bytes to the record's own reader; the tests then compare the loaded fields
 * and lists with values laid out by hand. Write819 uses the record's own writer instead, for the
 * round trip. The tests share the globals DATA_VERSION, Database and SystemData, so a test that
 * changes one has to restore it or set it up first.
 */
#include <gtest/gtest.h>

#include "draw/text_list.h"
#include "records/database.h"
#include "records/record_lists.h"
#include "records/system_data.h"
#include "support/temp_dir.h"

namespace {

// Writes a system data file as a version-v editor wrote it: the fields and lists that v holds.
std::string WriteAt(int v, cSystemData& sd) {
  int saved = DATA_VERSION;
  // The version reaches the base class's Write only through this global, so it has to be set
  // before any field is written.
  DATA_VERSION = v;
  cDataFile* f = CreateDataMemory();
  // The qualified call runs the base class's Write instead of cSystemData's own, because the lists
  // follow one by one below under their own version tests.
  sd.cDataRecord::Write(f);
  WriteValueList(f, sd.CarryOverFlags);
  // The order of these calls is the file's layout, and each condition names the first version that
  // holds the list. A file of 500 has no MissResetFlags and one of 501 has them. Lists go out at
  // the length the caller gave them, so a test must size them to suit its version.
  if (v >= 501) WriteValueList(f, sd.MissResetFlags);
  WriteRecordList(f, sd.HudEntries);
  WriteValueList(f, sd.InitialLives);
  if (v >= 191) WriteValueList(f, sd.InfiniteLives);
  if (v >= 186) WriteRecordList(f, sd.ModeEntries);
  WriteStringList(f, sd.Texts);
  WriteStringList(f, sd.SeFiles);
  WriteValueList(f, sd.BgmNo);
  if (v >= 202) WriteValueList(f, sd.BgmKeep);
  WriteRecordList(f, sd.TitleMenu);
  WriteRecordList(f, sd.StoryMenu);
  WriteRecordList(f, sd.OptionMenu);
  if (v >= 674) WriteStringList(f, sd.RankRegModes);
  WriteRecordList(f, sd.IniSettings);
  // The bytes are copied out while the file is still open; f is not used after the close.
  std::string bytes = f->Written();
  CloseDataFile(f);
  DATA_VERSION = saved;
  // The editor's record re-registers for the current version when it is written again.
  sd.RegisterFields(DATA_VERSION);
  return bytes;
}

// False means either that the bytes could not be opened or that the close reported failure, so
// callers assert on it before looking at the record.
bool ReadFrom(cSystemData& sd, const std::string& bytes) {
  cDataFile* f = OpenDataMemory(bytes);
  if (!f) return false;
  sd.Read(f);
  return CloseDataFile(f);
}

std::string Write819(cSystemData& sd) {
  cDataFile* f = CreateDataMemory();
  sd.Write(f);
  std::string b = f->Written();
  CloseDataFile(f);
  return b;
}

TEST(SystemData, NewProjectDefaults) {
  cSystemData sd;
  const int ini[] = {2, 0, 0, 2, 0, 1, 0, 1, 0, 0};
  const char* keys[] = {"Direct3D",     "WindowMode",      "Bpp",     "VSync",     "D3D_FontCache",
                        "DD_FontCache", "DD_VideoStretch", "ShowFps", "FreeStage", "English"};
  ASSERT_EQ(sd.IniSettings.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(sd.IniSettings[i].strName, keys[i]);
    EXPECT_EQ(sd.IniSettings[i].nValue, ini[i]) << keys[i];
    // Only entry 8, FreeStage, holds a string; the other nine are integers.
    EXPECT_EQ(sd.IniSettings[i].bIsString, i == 8 ? 1 : 0);
  }
  ASSERT_EQ(sd.Texts.size(), 29u);
  // Text 22 is the one a new project leaves empty, whereas a file from before 756 gets a
  // back-to-map text there.
  for (int i = 0; i < 29; ++i) EXPECT_EQ(sd.Texts[i].empty(), i == 22) << i;
  EXPECT_EQ(sd.nFontNo, 60);
  EXPECT_EQ(sd.CountRankings(0), 5);
  EXPECT_EQ(sd.CountRankings(3), 0);
}

TEST(SystemData, CurrentVersionRoundTripsByteForByte) {
  // With three pieces of music, 0 to 2 are valid numbers, so the 2 in BgmNo is one that CheckBgm
  // keeps. The list is emptied again at the end for the tests that follow.
  Database.m_Bgm.resize(3);
  cSystemData sd;
  sd.BgmNo = {0, 2, 1, 0};
  sd.strTitle = "テストゲーム";
  sd.bCompat805 = 1;
  sd.Texts[3] = "最高点";
  std::string bytes = Write819(sd);
  cSystemData back;
  ASSERT_TRUE(ReadFrom(back, bytes));
  EXPECT_EQ(back.strTitle, "テストゲーム");
  // Writing the loaded record again compares all that is stored, including fields the test does
  // not name.
  EXPECT_EQ(Write819(back), bytes);
  EXPECT_EQ(back.BgmNo[1], 2);
  Database.m_Bgm.clear();
}

TEST(SystemData, OldCarryFlagsMoveUpAtEachInsertedParameter) {
  cSystemData src;
  src.CarryOverFlags.assign(25, 0);
  for (int i = 0; i < 25; ++i) src.CarryOverFlags[i] = static_cast<std::uint8_t>(i + 1);
  cSystemData sd;
  ASSERT_TRUE(ReadFrom(sd, WriteAt(205, src)));
  std::vector<std::uint8_t> expect;
  // A file of 205 is past the step of 201 and passes only that of 210. Flags 1 to 9 stay, 0 goes
  // in at index 9, 10 to 24 move up by one, and 25 drops off the end because the list stays 25
  // long.
  for (int i = 0; i < 9; ++i) expect.push_back(i + 1);
  expect.push_back(0);
  for (int i = 9; i < 24; ++i) expect.push_back(i + 1);
  EXPECT_EQ(sd.CarryOverFlags, expect);

  // 167 passes the steps of 168 (1 at 16), 201 (0 at 14) and 210 (0 at 9) in that order.
  src.CarryOverFlags.assign(24, 2);
  ASSERT_TRUE(ReadFrom(sd, WriteAt(167, src)));
  std::vector<std::uint8_t> e167(24, 2);
  e167.resize(25);
  // Each insertion shifts the earlier ones: the 1 put at 16 moves to 17 and then 18, and the 0 put
  // at 14 moves to 15. The result is twos except for 0 at 9, 0 at 15 and 1 at 18.
  e167.insert(e167.begin() + 16, 1), e167.pop_back();
  e167.insert(e167.begin() + 14, 0), e167.pop_back();
  e167.insert(e167.begin() + 9, 0), e167.pop_back();
  EXPECT_EQ(sd.CarryOverFlags, e167);
}

TEST(SystemData, OldTextListsGainTheirInsertedTexts) {
  cSystemData src;
  src.Texts.assign(20, "t");
  cSystemData sd;
  ASSERT_TRUE(ReadFrom(sd, WriteAt(160, src)));
  EXPECT_EQ(sd.Texts[8], "残りHP");
  EXPECT_EQ(sd.Texts[9], "残りSP");
  // The auto-save texts went in at 12 to 14, and the two ranking titles later put in at 8 and 9
  // push them to 14 to 16.
  EXPECT_EQ(sd.Texts[14], "オートセーブＯＮ");
  EXPECT_EQ(sd.Texts[15], "オートセーブＯＦＦ");
  EXPECT_EQ(sd.Texts[16], "保存先が不明です！一度は「セーブ」して下さい！");
  EXPECT_EQ(sd.Texts[22], "マップへ戻る");
  EXPECT_EQ(sd.Texts[23], "リトライ");
  EXPECT_EQ(sd.Texts[24], "マップへ戻る");
  EXPECT_EQ(sd.StoryMenu[1].strText, "オートセーブ");
  EXPECT_EQ(sd.StoryMenu[1].bEnabled, 1);
  // Before 181 the upgrade turns ranking kinds 3 and 4 off; 181..185 keep the defaults.
  EXPECT_EQ(sd.CountRankings(0), 3);
  // A new record starts from the defaults, not from the three ranking kinds the load of 160 left
  // in sd.
  cSystemData sd183;
  ASSERT_TRUE(ReadFrom(sd183, WriteAt(183, src)));
  EXPECT_EQ(sd183.CountRankings(0), 5);
  EXPECT_EQ(sd183.CountRankings(3), 0);
  EXPECT_EQ(sd183.RankRegModes[0], "手動登録（登録名入力）");
}

TEST(SystemData, IniSettingsBefore286GainDirect3DAndClampVSync) {
  cSystemData src;
  src.IniSettings.clear();
  for (auto [k, v] : std::vector<std::pair<const char*, int>>{{"WindowMode", 1}, {"Bpp", 16}, {"VSync", 3}}) {
    cIniSetting s;
    s.SetInt(k, v);
    src.IniSettings.push_back(s);
  }
  cSystemData sd;
  ASSERT_TRUE(ReadFrom(sd, WriteAt(285, src)));
  ASSERT_EQ(sd.IniSettings.size(), 10u);
  EXPECT_EQ(sd.IniSettings[0].strName, "Direct3D");
  EXPECT_EQ(sd.IniSettings[0].nValue, 1);
  // VSync was third in the file and is fourth once Direct3D goes in front; its stored 3 comes down
  // to 2.
  EXPECT_EQ(sd.IniSettings[3].strName, "VSync");
  EXPECT_EQ(sd.IniSettings[3].nValue, 2);
  EXPECT_EQ(sd.IniSettings[4].strName, "D3D_FontCache");
  EXPECT_EQ(sd.IniSettings[5].strName, "DD_FontCache");
  EXPECT_EQ(sd.IniSettings[5].nValue, 1);
  EXPECT_EQ(sd.IniSettings[6].strName, "DD_VideoStretch");
  EXPECT_EQ(sd.IniSettings[9].strName, "English");
}

TEST(SystemData, FieldsOfEachVersionAndTheirOlderValues) {
  cSystemData src;
  // Versions 221 to 259 hold one retired int32 more.
  EXPECT_EQ(WriteAt(221, src).size(), WriteAt(220, src).size() + 4);
  EXPECT_EQ(WriteAt(240, src).size(), WriteAt(260, src).size() + 4);

  // These values differ from the 177, 1 and 1 expected below, so a value simply carried over from
  // the file would fail.
  src.byTransG = 5;
  src.bCompat805 = 0;
  src.bPaletteCycle = 0;
  cSystemData sd;
  ASSERT_TRUE(ReadFrom(sd, WriteAt(150, src)));
  EXPECT_EQ(sd.byTransG, 177);
  EXPECT_EQ(sd.bCompat805, 1);
  EXPECT_EQ(sd.bPaletteCycle, 1);
  EXPECT_EQ(sd.bCompat637, 1);
  EXPECT_EQ(sd.nFontNo, 60);
  EXPECT_EQ(sd.bPictureTitle, 0);
  EXPECT_EQ(sd.InfiniteLives, (std::vector<std::int32_t>{0, 0, 0, 1}));
  // The same record held 1 after the load of 150, so the 0 has to come from this load: the rule is
  // on up to 616 and off from 617.
  ASSERT_TRUE(ReadFrom(sd, WriteAt(620, src)));
  EXPECT_EQ(sd.bCompat637, 0);
  EXPECT_EQ(sd.HudEntries[2].nWarnLevel, 0);  // 587 and later keep what the file says
}

TEST(SystemData, ListsHaveTheirPromisedLengthsAfterShortAndLongFiles) {
  cSystemData src;
  src.CarryOverFlags.assign(3, 1);
  src.Texts.assign(40, "x");
  src.BgmNo.assign(9, 0);
  src.HudEntries.resize(1);
  cSystemData sd;
  ASSERT_TRUE(ReadFrom(sd, WriteAt(819, src)));
  EXPECT_EQ(sd.CarryOverFlags.size(), 25u);
  EXPECT_EQ(sd.Texts.size(), 29u);
  EXPECT_EQ(sd.BgmNo.size(), 4u);
  EXPECT_EQ(sd.HudEntries.size(), 5u);
}

TEST(SystemData, MusicNumbersPastTheDatabaseBecomeZero) {
  cSystemData sd;
  // With three pieces, 5 and 3 are too high and -1 is too low; 2 is the last valid number.
  sd.BgmNo = {5, 2, -1, 3};
  sd.CheckBgm(3);
  EXPECT_EQ(sd.BgmNo, (std::vector<std::int32_t>{0, 2, 0, 0}));
}

TEST(SystemData, WarningLevelsAndTextLists) {
  cSystemData& sd = SystemData;
  sd.SetDefaults();
  sd.HudEntries[2].nWarnLevel = 33;
  sd.HudEntries[2].bWarnPercent = 1;
  EXPECT_TRUE(sd.IsWarnLevel(2, 33, 100));
  EXPECT_FALSE(sd.IsWarnLevel(2, 34, 100));
  // With a maximum of 0 there is no percentage to take: 0 and 5 do not warn, but a negative value
  // does.
  EXPECT_FALSE(sd.IsWarnLevel(2, 0, 0));
  EXPECT_FALSE(sd.IsWarnLevel(2, 5, 0));
  EXPECT_TRUE(sd.IsWarnLevel(2, -1, 0));
  sd.HudEntries[3].nWarnLevel = 10;
  // 10 of 1000 is at the limit as a plain amount and 1 as a percentage, so this holds whichever
  // way entry 3 counts.
  EXPECT_TRUE(sd.IsWarnLevel(3, 10, 1000));
  EXPECT_EQ(TextListX(320, 23, 2, 0), 272);
  EXPECT_EQ(TextListX(320, 23, 2, 1), 264);
}

}  // namespace

namespace {

// Each switch a version introduced: a file just older than that version gives the switch the
// value the upgrade sets, a file of that version keeps what the file says.
TEST(SystemData, EverySwitchThresholdGivesItsValue) {
  struct Row {
    int from;
    // A pointer to member lets one loop set and read every switch, which limits the table to int32
    // fields.
    std::int32_t cSystemData::*member;
    std::int32_t older;
  } rows[] = {
      {113, &cSystemData::bCompat113, 0},
      {157, &cSystemData::bPictureTitle, 0},
      {167, &cSystemData::bMapShowBest, 1},
      {170, &cSystemData::nFontSwitch2, 0},
      {184, &cSystemData::bReplay, 1},
      {185, &cSystemData::bExtraLife, 1},
      {188, &cSystemData::bRestoreVarsFree, 1},
      {191, &cSystemData::bMissMenu, 0},
      {192, &cSystemData::bRestoreVarsDirect, 1},
      {205, &cSystemData::nFontNo, 60},
      {214, &cSystemData::bCompat214, 1},
      {224, &cSystemData::bRetryAfterClearStory, 0},
      {261, &cSystemData::bScaleByHitBox, 1},
      {272, &cSystemData::bCompat272, 0},
      {287, &cSystemData::bCompat287, 0},
      {515, &cSystemData::nColourCycleStep, 16},
      {525, &cSystemData::bFlowNoGate, 1},
      {555, &cSystemData::bCompat555, 1},
      {669, &cSystemData::bCompat669, 1},
      {670, &cSystemData::nDDDepth, 2},
      {677, &cSystemData::bCompat677, 1},
      {695, &cSystemData::bCompat695, 1},
      {696, &cSystemData::bCompat696, 1},
      {697, &cSystemData::bCompat697, 1},
      {721, &cSystemData::bCompat721, 1},
      {728, &cSystemData::bCompat728, 1},
      {733, &cSystemData::bCompat733, 1},
      {744, &cSystemData::bFlowGateEarly, 1},
      {749, &cSystemData::bCompat749, 1},
      {752, &cSystemData::bCodeLegacyReduce, 1},
      {757, &cSystemData::bMapAfterClearStory, 0},
      {763, &cSystemData::bCompat763b, 1},
      {768, &cSystemData::bCompat768, 1},
      {773, &cSystemData::bCompat773, 1},
      {781, &cSystemData::bKeepPushAtCeiling, 1},
      {782, &cSystemData::bCompat782, 1},
      {783, &cSystemData::bCompat783, 1},
      {793, &cSystemData::bCompat793, 1},
      {805, &cSystemData::bCompat805, 1},
      {808, &cSystemData::bCompat808, 1},
      {818, &cSystemData::bCompat818b, 1},
      {819, &cSystemData::bInfiniteLifeReadsZero, 1},
  };
  for (const Row& r : rows) {
    cSystemData src;
    // The 7 has to stay different from every value in the older column, or a skipped upgrade could
    // pass. For nColourCycleStep, a file of 514 must give 16 and one of 515 must give 7.
    src.*r.member = 7;  // a value no upgrade sets
    // Both records are new for each row, so nothing loaded for an earlier switch can carry over.
    cSystemData older, current;
    ASSERT_TRUE(ReadFrom(older, WriteAt(r.from - 1, src))) << r.from;
    ASSERT_TRUE(ReadFrom(current, WriteAt(r.from, src))) << r.from;
    EXPECT_EQ(older.*r.member, r.older) << "version " << r.from - 1;
    EXPECT_EQ(current.*r.member, 7) << "version " << r.from;
  }
}

}  // namespace
