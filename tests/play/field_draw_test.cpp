// The play field drawn into the back buffer under Direct3D 32 bits: background colour and tiled
// layers with their automatic scroll, the map blocks, the heads-up display layout, the remaining
// time, the screen colour, the pause picture and a defeated character leaving the field. Picture
// surfaces hold their own coordinates in every pixel, so a pixel tells where it came from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "flow_records.h"
#include "play_fixture.h"
#include "records/rank_book.h"
#include "stage/anime_player.h"
#include "stage/draw_src.h"
#include "stage/shot_object.h"
#include "stage/sight_mask.h"
#include "support/coord_sheets.h"

namespace {

constexpr int kBg0 = 55, kBlockSheet = 2, kStatusStrip = 46, kAccessory = 49, kWord = 51;
constexpr std::uint32_t kStripTag = 0x800000u;

class FieldDraw : public PlayFixture, protected CoordSheets {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    std::memcpy(savedPalette, SrcPalette, sizeof savedPalette);
    ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0, 0));
    SrcPalette[16] = PALETTEENTRY{0x10, 0x20, 0x30, 0};
    LoadedStage.vecBgLayer.clear();
    LoadedStage.bDrawLayers = 0;
    scene->bShowHud = 0;
    scene->bNoTimeLimit = 1;
    scene->ScreenColor.Reset();
    for (auto& e : SystemData.HudEntries) e.bShow = 0;
    SetWindow(scene->ScrollX, 40, 6);
    SetWindow(scene->ScrollY, 30, 0);
    scene->vecBlockCell.assign(static_cast<std::size_t>(50) << 6, cBlockCell());
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
  }
  void TearDown() override {
    ReleaseSheets();
    DDRelease();
    std::memcpy(SrcPalette, savedPalette, sizeof savedPalette);
    PlayFixture::TearDown();
  }
  static void SetWindow(cScroll& s, int cells, int pitchShift) {
    s.nMargin = 10;
    s.nCells = cells + 20;
    s.nPitchShift = pitchShift;
    s.dPos = 320;
  }
  static std::uint32_t Colour16() { return PalNumToRGB(16) & 0x00FFFFFFu; }
  cBgLayer& AddLayer(int pass) {
    cBgLayer l;
    l.nPass = pass;
    LoadedStage.vecBgLayer.push_back(l);
    return LoadedStage.vecBgLayer.back();
  }
  cBlockCell& Block(int col, int row) {
    return scene->vecBlockCell[(static_cast<std::size_t>(row) << scene->ScrollX.nPitchShift) + col];
  }
  // The shot picture and its mirrored strip as coordinate sheets, and the shot sheets the scene
  // builds from them into surfaces 63 and 64.
  void MakeShotSheets() {
    Sheet(20, 128, 480);
    Sheet(21, 128, 480, kStripTag);
    for (int i : {63, 64}) {
      DDReleaseSurface(&StdSurface[i]);
      ASSERT_TRUE(DDCreateSurface(&StdSurface[i], 256, 960, 1, 1, 0, 0, 0));
      made.push_back(i);
    }
    scene->BuildShotSheets();
  }
  void ShowHudItem(int item, int icon, int digits) {
    cHudEntry& e = SystemData.HudEntries[static_cast<std::size_t>(item)];
    e.bShow = 1;
    e.bIcon = icon;
    e.nDigits = digits;
  }

  PALETTEENTRY savedPalette[256];
};

TEST_F(FieldDraw, WithoutLayersTheFieldShowsColour16) {
  AddLayer(0).bVisible = 0;
  scene->Draw(1, 0, 0, 0);
  EXPECT_EQ(Back(0, 0), Colour16());
  EXPECT_EQ(Back(639, 479), Colour16());
  // A layer whose picture is missing does not count as drawn either.
  AddLayer(0);
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
  scene->Draw(1, 0, 0, 0);
  EXPECT_EQ(Back(320, 240), Colour16());
}

TEST_F(FieldDraw, LayerPictureIsTiledFromTheViewPosition) {
  Sheet(kBg0, 100, 60);
  cBgLayer& l = AddLayer(0);
  l.dScrollX = 1.0;
  l.dScrollY = 0.5;
  scene->ScrollX.dPos = 320 + 129.6;  // rounded to 450: source x 130 mod 100 = 30
  scene->ScrollY.dPos = 320 + 90.9;   // truncated to 410: source y 45
  scene->DrawBgLayers(&BackBuffer, 0);
  EXPECT_EQ(Back(0, 0), Coords(30, 45));
  EXPECT_EQ(Back(69, 14), Coords(99, 59));
  EXPECT_EQ(Back(70, 15), Coords(0, 0));
  EXPECT_EQ(Back(639, 479), Coords((639 - 70) % 100, (479 - 15) % 60));
}

// The stage's background layers in a played frame (the view at the stage's left edge, the layers
// following it across at the full rate and not down): the first layer drawn behind the field covers
// the screen, its transparent pixels too, so nothing of the frame before shows; a layer in front of
// the field lets what is behind it show through its transparent pixels. The back layer, 71 pixels
// wide, is tiled from x 0, 71, ..., 639: its last tile fills the screen's last column. A layer
// switched off is not drawn.
TEST_F(FieldDraw, TheFirstLayerBehindTheFieldCoversTheScreenAndLaterLayersShowWhatIsBehind) {
  for (int i : {0, 1, 1}) {
    cBgLayer l;
    l.nPass = i;
    l.dScrollX = 1.0;
    l.dScrollY = 0;
    LoadedStage.vecBgLayer.push_back(l);
  }
  LoadedStage.vecBgLayer[2].bVisible = 0;  // a third layer, in front, switched off
  Sheet(kBg0 + 2, 64, 64, 0x400000u);
  // Transparent pixels: one of the back layer, all of the front layer's but (0, 0).
  Sheet(kBg0, 71, 60);
  DDRasterOf(&StdSurface[kBg0])->Put(3, 3, Coords(3, 3));
  Sheet(kBg0 + 1, 100, 100, kStripTag);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (x || y) DDRasterOf(&StdSurface[kBg0 + 1])->Put(x, y, Coords(x, y, kStripTag));
  scene->SetStage(0, 1);
  scene->nState = kPlayPlaying;
  ASSERT_EQ(scene->ScrollX.dPos, 320);
  const std::uint32_t before = 0x0A0B0Cu;
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000u | before);
  Frame();
  EXPECT_NE(Back(3, 3), before) << "the back layer's transparent pixel covers the frame before";
  EXPECT_EQ(Back(20, 20), Coords(20, 20)) << "the back layer through the front one";
  EXPECT_EQ(Back(0, 0), Coords(0, 0, kStripTag)) << "the front layer's opaque pixel";
  EXPECT_EQ(Back(639, 20), Coords(0, 20)) << "the last column";
  EXPECT_EQ(Back(638, 20), Coords(70, 20));
}

TEST_F(FieldDraw, AutomaticLayerIsCorrectedByOnePictureAFrame) {
  Sheet(kBg0, 100, 60);
  cBgLayer& l = AddLayer(0);
  l.bAutoX = 1;
  l.dScrollX = 30;
  scene->ScrollBgLayers();
  EXPECT_EQ(l.dOffsetX, 70);
  l.dScrollX = 250;
  scene->ScrollBgLayers();
  EXPECT_EQ(l.dOffsetX, 70 - 250 + 100);
  scene->nState = kPlayPause;
  scene->ScrollBgLayers();
  EXPECT_EQ(l.dOffsetX, 70 - 250 + 100);  // still in the pause menu
}

TEST_F(FieldDraw, BlocksOfTheLayerAtTheirScreenCells) {
  Sheet(kBlockSheet, 256, 480);
  Block(12, 11).nImage = 16;
  Block(13, 11).nImage = 16;
  Block(13, 11).nDrawLayer = 1;
  Block(14, 11).nImage = 16;
  Block(14, 11).bHidden = 1;
  scene->ScrollX.dPos = 330;
  scene->ScrollY.dPos = 340.7;
  scene->DrawBlocks(&BackBuffer, 0);
  EXPECT_EQ(Back(54, 12), Coords(32, 32));  // 32 x 2 - 10, 32 x 1 - 20
  EXPECT_EQ(Back(85, 43), Coords(63, 63));
  EXPECT_EQ(Back(86, 12), 0u);   // the next block is in layer 1
  EXPECT_EQ(Back(118, 12), 0u);  // and the one after it hidden
  scene->DrawBlocks(&BackBuffer, 1);
  EXPECT_EQ(Back(86, 12), Coords(32, 32));
}

// A view that stands between cells, moved there by the stage's own scroll (9 pixels a frame across,
// 6 down: after one frame at (329, 426)), shows the map's blocks up to its last pixel: screen pixel
// (x, y) shows stage pixel (329 + x, 426 + y), so the screen's right edge falls in the authored column
// (329 + 639) / 32 - 10 = 20 and its bottom edge in the row (426 + 479) / 32 - 10 = 18, the 21st
// column and 16th row the view touches (from column 0 and row 3). Column 20 holds block picture 16,
// row 18 picture 17, their corner picture 18 (sheet corners (32, 32), (32, 64), (32, 96)).
TEST_F(FieldDraw, BlocksReachTheLastColumnAndRowOfAViewBetweenCells) {
  Sheet(kBlockSheet, 256, 480);
  auto place = [](int image, int cx, int cy) {
    cEdBlock b;
    b.nImage = static_cast<std::int16_t>(image);
    b.nHitKind = 0;
    b.nCellX = static_cast<std::int16_t>(cx);
    b.nCellY = static_cast<std::int16_t>(cy);
    LoadedStage.vecPlacedBlock.push_back(b);
  };
  LoadedStage.vecPlacedBlock.clear();
  for (int row = 0; row < 18; ++row) place(16, 20, row);
  for (int col = 0; col < 20; ++col) place(17, col, 18);
  place(18, 20, 18);
  LoadedStage.nScrollModeX = 1;
  LoadedStage.nAutoSpeedX = 90;  // tenths of a pixel a frame
  LoadedStage.nScrollModeY = 1;
  LoadedStage.nAutoSpeedY = 60;
  scene->SetStage(0, 1);
  scene->nState = kPlayPlaying;
  ASSERT_DOUBLE_EQ(scene->ScrollX.dPos, 320);
  ASSERT_DOUBLE_EQ(scene->ScrollY.dPos, 420);
  Frame();
  ASSERT_EQ(scene->nState, kPlayPlaying);
  ASSERT_DOUBLE_EQ(scene->ScrollX.dPos, 329);
  ASSERT_DOUBLE_EQ(scene->ScrollY.dPos, 426);
  // The picture's corner on the sheet of the block at stage pixel (sx, sy).
  auto block = [](int sx, int sy) {
    const bool lastColumn = sx / 32 - 10 == 20, lastRow = sy / 32 - 10 == 18;
    return Coords(32, lastColumn && lastRow ? 96 : (lastRow ? 64 : 32));
  };
  for (int y = 0; y < 480; ++y) {
    const int sx = 329 + 639, sy = 426 + y;
    ASSERT_EQ(Back(639, y), block(sx, sy) + Coords(sx % 32, sy % 32)) << "the right edge at y " << y;
  }
  for (int x = 0; x < 640; ++x) {
    const int sx = 329 + x, sy = 426 + 479;
    ASSERT_EQ(Back(x, 479), block(sx, sy) + Coords(sx % 32, sy % 32)) << "the bottom edge at x " << x;
  }
  EXPECT_EQ(Back(631, 0), Coords(32 + 0, 32 + 10)) << "the last column's first pixel";
  EXPECT_EQ(Back(0, 470), Coords(32 + 9, 64 + 0)) << "the last row's first pixel";
}

// A hidden block whose appearance condition latches: drawing the field asks the condition before the
// hidden byte, so a frame drawn while the condition holds keeps the block solid after it fails.
TEST_F(FieldDraw, DrawingLatchesTheConditionOfAHiddenBlock) {
  Sheet(kBlockSheet, 256, 480);
  cEdBlock b;
  b.nImage = 16;
  b.nHitKind = 1;
  b.bHidden = 1;
  b.bCondLatch = 1;
  b.nCellX = 3;
  b.nCellY = 11;
  cEdCond stageVar0IsZero;
  stageVar0IsZero.nKind = 2;
  stageVar0IsZero.nVarIndex = 0;
  stageVar0IsZero.nValue = 0;
  stageVar0IsZero.nOperator = 0;
  b.Conds = {stageVar0IsZero};
  LoadedStage.vecPlacedBlock = {b};
  for (bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "a frame drawn while the condition holds" : "no frame drawn");
    scene->SetStage(0, 1);
    if (drawn) scene->Draw(1, 0, 0, 0);
    scene->vecStageVar[0] = 1;
    const std::size_t cell = (static_cast<std::size_t>(11 + 10) << scene->ScrollX.nPitchShift) + 3 + 10;
    EXPECT_EQ(scene->vecBlockCell[cell].HitKind(0), drawn ? 1 : 0);
  }
}

// A stage cleared from the command line with three result lines shown and ranks reached in the
// first and third tables: the result panel's two marks stand one under the other from its top.
TEST_F(FieldDraw, StageClearPanelStacksTheMarksOfTheTablesEntered) {
  Sheet(kAccessory, 256, 208);
  ASSERT_TRUE(Fonts[1].Create("ＭＳ ゴシック", 0, 16, 16, 16, 241, &Sheet(45, 64, 64), 1, 240, nullptr, 0));
  const cRankBook savedBook = RankBook;
  RankBook.SetDefaults();
  bDirectStageStart = true;
  SceneManager.bRanking = 1;
  SystemData.ModeEntries[2].RankKinds = {1, 0, 1, 0, 0};
  LoadedStage.vecResultSwitch = {1, 1, 1, 0, 0};
  LoadedStage.nClearSetting31 = 0;
  LoadedStage.bClearBanner = 0;
  scene->nPendingResult = kStepClear;
  Frame();
  ASSERT_EQ(scene->nState, kPlayClear);
  Frame();
  const int x = 336, y = 224;  // where the clear state puts the panel
  auto marked = [](int mx, int my) {
    return Back(mx, my) == Coords(16, 48) && Back(mx + 15, my + 15) == Coords(31, 63);
  };
  EXPECT_TRUE(marked(x, y));
  EXPECT_TRUE(marked(x, y + 16));
  EXPECT_FALSE(marked(x, y + 32)) << "the third table's mark is the second one";
  Fonts[1].Release();
  RankBook = savedBook;
}

// The bottom line of the stage-clear state of a free stage from the command line (whose hint line,
// system text 27, stands there in play) and its result panel: a result that entered a ranking table
// and waits for the registration key (options 0 and 1) shows system text 28 in place of the hint;
// otherwise the hint line stays. The panel (its first mark at (336, 224)) is shown only with
// rankings on and a clear that waits for confirmation.
TEST_F(FieldDraw, TheClearStateShowsTheRegistrationPromptOrTheHintAndThePanel) {
  Sheet(kAccessory, 256, 208);
  ASSERT_TRUE(Fonts[1].Create("ＭＳ ゴシック", 0, 16, 16, 16, 241, &Sheet(45, 64, 64), 1, 240, nullptr, 0));
  const cRankBook savedBook = RankBook;
  const cOptionData savedOptions = OptionData;
  bDirectStageStart = true;
  SystemData.Texts[27] = "HINT LINE";
  SystemData.Texts[28] = "F3";
  LoadedStage.vecResultSwitch = {1, 1, 1, 0, 0};
  LoadedStage.bClearBanner = 0;
  const struct {
    const char* what;
    int option, confirm, ranking, tables;
    bool prompt, panel;
  } rows[] = {
      {"a rank, registered by key", 0, 1, 1, 1, true, true},
      {"a rank, registered by key (option 1)", 1, 1, 1, 1, true, true},
      {"a rank, registered at once", 2, 1, 1, 1, false, true},
      {"no ranking table", 0, 1, 1, 0, false, true},
      {"no confirmation", 0, 0, 1, 1, false, false},
      {"rankings off", 0, 1, 0, 1, true, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    RankBook.SetDefaults();
    OptionData.nRankingMode = r.option;
    LoadedStage.nClearSetting31 = r.confirm ? 0 : 1;
    SceneManager.bRanking = r.ranking;
    SystemData.ModeEntries[2].RankKinds = {static_cast<std::uint8_t>(r.tables), 0, 0, 0, 0};
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
    scene->nPendingResult = kStepClear;
    Frame();
    ASSERT_EQ(scene->nState, kPlayClear);
    Frame();
    ASSERT_EQ(scene->nState, kPlayClear);
    const bool marked = Back(336, 224) == Coords(16, 48) && Back(336 + 15, 224 + 15) == Coords(31, 63);
    EXPECT_EQ(marked, r.panel && r.tables) << "the panel's mark of the first table";
    // The bottom line as drawn, then the line each text would make on the field's colour.
    std::vector<std::uint32_t> drawn, prompt, hint;
    auto line = [](std::vector<std::uint32_t>& out) {
      for (int y = 456; y < 472; ++y)
        for (int x = 0; x < 640; ++x) out.push_back(Back(x, y));
    };
    line(drawn);
    for (int which : {28, 27}) {
      DDFillSurface(&BackBuffer, 16);
      const std::string& t = SystemData.Texts[static_cast<std::size_t>(which)];
      Fonts[1].Draw(&BackBuffer, 320 - static_cast<int>(t.size()) * 16 / 2, 456, t.c_str(), 0);
      line(which == 28 ? prompt : hint);
    }
    EXPECT_EQ(drawn == prompt, r.prompt);
    EXPECT_EQ(drawn == hint, !r.prompt);
  }
  Fonts[1].Release();
  RankBook = savedBook;
  OptionData = savedOptions;
}

TEST_F(FieldDraw, HudItemsShareTheStripWithEqualGaps) {
  Sheet(kStatusStrip, 640, 20, kStripTag);
  Sheet(kAccessory, 256, 208);
  scene->bShowHud = 1;
  scene->DrawHud(&BackBuffer);
  EXPECT_EQ(Back(0, 0), 0u);  // nothing shown: not even the strip
  ShowHudItem(0, 1, 8);       // 16 + 128
  ShowHudItem(1, 1, 10);      // 16 + 160
  ShowHudItem(4, 1, 4);       // 16 + 64: 400 in all, gaps of (638 - 400) / 4 = 59
  scene->DrawHud(&BackBuffer);
  EXPECT_EQ(Back(0, 0), Coords(0, 0, kStripTag));
  EXPECT_EQ(Back(59, 3), Coords(0, 32));
  EXPECT_EQ(Back(59 + 144 + 59, 3), Coords(16, 32));
  EXPECT_EQ(Back(59 + 144 + 59 + 176 + 59, 3), Coords(64, 32));
}

TEST_F(FieldDraw, HpGaugeWithoutMaximumHasNoFill) {
  Sheet(kAccessory, 256, 208);
  scene->bShowHud = 1;
  ShowHudItem(2, 1, 0);  // 16 + 50: gap (638 - 66) / 2 = 286
  SystemData.HudEntries[2].nWarnLevel = -1;
  scene->Player().charDef.nMaxHp = 0;
  scene->DrawHud(&BackBuffer);
  EXPECT_EQ(Back(286, 3), Coords(32, 32));
  EXPECT_EQ(Back(302, 3), Coords(0, 128));  // the frame only
  scene->Player().charDef.nMaxHp = 10;
  scene->Player().nHP = 5;
  scene->DrawHud(&BackBuffer);
  EXPECT_EQ(Back(302, 3), Coords(0, 144));
  EXPECT_EQ(Back(302 + 25, 3), Coords(25, 128));
}

// The gauges in play, the protagonist set up from the stage with HP 40 of 40 and SP 20 of 20 and
// each gauge shown alone on the strip (its icon at 286, the gauge at 302): a value at its item's
// warning level, in points or in percent of the maximum, is filled from the warning row of
// "bmp\Accessory.bmp" (y 160); a value above it from the normal row (y 144).
TEST_F(FieldDraw, AGaugeAtItsWarningLevelIsFilledFromTheWarningRow) {
  Sheet(kAccessory, 256, 208);
  LoadedStage.nPlaySetting30 = 1;  // the heads-up display is shown
  LoadedStage.vecPlacedChara[0].nMaxHp = 40;
  LoadedStage.vecPlacedChara[0].nMaxSp = 20;
  const struct {
    int item, percent, level, row;
  } cases[] = {{2, 0, 40, 160}, {2, 0, 39, 144}, {2, 1, 100, 160}, {2, 1, 99, 144},
               {3, 0, 20, 160}, {3, 0, 19, 144}, {3, 1, 100, 160}, {3, 1, 99, 144}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + (c.percent ? " in percent " : " in points ") + std::to_string(c.level));
    for (auto& e : SystemData.HudEntries) e.bShow = 0;
    ShowHudItem(c.item, 1, 0);
    cHudEntry& e = SystemData.HudEntries[static_cast<std::size_t>(c.item)];
    e.bGaugeNumber = 0;
    e.nWarnLevel = c.level;
    e.bWarnPercent = c.percent;
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
    Frame();
    ASSERT_EQ(scene->nState, kPlayPlaying);
    const int column = c.item == 2 ? 0 : 64;
    EXPECT_EQ(Back(286, 3), Coords(16 * c.item, 32)) << "the icon";
    EXPECT_EQ(Back(302, 3), Coords(column, c.row));
    EXPECT_EQ(Back(302 + 49, 3 + 15), Coords(column + 49, c.row + 15)) << "filled to the end";
  }
}

TEST_F(FieldDraw, RemainingTimeIsCentredInThreeDigits) {
  Sheet(kWord, 320, 192);
  scene->DrawTime(&BackBuffer, 0);
  EXPECT_EQ(Back(304, 24), 0u);  // no time limit
  scene->bNoTimeLimit = 0;
  scene->nTimeLeft = 5;
  scene->DrawTime(&BackBuffer, 0);
  EXPECT_EQ(Back(304, 24), Coords(160, 160));
  EXPECT_EQ(Back(303, 24), 0u);
}

TEST_F(FieldDraw, ScreenColour) {
  cScreenColor& c = scene->ScreenColor;
  // A release while nothing runs is ignored.
  c.Set(255, 0, 0, 100, 1, 10, 0, 0);
  EXPECT_EQ(c.bActive, 0);
  // A flash of duration 0 never shows and ends after its count of frames.
  c.Set(255, 0, 0, 100, 0, 0, 1, 2);
  scene->DrawScreenColor(0);
  EXPECT_EQ(c.bActive, 1);
  scene->DrawScreenColor(0);
  EXPECT_EQ(c.bActive, 0);
  EXPECT_EQ(Back(10, 10), 0u);
  // A tint over 10 tenths (the picture multiplied by the colour): none at first, the whole colour
  // after 60 frames; frozen frames wait.
  const std::uint32_t white = 0xFFFFFFu;
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000u | white);
  c.Set(255, 0, 0, 100, 0, 10, 0, 0);
  scene->DrawScreenColor(0);
  EXPECT_EQ(Back(10, 10), white);
  scene->DrawScreenColor(1);
  EXPECT_EQ(c.nFrame, 1);
  for (int frame = 2; frame <= 60; ++frame) scene->DrawScreenColor(0);
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000u | white);
  scene->DrawScreenColor(0);
  EXPECT_EQ(Back(10, 10), 0xFF0000u);
  EXPECT_EQ(c.bActive, 1);  // a finished tint stays
  // Its release fades from the tint's level and colour, whatever colour the release names.
  c.Set(0, 0, 255, 50, 1, 0, 0, 0);
  EXPECT_EQ(c.byRed, 255);
  EXPECT_EQ(c.byBlue, 0);
  EXPECT_EQ(c.nLevel, 0);
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000u | white);
  scene->DrawScreenColor(0);
  EXPECT_EQ(Back(10, 10), white);  // duration 0: at once back to the plain picture
  scene->DrawScreenColor(0);
  EXPECT_EQ(c.bActive, 0);
}

// The screen colour changed by the protagonist's flow in play: a red tint at full strength at once,
// half a second later its release over one second (60 frames). The field (colour 16 behind
// everything) keeps only its red under the tint, still at the release's start, is between that and
// its own colour half way through and its own colour once the release is over.
TEST_F(FieldDraw, AReleaseFadesTheTintOutOverItsTime) {
  using namespace flowrec;
  const cEdCmd tint = Command(33, {255, 0, 0, 100, 0, 0, 0, 0});
  const cEdCmd release = Command(33, {0, 0, 0, 0, 1, 10, 0, 0});
  cEdChara hero = LoadedStage.vecPlacedChara[0];
  hero.Flows = {Flow(kTrigAlways, {tint, Command(1, {}, 0, 5), release, Command(1, {}, 0, 30000)})};
  LoadedStage.vecPlacedChara[0] = Reread(hero);
  scene->SetStage(0, 1);
  scene->nState = kPlayPlaying;
  std::vector<std::uint32_t> seen;
  for (int frame = 1; frame <= 120; ++frame) {
    Frame();
    seen.push_back(Back(5, 5));
  }
  const std::uint32_t red = Colour16() & 0xFF0000u;  // the tint keeps the field's red only
  EXPECT_EQ(seen[20 - 1], red);
  EXPECT_EQ(seen[31 - 1], red) << "the release starts from the tint";
  EXPECT_NE(seen[62 - 1], red);
  EXPECT_NE(seen[62 - 1], Colour16()) << "half way";
  EXPECT_EQ(seen[120 - 1], Colour16());
}

// The pause key in play opens the menu; its next frame draws the cursor glyph, the 16 x 16 cell at
// (64, 0) of "bmp\Accessory.bmp", where the menu cursor stands (on the resume entry).
// Two red flashes of a tenth of a second (6 frames) started by the protagonist's flow: each runs its
// frames 0..5 at the level 255 - (frame / 6) x 255 (frame 0 shows the field unchanged), then one
// frame unchanged that starts the next; after the second the change is over. So the field is
// tinted in 5 frames of each flash, 10 in all, and the change has ended after 14 frames.
TEST_F(FieldDraw, FlashesRunTheirCountAndEnd) {
  using namespace flowrec;
  cEdChara hero = LoadedStage.vecPlacedChara[0];
  hero.Flows = {Flow(kTrigAlways, {Command(33, {255, 0, 0, 100, 0, 1, 1, 2}), Command(1, {}, 0, 30000)})};
  LoadedStage.vecPlacedChara[0] = Reread(hero);
  scene->SetStage(0, 1);
  scene->nState = kPlayPlaying;
  int tinted = 0;
  for (int frame = 1; frame <= 14; ++frame) {
    Frame();
    if (Back(5, 5) != Colour16()) ++tinted;
  }
  EXPECT_EQ(tinted, 10);
  EXPECT_EQ(scene->ScreenColor.bActive, 0);
  Frame();
  EXPECT_EQ(Back(5, 5), Colour16());
}

TEST_F(FieldDraw, ThePauseMenuDrawsTheCursorGlyphWhereTheCursorStands) {
  Sheet(kAccessory, 256, 208);
  keys.Press(plat::VK_SPACE);
  Frame();
  ASSERT_EQ(scene->nState, kPlayPause);
  keys.Press(plat::VK_SPACE, false);
  Frame();
  ASSERT_EQ(scene->nState, kPlayPause);
  ASSERT_NE(MenuCursor.lpTop, nullptr);
  const int x = MenuCursor.lpTop->nDrawX, y = MenuCursor.lpTop->nDrawY;
  EXPECT_EQ(MenuCursor.lpTop->nY, 1) << "on the resume entry";
  EXPECT_EQ(Back(x, y), Coords(64, 0));
  EXPECT_EQ(Back(x + 15, y + 15), Coords(79, 15));
}

TEST_F(FieldDraw, PauseMenuShowsOnlyTheLayersAndTheColour) {
  Sheet(kBlockSheet, 256, 480);
  Sheet(kStatusStrip, 640, 20, kStripTag);
  Block(10, 10).nImage = 16;
  scene->bShowHud = 1;
  ShowHudItem(1, 1, 4);
  scene->nState = kPlayPause;
  SystemData.bPauseDrawLayers = 1;
  scene->Draw(0, 1, 0, 1);
  EXPECT_EQ(Back(0, 0), Colour16());
  EXPECT_EQ(Back(5, 30), Colour16());
  SystemData.bPauseDrawLayers = 0;
  scene->Draw(0, 1, 0, 1);
  EXPECT_EQ(Back(5, 30), Coords(37, 62));
  EXPECT_EQ(Back(0, 0), Coords(0, 0, kStripTag));
}

TEST_F(FieldDraw, CharacterWhoseDefeatHasBeenShownLeavesTheField) {
  scene->lstChara.resize(2);
  cStageChara& gone = scene->lstChara.front();
  gone.bDying = 1;
  gone.nControl = 1;
  gone.nForce = 3;
  gone.charDef.nOpt9 = 3;
  scene->vecForceList[3].push_back(&gone);
  cStageChara& staying = scene->lstChara.back();
  staying.nControl = 1;
  scene->Draw(1, 0, 0, 0);
  ASSERT_EQ(scene->lstChara.size(), 1u);
  EXPECT_EQ(&scene->lstChara.front(), &staying);
  EXPECT_TRUE(scene->vecForceList[3].empty());
}

// An item taken with its pop-up switch set, by a protagonist floating on it: in each frame the icon
// of the item (its 32 x 32 cell of the item sheet drawn at 16 x 16) stands centred over the
// protagonist's picture with its bottom on the picture's top, where the first frame put it, and rises
// a pixel every 4 frames of its 30: 7 pixels higher after 28 frames; in the 31st it is gone.
TEST_F(FieldDraw, ATakenItemsIconRisesAPixelEveryFourFramesOfItsThirty) {
  constexpr int kItemSheetOfDirect3D = 41;
  constexpr std::uint32_t kIconTag = 0x400000u;
  Sheet(kItemSheetOfDirect3D, 480, 128, kIconTag);
  cEdItem item;
  item.nGraphicMode = 2;  // a picture of the item sheet
  item.nGraphic = 17;     // its cell at (64, 64)
  item.bPickupEffect = 1;
  item.nCellX = 2;
  item.nCellY = 10;
  LoadedStage.vecPlacedItem = {item};
  DefFlying(LoadedStage.vecPlacedChara[0]) = 1;  // it stays on its cell (2, 10)
  scene->SetStage(0, 1);
  scene->nState = kPlayPlaying;

  // Where the icon's pixels are on the back buffer; -1 when nowhere.
  struct Found {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool inCell = true;
  };
  auto findIcon = [] {
    Found f;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::uint32_t px = Back(x, y);
        if (!(px & kIconTag)) continue;
        const int sx = static_cast<int>((px >> 12) & 0x3FF), sy = static_cast<int>(px & 0xFFF);
        if (sx < 64 || sx >= 96 || sy < 64 || sy >= 96) f.inCell = false;
        if (f.left < 0 || x < f.left) f.left = x;
        if (f.top < 0) f.top = y;
        if (x > f.right) f.right = x;
        f.bottom = y;
      }
    return f;
  };
  // Rise in pixels in frames 1 to 30.
  const int rise[30] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7};
  int x0 = 0, y0 = 0;
  for (int frame = 1; frame <= 31; ++frame) {
    SCOPED_TRACE(frame);
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
    Frame();
    ASSERT_EQ(scene->nState, kPlayPlaying);
    if (frame == 1) {
      ASSERT_TRUE(scene->lstItem.empty()) << "taken in the first frame";
      const cPlayer& p = scene->Player();
      x0 = static_cast<int>(p.dX - scene->ScrollX.dPos) + p.nDispW / 2 - 16 / 2 - p.nDispOffX;
      y0 = static_cast<int>(p.dY - scene->ScrollY.dPos) - p.nDispOffY - 16;
    }
    const Found f = findIcon();
    if (frame == 31) {
      EXPECT_EQ(f.top, -1) << "its 30 frames are over";
      EXPECT_TRUE(scene->lstMsgText.empty());
      break;
    }
    EXPECT_TRUE(f.inCell) << "the item's own cell";
    EXPECT_EQ(f.left, x0);
    EXPECT_EQ(f.right, x0 + 15);
    EXPECT_EQ(f.top, y0 - rise[frame - 1]);
    EXPECT_EQ(f.bottom, y0 - rise[frame - 1] + 15);
  }
}

}  // namespace

namespace {

TEST_F(FieldDraw, ShotSheetsCentreEveryShotCellInA32PixelCell) {
  ASSERT_NO_FATAL_FAILURE(MakeShotSheets());
  plat::RasterSurface* sheet = DDRasterOf(&StdSurface[63]);
  plat::RasterSurface* mirror = DDRasterOf(&StdSurface[64]);
  EXPECT_EQ(sheet->Get(32 * 2 + 8, 32 * 3 + 8) & 0xFFFFFFu, Coords(32, 48));
  EXPECT_EQ(sheet->Get(32 * 7 + 23, 32 * 29 + 23) & 0xFFFFFFu, Coords(127, 479));
  EXPECT_EQ(mirror->Get(32 * 2 + 8, 32 * 3 + 8) & 0xFFFFFFu, Coords(32, 48, kStripTag));
  EXPECT_EQ(sheet->Get(32 * 2 + 7, 32 * 3 + 8) >> 24, 0u);  // around the cell: transparent
}

TEST_F(FieldDraw, ABlockWithAShotPictureShowsWhatAShotOfThatGraphicShows) {
  ASSERT_NO_FATAL_FAILURE(MakeShotSheets());
  // Each graphic with the corner of its first frame in "bmp\Shot.bmp": 30 graphics to a column of
  // 16-pixel cells, their two frames side by side.
  const struct { int g, sx, sy; } cases[] = {{1, 0, 16}, {9, 0, 144}, {31, 32, 16}};
  for (const auto& k : cases) {
    const int g = k.g;
    SCOPED_TRACE(g);
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u);
    // The peer: a shot of graphic g flying left, drawn at (200, 300) in its first frame.
    cShot shot;
    shot.bShot = 1;
    shot.nGraphic = g;
    shot.nFacing = 0;
    shot.anime.Load(ShotAnimeTable);
    shot.anime.Set(1, 1);
    shot.rcScreen[0] = 200;
    shot.rcScreen[1] = 300;
    shot.Draw(&BackBuffer, 1);
    // A block of picture kind 3, cell g, drawn at screen cell (2, 1): the shot sits in the middle.
    cBlockCell& b = Block(12, 11);
    b.nImageKind = 3;
    b.nImage = static_cast<std::int16_t>(g);
    scene->DrawBlocks(&BackBuffer, 0);
    EXPECT_EQ(Back(64 + 8, 32 + 8), Coords(k.sx, k.sy)) << "the shot picture's first frame";
    EXPECT_EQ(Back(64 + 23, 32 + 23), Coords(k.sx + 15, k.sy + 15));
    EXPECT_EQ(Back(64 + 8, 32 + 8), Back(200, 300));
    EXPECT_EQ(Back(64 + 23, 32 + 23), Back(215, 315));
    EXPECT_EQ(Back(200, 300) & kStripTag, 0u) << "the left-facing picture";
  }
}

}  // namespace

namespace {

TEST_F(FieldDraw, SightMaskLeavesASquareOrADiscClear) {
  DDSURFACEDATA a{}, b{};
  cPlayer& p = scene->Player();
  p.nSightPx = 0;
  BuildSightMask(&a, &b);
  EXPECT_EQ(a.nWidth, 1280);
  EXPECT_EQ(a.nHeight, 960);
  plat::RasterSurface* s = DDRasterOf(&a);
  EXPECT_EQ(s->Get(640, 480) & 0xFFFFFFu, Colour16());  // no sight: dark everywhere

  p.nSightPx = 32;
  BuildSightMask(&a, &b);
  s = DDRasterOf(&a);
  ASSERT_EQ(a.nWidth, 1280 + 64);
  const int cx = a.nWidth / 2, cy = a.nHeight / 2;
  EXPECT_EQ(s->Get(cx - 32, cy - 32) >> 24, 0u);  // the square's corner is clear
  EXPECT_EQ(s->Get(cx + 31, cy + 31) >> 24, 0u);
  EXPECT_EQ(s->Get(cx + 32, cy) & 0xFFFFFFu, Colour16());

  p.charDef.nOpt16 = 1;  // sight mode 1: a disc
  BuildSightMask(&a, &b);
  s = DDRasterOf(&a);
  EXPECT_EQ(s->Get(cx, cy) >> 24, 0u);
  EXPECT_EQ(s->Get(cx - 31, cy - 31) & 0xFFFFFFu, Colour16());  // outside the disc
  EXPECT_EQ(s->Get(cx - 20, cy) >> 24, 0u);
  DDReleaseSurface(&a);
  DDReleaseSurface(&b);
}

}  // namespace

namespace {

TEST_F(FieldDraw, ScreenColourInEightBitsBlendsThePalette) {
  DDRelease();
  ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 8, 0, 0, 1, 60, 0, nullptr, nullptr, 0, 0));
  PALETTEENTRY savedWork[256];
  std::memcpy(savedWork, WorkPalette, sizeof savedWork);
  WorkPalette[16] = PALETTEENTRY{1, 2, 3, 0};
  cScreenColor& c = scene->ScreenColor;
  c.Set(0, 0, 255, 100, 1, 0, 0, 0);
  EXPECT_EQ(c.bActive, 0);  // nothing tinted yet: the release is ignored
  c.Set(255, 0, 0, 100, 0, 0, 0, 0);
  scene->DrawScreenColor(1);
  EXPECT_EQ(WorkPalette[16].peRed, 1);  // frozen: nothing yet
  scene->DrawScreenColor(0);
  EXPECT_EQ(WorkPalette[16].peRed, 255);
  EXPECT_EQ(WorkPalette[16].peGreen, 0);
  EXPECT_EQ(c.bActive, 0);  // ended; the tint stays in the palette
  // Half strength over no time: half way to red.
  c.Set(255, 0, 0, 50, 0, 0, 0, 0);
  scene->DrawScreenColor(0);
  EXPECT_EQ(WorkPalette[16].peRed, (0x10 * 127 + 255 * (256 - 127)) >> 8);
  std::memcpy(WorkPalette, savedWork, sizeof WorkPalette);
}

}  // namespace
