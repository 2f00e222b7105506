// The ranking panel and the stage-result panel drawn into the back buffer: where the frame, the
// values and the rank-in marks land.
#include <gtest/gtest.h>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "play/ranking_panel.h"
#include "play/scene_manager.h"
#include "records/rank_book.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/system_ini.h"
#include "support/temp_dir.h"

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kFrameBg = 0x000040;
constexpr std::uint32_t kFrameLine = 0xFF0000;

// The accessory sheet's pixels hold their own coordinates, so a copied pixel shows where it came from.
std::uint32_t Coded(int x, int y) {
  return 0x800000u | static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y);
}

class Panels : public ::testing::Test {
 protected:
  TempDir dir;
  DDSURFACEDATA frameBg{};
  cSystemData savedSystem;
  cSaveData savedSave;
  SYSTEMINIDATA savedIni{};

  void SetUp() override {
    StartFreshReport();
    savedSystem = SystemData;
    savedSave = SaveData;
    savedIni = SystemIni;
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
    SrcPalette[241] = PALETTEENTRY{255, 255, 255, 0};
    SrcPalette[240] = PALETTEENTRY{255, 0, 0, 0};
    DDSetDisplayPalette(SrcPalette, 0, 256);
    DDSetTransmit(255, 0, 255);
    ASSERT_TRUE(DDCreateSurface(&frameBg, 640, 480, 0, 0, 0, 0, 0));
    DDFillSurfaceRGB(&frameBg, 0xFF000000u | kFrameBg);
    DDSURFACEDATA& accessory = StdSurface[49];
    ASSERT_TRUE(DDCreateSurface(&accessory, 64, 64, 1, 0, 0, 0, 0));
    plat::RasterSurface* s = DDRasterOf(&accessory);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) s->Put(x, y, 0xFF000000u | Coded(x, y));
    ASSERT_TRUE(Fonts[1].Create("ＭＳ ゴシック", 0, 16, 16, 16, 241, &frameBg, 1, 240, nullptr, 0));
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
    SceneManager.nPlayKind = 0;
    bDirectStageStart = false;
  }
  void TearDown() override {
    Fonts[1].Release();
    DDReleaseSurface(&StdSurface[49]);
    DDReleaseSurface(&frameBg);
    DDRelease();
    SystemData = savedSystem;
    SaveData = savedSave;
    SystemIni = savedIni;
    RankBook.SetDefaults();
    LoadedStage = cStage();
    SceneManager.nPlayKind = 0;
  }

  std::uint32_t At(int x, int y) { return DDRasterOf(&BackBuffer)->Get(x, y) & 0x00FFFFFFu; }
  // True when every pixel of the rectangle [x0, x1) x [y0, y1) has the colour.
  bool All(int x0, int y0, int x1, int y1, std::uint32_t c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(x, y) != c) return false;
    return true;
  }
  bool Marked(int x, int y) { return At(x, y) == Coded(16, 48) && At(x + 15, y + 15) == Coded(31, 63); }
};

TEST_F(Panels, RankingRowsRightAlignTheirValuesUnderTheFirstRowsWidth) {
  cRankTable& t = RankBook.Tables[0];
  t.Insert("ab", 1500);
  t.Insert("cd", 900);
  t.Insert("ef", 80);
  const int x = 100, y = 40;
  DrawRankingOf(&BackBuffer, x, y, 0, 1);

  // The frame is 272 x 352: its outline is the panel's edge.
  EXPECT_EQ(At(x, y + 100), kFrameLine);
  EXPECT_EQ(At(x + 271, y + 100), kFrameLine);
  EXPECT_EQ(At(x + 100, y + 351), kFrameLine);
  EXPECT_EQ(At(x + 272, y + 100), kBlack);
  EXPECT_EQ(At(x + 100, y + 352), kBlack);

  // Four digits in row 0: every value's last digit ends at x + (4 + 9) * 16.
  const int row0 = y + 16, row2 = y + 48, end = x + 13 * 16;
  EXPECT_FALSE(All(end - 64, row0, end - 48, row0 + 16, kFrameBg)) << "the 1 of 1500";
  EXPECT_TRUE(All(end - 64, row2, end - 32, row2 + 16, kFrameBg)) << "80 takes only the last two cells";
  EXPECT_FALSE(All(end - 32, row2, end, row2 + 16, kFrameBg));
  EXPECT_TRUE(All(end, y + 16, x + 271, y + 16 * 21, kFrameBg)) << "nothing right of the values";
  // An empty row leaves its line blank.
  EXPECT_TRUE(All(x + 1, y + 16 * 4, x + 271, y + 16 * 5, kFrameBg));

  EXPECT_TRUE(Marked(x, y + 32)) << "the mark beside row 1";
  EXPECT_FALSE(Marked(x, y + 16));

  // Five kinds on for the story: the hint to switch tables is under the last row.
  EXPECT_FALSE(All(x + 1, y + 16 * 21, x + 271, y + 16 * 22, kFrameBg));
}

TEST_F(Panels, RankingHintOnlyWithTwoTablesAndNoMarkForMinusOne) {
  SystemData.ModeEntries[0].RankKinds = {1, 0, 0, 0, 0};
  const int x = 0, y = 0;
  DrawRankingOf(&BackBuffer, x, y, 2, -1);
  EXPECT_TRUE(All(x + 1, y + 16, x + 271, y + 351, kFrameBg)) << "an empty table, no hint, no mark";
  EXPECT_EQ(At(x, y + 16), kFrameLine);
}

TEST_F(Panels, TimeTableShowsClockTextsAndNamesKeepTheFontsSpacing) {
  SystemData.bFontFixedPitch = 1;
  Fonts[1].bCenter = 1;
  RankBook.Tables[2].Insert("ab", 6123);
  DrawRankingOf(&BackBuffer, 0, 0, 2, 0);
  EXPECT_FALSE(All(144, 16, 272 - 1, 32, kFrameBg)) << "the time from x + 144";
  EXPECT_EQ(Fonts[1].bCenter, 1) << "fixed spacing is back after the names";
  SystemIni.English = 1;
  DrawRankingOf(&BackBuffer, 0, 0, 2, 0);
  EXPECT_EQ(Fonts[1].bCenter, 1);
}

// The font draws every character in a 16-pixel cell. Row 0 of the time table: the number at x + 16, the
// name at x + 64, the time at x + 144, each with blank cells before it.
TEST_F(Panels, TimeTableColumns) {
  RankBook.Tables[2].Insert("WW", 6123);
  const int x = 16, y = 32, row = y + 16;
  DrawRankingOf(&BackBuffer, x, y, 2, -1);
  EXPECT_FALSE(All(x + 16, row, x + 32, row + 16, kFrameBg)) << "the row number";
  EXPECT_TRUE(All(x + 32, row, x + 64, row + 16, kFrameBg)) << "nothing between the number and the name";
  EXPECT_FALSE(All(x + 64, row, x + 96, row + 16, kFrameBg)) << "the name from x + 64";
  EXPECT_TRUE(All(x + 96, row, x + 144, row + 16, kFrameBg)) << "nothing between the name and the time";
  EXPECT_FALSE(All(x + 144, row, x + 160, row + 16, kFrameBg)) << "the time from x + 144";
  EXPECT_FALSE(All(x + 256, row, x + 271, row + 16, kFrameBg)) << "eight characters: 00:61.23";
}

// The heading: the table's title after "ランキング" and four spaces (nine cells), or after "Ranking" and five
// spaces (twelve cells) in English.
TEST_F(Panels, TheTitleFollowsTheHeadingsSpaces) {
  SystemData.Texts[7] = "TT";
  struct Case {
    int english;
    int wordEnd, titleX;
  };
  for (const Case c : {Case{0, 80, 144}, Case{1, 112, 192}}) {
    SCOPED_TRACE(c.english);
    SystemIni.English = c.english;
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
    const int x = 16, y = 32;
    DrawRankingOf(&BackBuffer, x, y, 2, -1);
    EXPECT_FALSE(All(x + c.wordEnd - 16, y + 2, x + c.wordEnd, y + 16, kFrameBg)) << "the word's last character";
    EXPECT_TRUE(All(x + c.wordEnd, y + 2, x + c.titleX, y + 16, kFrameBg)) << "the spaces";
    EXPECT_FALSE(All(x + c.titleX, y + 2, x + c.titleX + 32, y + 16, kFrameBg)) << "the title";
    EXPECT_TRUE(All(x + c.titleX + 32, y + 2, x + 270, y + 16, kFrameBg));
  }
}

class StageResult : public Panels {
 protected:
  void SetUp() override {
    Panels::SetUp();
    LoadedStage.vecResultSwitch = {1, 1, 1, 1, 1};
    SystemData.ModeEntries[0].RankKinds = {1, 0, 1, 1, 1};
    SaveData.nRankValue0 = 12345;
    SaveData.nRankValue1 = 999999;
    SaveData.nRankValue2 = 6123;
    SaveData.nRankValue3 = 50;
    SaveData.nRankValue4 = 7;
  }
};

TEST_F(StageResult, FrameFitsTheShownLinesAndTheMarksStackFromTheTop) {
  const int x = 336, y = 224;
  DrawStageResult(&BackBuffer, x, y, {-1, 4, -1, 0, -1});
  // Lines 0, 2, 3, 4: labels of at most 5 characters ("クリア時間"), values at least 8 wide (the
  // time); line 1 (999999) is hidden and does not widen the frame.
  const int w = (8 + 5 + 3) * 16, h = 16 * 4;
  EXPECT_EQ(At(x + w, y + 10), kFrameLine);
  EXPECT_EQ(At(x + w + 1, y + 10), kBlack);
  EXPECT_EQ(At(x + 10, y + h), kFrameLine);
  EXPECT_EQ(At(x + 10, y + h + 1), kBlack);
  EXPECT_EQ(At(x - 1, y + 10), kFrameLine);
  // Values start at x + 32 + 5 * 16.
  EXPECT_TRUE(All(x + 96, y, x + 112, y + h, kFrameBg));
  EXPECT_FALSE(All(x + 112, y, x + 128, y + 16, kFrameBg));
  // The time (line 2, the second shown) starts in that same column: x + 16 + (5 + 1) * 16.
  EXPECT_TRUE(All(x + 96, y + 16, x + 112, y + 32, kFrameBg));
  EXPECT_FALSE(All(x + 112, y + 16, x + 128, y + 32, kFrameBg));
  // Tables 1 and 3 were entered: two marks from the top, whichever lines they belong to.
  EXPECT_TRUE(Marked(x, y));
  EXPECT_TRUE(Marked(x, y + 16));
  EXPECT_FALSE(Marked(x, y + 32));
  EXPECT_FALSE(Marked(x, y + 48));
}

TEST_F(StageResult, AHiddenLineStillCountsItsMark) {
  // The first line hidden, ranks reached in the first and third tables.
  LoadedStage.vecResultSwitch = {0, 1, 1, 1, 1};
  const int x = 336, y = 224;
  DrawStageResult(&BackBuffer, x, y, {0, -1, 3, -1, -1});
  EXPECT_TRUE(Marked(x, y));
  EXPECT_TRUE(Marked(x, y + 16));
  EXPECT_FALSE(Marked(x, y + 32));
  EXPECT_EQ(At(x + 10, y + 16 * 3), kFrameLine) << "lines 2, 3 and 4 shown";
}

TEST_F(StageResult, LinesFollowTheStageAndThePlayKindOrADirectStart) {
  SystemData.ModeEntries[0].RankKinds = {0, 0, 0, 0, 0};
  DrawStageResult(&BackBuffer, 100, 100, {0, 0, 0, 0, 0});
  EXPECT_TRUE(All(0, 0, 640, 480, kBlack)) << "no line shown: nothing drawn";

  bDirectStageStart = true;
  LoadedStage.vecResultSwitch = {0, 1, 0, 0, 0};
  DrawStageResult(&BackBuffer, 100, 100, {-1, 0, -1, -1, -1});
  // One line: "残り時間" (4) and 999999 (6 digits).
  const int w = (6 + 4 + 3) * 16;
  EXPECT_EQ(At(100 + w, 105), kFrameLine);
  EXPECT_EQ(At(105, 116), kFrameLine);
  EXPECT_TRUE(Marked(100, 100));

  LoadedStage.vecResultSwitch.clear();
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
  DrawStageResult(&BackBuffer, 100, 100, {0});
  EXPECT_TRUE(All(0, 0, 640, 480, kBlack)) << "a stage without result settings shows none";
}

}  // namespace
