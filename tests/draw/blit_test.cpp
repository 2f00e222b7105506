// Blits, fills, clipping, stretching, mirroring, batches and colour keys under all six personalities.
#include <set>

#include "draw_fixture.h"
#include "platform/frame_presenter.h"
#include "shell/log.h"

class BlitTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    m_dir->Write("sheet.bmp", MakeBmp8(kSheetW, kSheetH, SheetIndex));
    std::memset(&m_sheet, 0, sizeof m_sheet);
    ASSERT_EQ(LoadFile(&m_sheet, "sheet.bmp"), 0);
  }
  void TearDown() override {
    DDReleaseSurface(&m_sheet);
    DrawTest::TearDown();
  }
  DDSURFACEDATA m_sheet;
};

TEST_P(BlitTest, OpaqueBlitPutsEveryPixelWhereItBelongs) {
  ClearBack(1);
  DDBlt(&BackBuffer, 100, 50, kSheetW, kSheetH, &m_sheet, 0, 0, 0);
  for (int y = 0; y < kSheetH; ++y)
    for (int x = 0; x < kSheetW; ++x)
      ASSERT_EQ(SheetAt(&BackBuffer, 100 + x, 50 + y), SheetIndex(x, y)) << x << "," << y;
  EXPECT_TRUE(Shows(&BackBuffer, 99, 50, 1));
  EXPECT_TRUE(Shows(&BackBuffer, 100 + kSheetW, 50, 1));
}

TEST_P(BlitTest, ClippingAtEveryEdge) {
  ClearBack(1);
  // Off the top-left corner: the source start moves by the overshoot.
  DDBlt(&BackBuffer, -3, -2, kSheetW, kSheetH, &m_sheet, 0, 0, 0);
  EXPECT_EQ(SheetAt(&BackBuffer, 0, 0), SheetIndex(3, 2));
  EXPECT_EQ(SheetAt(&BackBuffer, kSheetW - 4, kSheetH - 3), SheetIndex(kSheetW - 1, kSheetH - 1));
  EXPECT_TRUE(Shows(&BackBuffer, kSheetW - 3, 0, 1));
  // Off the bottom-right corner: the rest is cut.
  DDBlt(&BackBuffer, 636, 478, kSheetW, kSheetH, &m_sheet, 0, 0, 0);
  EXPECT_EQ(SheetAt(&BackBuffer, 639, 479), SheetIndex(3, 1));
  // A source rectangle past the source image is cut to it.
  ClearBack(1);
  DDBlt(&BackBuffer, 0, 0, 8, 8, &m_sheet, 12, 10, 0);
  EXPECT_EQ(SheetAt(&BackBuffer, 3, 4), SheetIndex(15, 14));
  EXPECT_TRUE(Shows(&BackBuffer, 4, 0, 1));
  EXPECT_TRUE(Shows(&BackBuffer, 0, 5, 1));
  // Nothing at all for a zero or negative size.
  ClearBack(1);
  DDBlt(&BackBuffer, 0, 0, 0, 5, &m_sheet, 0, 0, 0);
  DDBlt(&BackBuffer, 0, 0, 5, -1, &m_sheet, 0, 0, 0);
  EXPECT_TRUE(Shows(&BackBuffer, 0, 0, 1));
}

TEST_P(BlitTest, NegativeSourceStartAndStretchOffTheLeftEdge) {
  // A negative source start is raised to 0 and the destination stays where it was asked.
  ClearBack(1);
  DDBlt(&BackBuffer, 100, 50, 8, 4, &m_sheet, -3, 0, 0);
  EXPECT_EQ(SheetAt(&BackBuffer, 100, 50), SheetIndex(0, 0));
  EXPECT_TRUE(Shows(&BackBuffer, 99, 50, 1));
  // Doubled and 4 pixels off the left edge: the left 2 source columns are cut, column 2 at x = 0.
  ClearBack(1);
  DDBltStretch(&BackBuffer, -4, 10, 2 * kSheetW, 2 * kSheetH, &m_sheet, 0, 0, kSheetW, kSheetH, 0);
  EXPECT_EQ(SheetAt(&BackBuffer, 0, 10), SheetIndex(2, 0));
  EXPECT_EQ(SheetAt(&BackBuffer, 2, 12), SheetIndex(3, 1));
  EXPECT_EQ(SheetAt(&BackBuffer, 2 * kSheetW - 5, 10), SheetIndex(kSheetW - 1, 0));
  EXPECT_TRUE(Shows(&BackBuffer, 2 * kSheetW - 4, 10, 1));
}

TEST_P(BlitTest, CirclesAreMidpointCircles) {
  // One octant of each radius; the rest by symmetry. (2, 4) is on neither circle.
  struct Case {
    int r;
    std::vector<std::pair<int, int>> octant;
  } cases[] = {{4, {{0, 4}, {1, 4}, {2, 3}, {3, 3}}}, {5, {{0, 5}, {1, 5}, {2, 5}, {3, 4}}}};
  for (const Case& c : cases) {
    ClearBack(1);
    DDCircle(&BackBuffer, 100, 100, c.r, 60);
    for (const auto& [a, b] : c.octant)
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
          EXPECT_TRUE(Shows(&BackBuffer, 100 + sx * a, 100 + sy * b, 60)) << c.r << ": " << a << "," << b;
          EXPECT_TRUE(Shows(&BackBuffer, 100 + sx * b, 100 + sy * a, 60)) << c.r << ": " << b << "," << a;
        }
    EXPECT_TRUE(Shows(&BackBuffer, 102, 104, 1)) << c.r;
    EXPECT_TRUE(Shows(&BackBuffer, 104, 104, 1)) << c.r;
    EXPECT_TRUE(Shows(&BackBuffer, 100, 100, 1)) << c.r;
  }
}

TEST_P(BlitTest, FillsClipAndNegativeStartFillsFromZero) {
  ClearBack(1);
  DDFillRect(&BackBuffer, -10, 0, 20, 5, 40);
  for (int x = 0; x < 10; ++x) EXPECT_TRUE(Shows(&BackBuffer, x, 4, 40)) << x;
  EXPECT_TRUE(Shows(&BackBuffer, 10, 0, 1));
  EXPECT_TRUE(Shows(&BackBuffer, 0, 5, 1));
  DDPutPixel(&BackBuffer, 639, 479, 41);
  DDPutPixel(&BackBuffer, 640, 479, 41);  // outside: nothing
  EXPECT_TRUE(Shows(&BackBuffer, 639, 479, 41));
}

TEST_P(BlitTest, PaletteNumberAbove255IsLoggedAndGivesColourZero) {
  StartFreshReport();
  LogSetFile(1, "EC_Game.txt");
  EXPECT_EQ(PalNumToRGB(256), 0u);
  LogSetFile(0, "EC_Game.txt");
  EXPECT_NE(m_dir->Read("EC_Game.txt").find("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = 256"), std::string::npos);
}

TEST_P(BlitTest, ColourKeyKeepsTheBackgroundOnlyWithFlagOne) {
  // A sprite whose left half is the transparent colour (index 0).
  m_dir->Write("keyed.bmp", MakeBmp8(8, 4, [](int x, int) { return x < 4 ? 0 : 50; }));
  DDSURFACEDATA sprite{};
  ASSERT_EQ(LoadFile(&sprite, "keyed.bmp"), 0);
  ClearBack(1);
  DDBlt(&BackBuffer, 10, 10, 8, 4, &sprite, 0, 0, 1);
  EXPECT_TRUE(Shows(&BackBuffer, 11, 11, 1));
  EXPECT_TRUE(Shows(&BackBuffer, 15, 11, 50));
  // Flags 0: the transparent colour itself shows.
  DDBlt(&BackBuffer, 30, 10, 8, 4, &sprite, 0, 0, 0);
  EXPECT_TRUE(Shows(&BackBuffer, 31, 11, 0));
  EXPECT_TRUE(Shows(&BackBuffer, 35, 11, 50));
  DDReleaseSurface(&sprite);
}

// Inside a sprite batch, flags 0 draw the transparent colour too, as a single blit does.
TEST_P(BlitTest, OpaqueBlitInASpriteBatchShowsTheTransparentColour) {
  m_dir->Write("keyed.bmp", MakeBmp8(8, 4, [](int x, int) { return x < 4 ? 0 : 50; }));
  DDSURFACEDATA sprite{};
  ASSERT_EQ(LoadFile(&sprite, "keyed.bmp"), 0);
  ClearBack(1);
  DDBeginSpriteBatch(0);
  DDBlt(&BackBuffer, 30, 10, 8, 4, &sprite, 0, 0, 0);
  DDFlushSpriteBatch();
  EXPECT_TRUE(Shows(&BackBuffer, 31, 11, 0));
  EXPECT_TRUE(Shows(&BackBuffer, 35, 11, 50));
  DDReleaseSurface(&sprite);
}

TEST_P(BlitTest, TwentyFourBitPicturesKeyTheTransparentColour) {
  // Magenta is the key; a colour next to it stays visible.
  m_dir->Write("rgb.bmp", MakeBmp24(3, 1, [](int x, int) -> std::uint32_t {
                 return x == 0 ? 0xFF00FF : x == 1 ? 0xFF04FF : 0x102030;
               }));
  DDSURFACEDATA sprite{};
  ASSERT_EQ(LoadFile(&sprite, "rgb.bmp"), 0);
  ClearBack(1);
  DDBlt(&BackBuffer, 0, 0, 3, 1, &sprite, 0, 0, 1);
  EXPECT_TRUE(Shows(&BackBuffer, 0, 0, 1));
  // 8-bit DirectDraw turns the picture into the nearest palette colours, so there the near colour
  // becomes the key itself.
  if (P() != plat::RasterPersonality::DirectDraw8) {
    EXPECT_FALSE(Shows(&BackBuffer, 1, 0, 1));
  }
  EXPECT_FALSE(Shows(&BackBuffer, 2, 0, 1));
  DDReleaseSurface(&sprite);
}

TEST_P(BlitTest, MirroredStretchReadsTheCellBackwards) {
  ClearBack(1);
  // A negative source width mirrors: column i reads sx - 1 - i.
  DDBltStretch(&BackBuffer, 0, 0, 16, 1, &m_sheet, 16, 3, -16, 1, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(SheetAt(&BackBuffer, i, 0), SheetIndex(15 - i, 3)) << i;
}

TEST_P(BlitTest, StretchFollowsTheSamplingRuleOfEachPath) {
  ClearBack(1);
  // 15 source columns onto 10: the device samples pixel centres, the pixel loops floor(i·sw/w).
  DDBltStretch(&BackBuffer, 0, 0, 10, 2, &m_sheet, 0, 0, 15, 1, 0);
  for (int i = 0; i < 10; ++i) {
    const int col = IsD3D() ? ((2 * i + 1) * 15) / 20 : i * 15 / 10;
    EXPECT_EQ(SheetAt(&BackBuffer, i, 0), SheetIndex(col, 0)) << i;
    EXPECT_EQ(SheetAt(&BackBuffer, i, 1), SheetIndex(col, 0)) << i;
  }
  if (IsD3D()) {
    // Into a system-memory texture the pixel loops draw, with their own rule.
    DDSURFACEDATA sys{};
    ASSERT_TRUE(DDCreateSurface(&sys, 32, 4, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
    DDBltStretch(&sys, 0, 0, 10, 1, &m_sheet, 0, 0, 15, 1, 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(SheetAt(&sys, i, 0), SheetIndex(i * 15 / 10, 0)) << i;
    DDReleaseSurface(&sys);
  }
}

TEST_P(BlitTest, CircleOfRadiusOneDrawsTheFourNeighbours) {
  ClearBack(1);
  DDCircle(&BackBuffer, 20, 20, 0, 60);
  EXPECT_TRUE(Shows(&BackBuffer, 20, 21, 1));
  DDCircle(&BackBuffer, 20, 20, 1, 60);
  EXPECT_TRUE(Shows(&BackBuffer, 21, 20, 60));
  EXPECT_TRUE(Shows(&BackBuffer, 19, 20, 60));
  EXPECT_TRUE(Shows(&BackBuffer, 20, 21, 60));
  EXPECT_TRUE(Shows(&BackBuffer, 20, 19, 60));
  EXPECT_TRUE(Shows(&BackBuffer, 20, 20, 1));
  EXPECT_TRUE(Shows(&BackBuffer, 21, 21, 1));
}

TEST_P(BlitTest, DebugPrintStartsANewLineAtTheStartColumn) {
  // A font sheet of 16 columns × 8 rows of 2 × 2 cells: every cell its own colour.
  m_dir->Write("font.bmp", MakeBmp8(32, 16, [](int x, int y) { return 16 + (y / 2) * 16 + x / 2; }));
  DDSURFACEDATA font{};
  ASSERT_EQ(LoadFile(&font, "font.bmp"), 0);
  ClearBack(1);
  DDDebugPrint(&BackBuffer, 100, 100, 2, 2, &font, "A\nB");
  EXPECT_TRUE(Shows(&BackBuffer, 100, 100, 16 + 4 * 16 + 1));  // 'A' = 0x41: row 4, column 1
  EXPECT_TRUE(Shows(&BackBuffer, 100, 102, 16 + 4 * 16 + 2));  // 'B' one cell lower, same column
  EXPECT_TRUE(Shows(&BackBuffer, 102, 100, 1));
  // Text reaching the screen's right edge goes on at the start column one line lower.
  DDDebugPrint(&BackBuffer, 636, 200, 2, 2, &font, "ABC");
  EXPECT_TRUE(Shows(&BackBuffer, 636, 200, 16 + 4 * 16 + 1));
  EXPECT_TRUE(Shows(&BackBuffer, 638, 200, 16 + 4 * 16 + 2));
  EXPECT_TRUE(Shows(&BackBuffer, 636, 202, 16 + 4 * 16 + 3));
  DDReleaseSurface(&font);
}

TEST_P(BlitTest, DebugPrintTakesKatakanaFromTheirRowsAndKeepsTheKeyOut) {
  // 16 columns x 10 rows of 2 x 2 cells, each its own colour; the left half of the cell in row 0,
  // column 1 is the transparent colour.
  auto cell = [](int x, int y) { return (y / 2 == 0 && x / 2 == 1 && x % 2 == 0) ? 0 : 16 + (y / 2) * 16 + x / 2; };
  m_dir->Write("font.bmp", MakeBmp8(32, 20, cell));
  DDSURFACEDATA font{};
  ASSERT_EQ(LoadFile(&font, "font.bmp"), 0);
  struct Row {
    unsigned char byte;
    int row, column;
  };
  // 0xA6-0xBF come from row b / 16 - 10, 0xC0-0xDD from row b / 16 - 4, the rest from b / 16.
  const Row rows[] = {{0xA6, 0, 6}, {0xBF, 1, 15}, {0xC0, 8, 0}, {0xDD, 9, 13}, {0x7E, 7, 14}};
  for (const Row& r : rows) {
    ClearBack(1);
    const char text[] = {static_cast<char>(r.byte), 0};
    DDDebugPrint(&BackBuffer, 100, 100, 2, 2, &font, text);
    EXPECT_TRUE(Shows(&BackBuffer, 101, 101, 16 + r.row * 16 + r.column)) << std::hex << int{r.byte};
  }
  // The glyph of byte 1 is drawn with its key: the background shows through its left half.
  ClearBack(1);
  DDDebugPrint(&BackBuffer, 100, 100, 2, 2, &font, "\x01");
  EXPECT_TRUE(Shows(&BackBuffer, 100, 100, 1));
  EXPECT_TRUE(Shows(&BackBuffer, 101, 100, 16 + 1));
  DDReleaseSurface(&font);
}

TEST_P(BlitTest, PresentHandsOverTheConvertedFrame) {
  ClearBack(1);
  DDBlt(&BackBuffer, 0, 0, kSheetW, kSheetH, &m_sheet, 0, 0, 0);
  const unsigned long long before = plat::PresentedFrameCount();
  EXPECT_TRUE(PresentFrame(60, false));
  ASSERT_EQ(plat::PresentedFrameCount(), before + 1);
  const plat::Frame f = plat::LastPresentedFrame();
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 480);
  // 8-bit pixels went through the display palette.
  const std::uint32_t c = f.pixels[static_cast<std::size_t>(2) * 640 + 5];
  const std::uint32_t want = TestColor(SheetIndex(5, 2));
  EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((want >> 16) & 0xFF), 8);
  EXPECT_NEAR(static_cast<int>((c >> 8) & 0xFF), static_cast<int>((want >> 8) & 0xFF), 8);
  EXPECT_NEAR(static_cast<int>(c & 0xFF), static_cast<int>(want & 0xFF), 8);
}

INSTANTIATE_TEST_SUITE_P(AllPersonalities, BlitTest, ::testing::ValuesIn(kPersonalities), PersonalityName);
