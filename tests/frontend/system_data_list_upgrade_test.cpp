// data\System.dat of the versions on both sides of each upgrade step that moves entries of a list or
// fills a list the file does not hold yet, and of the steps that derive a switch from the file's
// colour mode or version: each file is written from the hand-made table of the
// system data's fields and lists, with the list entries an editor of that version stored, and loaded
// by the real reader into a new record, as start-up loads it. The lists wanted are laid out by hand
// from the upgrade table: the file's own entries where the steps leave them, the steps' entries where
// they put them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/system_data.h"
#include "support/record_tables.h"
#include "support/version_test.h"

namespace system_data_list_upgrade {

std::vector<int> Seq(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

std::vector<int> Cat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// File texts are named "t00", "t01", …; Texts(a, b) are the file's texts a to b.
std::string T(int i) { return (i < 10 ? "t0" : "t") + std::to_string(i); }
std::vector<std::string> Texts(int first, int last) {
  std::vector<std::string> v;
  for (int i = first; i <= last; ++i) v.push_back(T(i));
  return v;
}
std::vector<std::string> Cat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

const std::string kAutoOn = "オートセーブＯＮ";
const std::string kAutoOff = "オートセーブＯＦＦ";
const std::string kNoSlot = "保存先が不明です！一度は「セーブ」して下さい！";
const std::string kHp = "残りHP";
const std::string kSp = "残りSP";
const std::string kRetry = "リトライ";
const std::string kMap = "マップへ戻る";

template <class T>
std::vector<int> Ints(const std::vector<T>& v) {
  return std::vector<int>(v.begin(), v.end());
}

class SystemDataListUpgrade : public rv::VersionTest {
 protected:
  cSystemData Load(int version, const rv::Filling& fill, rv::Values& written) {
    dir.Write("System.dat", rv::FileAt(rv::SystemDataFile, version, fill, written));
    cSystemData sd;
    EXPECT_EQ(sd.Load("System.dat"), 1);
    return sd;
  }
};

// The carry-over parameters that 168 (1 at 16), 201 (0 at 14) and 210 (0 at 9) inserted. A file
// stores one flag per parameter of its time; the file's flags are 101, 102, …
TEST_F(SystemDataListUpgrade, CarryOverFlags) {
  struct Row {
    int version, stored;
    std::vector<int> read;
  };
  const Row rows[] = {
      {167, 22, Cat({Seq(101, 109), {0}, Seq(110, 114), {0}, {115, 116}, {1}, Seq(117, 122)})},
      {168, 23, Cat({Seq(101, 109), {0}, Seq(110, 114), {0}, Seq(115, 123)})},
      {200, 23, Cat({Seq(101, 109), {0}, Seq(110, 114), {0}, Seq(115, 123)})},
      {201, 24, Cat({Seq(101, 109), {0}, Seq(110, 124)})},
      {209, 24, Cat({Seq(101, 109), {0}, Seq(110, 124)})},
      {210, 25, Seq(101, 125)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version);
    rv::Filling fill;
    fill.lengths["CarryOverFlags"] = r.stored;
    for (int i = 0; i < r.stored; ++i) fill.fixed["CarryOverFlags[" + std::to_string(i) + "]"] = 101 + i;
    rv::Values written;
    const cSystemData sd = Load(r.version, fill, written);
    EXPECT_EQ(Ints(sd.CarryOverFlags), r.read);
  }
}

// The texts that 169 (three auto-save texts at 12), 181 (the HP and SP ranking titles at 8 and 9), 193
// (the miss menu's two entries at 22 and 23) and 756 (the pause menu's back-to-map entry at 22)
// inserted, and the story menu's auto-save entry of 169.
TEST_F(SystemDataListUpgrade, TextsAndTheStoryMenu) {
  struct Row {
    int version, stored;
    std::vector<std::string> read;
  };
  const Row rows[] = {
      {168, 21,
       Cat({Texts(0, 7),
            {kHp, kSp},
            Texts(8, 11),
            {kAutoOn, kAutoOff, kNoSlot},
            Texts(12, 16),
            {kMap, kRetry, kMap},
            Texts(17, 20)})},
      {169, 24, Cat({Texts(0, 7), {kHp, kSp}, Texts(8, 19), {kMap, kRetry, kMap}, Texts(20, 23)})},
      {180, 24, Cat({Texts(0, 7), {kHp, kSp}, Texts(8, 19), {kMap, kRetry, kMap}, Texts(20, 23)})},
      {181, 26, Cat({Texts(0, 21), {kMap, kRetry, kMap}, Texts(22, 25)})},
      {192, 26, Cat({Texts(0, 21), {kMap, kRetry, kMap}, Texts(22, 25)})},
      {193, 28, Cat({Texts(0, 21), {kMap}, Texts(22, 27)})},
      {755, 28, Cat({Texts(0, 21), {kMap}, Texts(22, 27)})},
      {756, 29, Texts(0, 28)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version);
    rv::Filling fill;
    fill.lengths["Texts"] = r.stored;
    for (int i = 0; i < r.stored; ++i) fill.fixedTexts["Texts[" + std::to_string(i) + "]"] = T(i);
    // The story menu of the file: "セーブ", "もどる", "タイトルへ" before 169, with "オートセーブ" after.
    const std::vector<std::string> menu =
        r.version < 169 ? std::vector<std::string>{"m0", "m2", "m3"} : std::vector<std::string>{"m0", "m1", "m2", "m3"};
    fill.lengths["StoryMenu"] = static_cast<int>(menu.size());
    for (std::size_t i = 0; i < menu.size(); ++i) {
      fill.fixedTexts["StoryMenu[" + std::to_string(i) + "].strText"] = menu[i];
      fill.fixed["StoryMenu[" + std::to_string(i) + "].bEnabled"] = 0;
    }
    rv::Values written;
    const cSystemData sd = Load(r.version, fill, written);
    EXPECT_EQ(sd.Texts, r.read);
    ASSERT_EQ(sd.StoryMenu.size(), 4u);
    const std::vector<std::string> wantMenu = {"m0", r.version < 169 ? "オートセーブ" : "m1", "m2", "m3"};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(sd.StoryMenu[i].strText, wantMenu[i]) << i;
      EXPECT_EQ(sd.StoryMenu[i].bEnabled, r.version < 169 && i == 1 ? 1 : 0) << i;
    }
  }
}

// Files older than 186 hold no ranking settings: the kinds of play keep the new project's (story,
// challenge and free play all five kinds, replay none), and before 181 kinds 3 and 4 are turned off.
TEST_F(SystemDataListUpgrade, RankingKindsOfFilesWithoutRankingSettings) {
  for (int v : {180, 181}) {
    SCOPED_TRACE(v);
    rv::Values written;
    const cSystemData sd = Load(v, {}, written);
    ASSERT_EQ(sd.ModeEntries.size(), 4u);
    const std::vector<int> played = v < 181 ? std::vector<int>{1, 1, 1, 0, 0} : std::vector<int>{1, 1, 1, 1, 1};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(Ints(sd.ModeEntries[k].RankKinds), played) << k;
    EXPECT_EQ(Ints(sd.ModeEntries[3].RankKinds), (std::vector<int>{0, 0, 0, 0, 0}));
  }
}

// Lists a file holds only from a version on: before it the step's values, from it the file's.
TEST_F(SystemDataListUpgrade, ListsTheFileHoldsFromAVersionOn) {
  rv::Filling fill;
  fill.lengths = {{"InfiniteLives", 4}, {"BgmKeep", 4}, {"MissResetFlags", 25}, {"HudEntries", 5}};
  for (int i = 0; i < 4; ++i) {
    fill.fixed["InfiniteLives[" + std::to_string(i) + "]"] = i % 2;  // 0, 1, 0, 1
    fill.fixed["BgmKeep[" + std::to_string(i) + "]"] = i % 2;
  }
  for (int i = 0; i < 25; ++i) fill.fixed["MissResetFlags[" + std::to_string(i) + "]"] = 1;

  struct Row {
    int version;
    std::vector<int> infinite, keep, missReset;
  };
  const Row rows[] = {
      {190, {0, 0, 0, 1}, {1, 1, 1, 1}, std::vector<int>(25, 0)},
      {191, {0, 1, 0, 1}, {1, 1, 1, 1}, std::vector<int>(25, 0)},
      {201, {0, 1, 0, 1}, {1, 1, 1, 1}, std::vector<int>(25, 0)},
      {202, {0, 1, 0, 1}, {0, 1, 0, 1}, std::vector<int>(25, 0)},
      {500, {0, 1, 0, 1}, {0, 1, 0, 1}, std::vector<int>(25, 0)},
      {501, {0, 1, 0, 1}, {0, 1, 0, 1}, std::vector<int>(25, 1)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version);
    rv::Values written;
    const cSystemData sd = Load(r.version, fill, written);
    EXPECT_EQ(Ints(sd.InfiniteLives), r.infinite);
    EXPECT_EQ(Ints(sd.BgmKeep), r.keep);
    EXPECT_EQ(Ints(sd.MissResetFlags), r.missReset);
  }

  // The warning levels of the display items: from 587 in the file; before, the HP and SP gauges
  // (items 2 and 3) warn at 33 percent and the others not at all.
  for (int v : {586, 587}) {
    SCOPED_TRACE(v);
    rv::Values written;
    const cSystemData sd = Load(v, fill, written);
    ASSERT_EQ(sd.HudEntries.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
      const std::string at = "HudEntries[" + std::to_string(i) + "].";
      const bool gauge = i == 2 || i == 3;
      EXPECT_EQ(sd.HudEntries[i].nWarnLevel, v < 587 ? (gauge ? 33 : 0) : written.numbers.at(at + "nWarnLevel")) << i;
      EXPECT_EQ(sd.HudEntries[i].bWarnPercent, v < 587 ? (gauge ? 1 : 0) : written.numbers.at(at + "bWarnPercent"))
          << i;
    }
  }
}

// The System.ini defaults: "Direct3D" (1) put first at 286, which also brings a VSync of 3 or more
// to 2; "DD_VideoStretch" (0) at 567; "D3D_FontCache" (0) and "DD_FontCache" (1) at 568; "English"
// (0) as the tenth at 672. A file holds the settings of its time, in their order.
TEST_F(SystemDataListUpgrade, IniSettings) {
  struct Setting {
    std::string name;
    int value;
  };
  const Setting d3d{"Direct3D", 1}, wm{"WindowMode", 1}, bpp{"Bpp", 16}, vsync{"VSync", 3}, d3dfc{"D3D_FontCache", 7},
      ddfc{"DD_FontCache", 8}, ddvs{"DD_VideoStretch", 9}, fps{"ShowFps", 2}, free{"FreeStage", 0},
      english{"English", 5};
  const Setting vsync2{"VSync", 2}, d3d0{"D3D_FontCache", 0}, dd1{"DD_FontCache", 1}, vs0{"DD_VideoStretch", 0},
      en0{"English", 0}, fileD3d{"Direct3D", 0};
  struct Row {
    int version;
    std::vector<Setting> stored, read;
  };
  const Row rows[] = {
      {285, {wm, bpp, vsync, fps, free}, {d3d, wm, bpp, vsync2, d3d0, dd1, vs0, fps, free, en0}},
      {286, {fileD3d, wm, bpp, vsync, fps, free}, {fileD3d, wm, bpp, vsync, d3d0, dd1, vs0, fps, free, en0}},
      {566, {fileD3d, wm, bpp, vsync, fps, free}, {fileD3d, wm, bpp, vsync, d3d0, dd1, vs0, fps, free, en0}},
      {567, {fileD3d, wm, bpp, vsync, ddvs, fps, free}, {fileD3d, wm, bpp, vsync, d3d0, dd1, ddvs, fps, free, en0}},
      {568,
       {fileD3d, wm, bpp, vsync, d3dfc, ddfc, ddvs, fps, free},
       {fileD3d, wm, bpp, vsync, d3dfc, ddfc, ddvs, fps, free, en0}},
      {671,
       {fileD3d, wm, bpp, vsync, d3dfc, ddfc, ddvs, fps, free},
       {fileD3d, wm, bpp, vsync, d3dfc, ddfc, ddvs, fps, free, en0}},
      {672,
       {fileD3d, wm, bpp, vsync, d3dfc, ddfc, ddvs, fps, free, english},
       {fileD3d, wm, bpp, vsync, d3dfc, ddfc, ddvs, fps, free, english}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version);
    rv::Filling fill;
    fill.lengths["IniSettings"] = static_cast<int>(r.stored.size());
    for (std::size_t i = 0; i < r.stored.size(); ++i) {
      const std::string at = "IniSettings[" + std::to_string(i) + "].";
      const bool text = r.stored[i].name == "FreeStage";
      fill.fixedTexts[at + "strName"] = r.stored[i].name;
      fill.fixedTexts[at + "strValue"] = text ? "data\\stg4\\a.stg4_000" : "";
      fill.fixed[at + "bIsString"] = text ? 1 : 0;
      fill.fixed[at + "nValue"] = r.stored[i].value;
    }
    rv::Values written;
    const cSystemData sd = Load(r.version, fill, written);
    ASSERT_EQ(sd.IniSettings.size(), r.read.size());
    for (std::size_t i = 0; i < r.read.size(); ++i) {
      SCOPED_TRACE(i);
      const bool text = r.read[i].name == "FreeStage";
      EXPECT_EQ(sd.IniSettings[i].strName, r.read[i].name);
      EXPECT_EQ(sd.IniSettings[i].nValue, r.read[i].value);
      EXPECT_EQ(sd.IniSettings[i].bIsString, text ? 1 : 0);
      if (text) {
        EXPECT_EQ(sd.IniSettings[i].strValue, "data\\stg4\\a.stg4_000");
      }
    }
  }
}

// Before 289 palette cycling is on exactly for projects of 256-colour pictures (colour mode 0, a
// field files hold from 187 on); from 289 the file says.
TEST_F(SystemDataListUpgrade, PaletteCyclingFollowsTheColourModeBefore289) {
  struct Row {
    int version, colourMode, storedCycling, readCycling;
  };
  const Row rows[] = {{288, 0, 0, 1}, {288, 1, 0, 0}, {289, 0, 0, 0}, {289, 1, 1, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.version) + " colour mode " + std::to_string(r.colourMode));
    rv::Filling fill;
    fill.fixed = {{"bTransparentRgb", r.colourMode}, {"bPaletteCycle", r.storedCycling}};
    rv::Values written;
    const cSystemData sd = Load(r.version, fill, written);
    EXPECT_EQ(sd.bTransparentRgb, r.colourMode);
    EXPECT_EQ(sd.bPaletteCycle, r.readCycling);
  }
}

// The block-summon rule of files before 637 follows their version: on up to 616, off from 617.
TEST_F(SystemDataListUpgrade, BlockSummonRuleOfOldFilesFollowsTheirVersion) {
  struct Row {
    int version, read;
  };
  const Row rows[] = {{616, 1}, {617, 0}, {636, 0}, {637, 5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version);
    rv::Filling fill;
    fill.fixed = {{"bCompat637", 5}};
    rv::Values written;
    const cSystemData sd = Load(r.version, fill, written);
    EXPECT_EQ(sd.bCompat637, r.read);
  }
}

}  // namespace system_data_list_upgrade
