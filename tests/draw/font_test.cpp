#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "draw/font.h"
#include "draw/raster_effects.h"
#include "fx_fixture.h"
#include "support/temp_dir.h"

namespace {

int InkInRect(DDSURFACEDATA* sd, int x0, int y0, int w, int h, std::uint32_t background) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += Rgb(sd, x, y) != background;
  return n;
}

std::vector<std::uint32_t> Pixels(DDSURFACEDATA* sd, int x0, int y0, int w, int h) {
  std::vector<std::uint32_t> v;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) v.push_back(Px(sd, x, y));
  return v;
}

}  // namespace

TEST(FontMeasure, MonospacedTextSize) {
  Font font;
  font.nPitchX = 10;
  font.nPitchY = 12;
  struct Case {
    std::string text;
    int w, h;
  } cases[] = {
      {"", 0, 12},
      {"abc", 30, 12},
      {"あい\nabc", 30, 24},              // a double-byte character counts once
      {"a\n", 10, 24},                    // the part after a final line feed is a line
      {"ｱｲｳ漢字", 50, 12},                // half-width katakana are single bytes
      {std::string(600, 'x'), 5110, 12},  // a line counts through a 512-byte buffer
  };
  for (const Case& c : cases) {
    int size[2] = {-1, -1};
    font.MeasureText(size, c.text.c_str());
    EXPECT_EQ(size[0], c.w) << c.text.size();
    EXPECT_EQ(size[1], c.h) << c.text.size();
  }
}

class FontTest : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    for (int i = 0; i < 256; ++i) WorkPalette[i] = SrcPalette[i];
  }
  DWORD White() const { return 15; }  // test palette grey 240
};

TEST_P(FontTest, CachedTextMatchesDirectTextAndGrowsTheFullWidthCache) {
  Font cached, direct;
  ASSERT_TRUE(cached.Create("ＭＳ ゴシック", 0, 16, 16, 16, White(), nullptr, 0, 0, nullptr, 1));
  ASSERT_TRUE(direct.Create("ＭＳ ゴシック", 0, 16, 16, 16, White(), nullptr, 0, 0, nullptr, 0));
  ASSERT_TRUE(cached.m_lpFastFont_Half && cached.m_lpFastFont_FullAdd);
  EXPECT_FALSE(direct.m_lpFastFont_Half);
  FastFont& full = *cached.m_lpFastFont_FullAdd;
  int before = full.nCount;
  EXPECT_GT(before, 200);  // the fixed set
  EXPECT_FALSE(full.Find("漢"));
  ClearBack(1);
  cached.Draw(&BackBuffer, 0, 0, "漢A", 0);
  EXPECT_EQ(full.nCount, before + 1);
  ASSERT_TRUE(full.Find("漢"));
  auto first = Pixels(&BackBuffer, 0, 0, 32, 16);
  ClearBack(1);
  cached.Draw(&BackBuffer, 0, 0, "漢A", 0);
  EXPECT_EQ(full.nCount, before + 1);
  EXPECT_EQ(Pixels(&BackBuffer, 0, 0, 32, 16), first);
  EXPECT_GT(InkInRect(&BackBuffer, 0, 0, 16, 16, Rgb(&BackBuffer, 100, 100)), 10);
  EXPECT_GT(InkInRect(&BackBuffer, 16, 0, 16, 16, Rgb(&BackBuffer, 100, 100)), 5);
  // The same glyph drawn without caches lands in the same cell.
  ClearBack(1);
  direct.Draw(&BackBuffer, 0, 0, "漢A", 0);
  EXPECT_GT(InkInRect(&BackBuffer, 0, 0, 16, 16, Rgb(&BackBuffer, 100, 100)), 10);
  EXPECT_EQ(InkInRect(&BackBuffer, 32, 0, 16, 16, Rgb(&BackBuffer, 100, 100)), 0);
}

TEST_P(FontTest, LinesAndHalfWidthKatakanaFromTheCache) {
  Font font;
  ASSERT_TRUE(font.Create("ＭＳ ゴシック", 0, 16, 16, 16, White(), nullptr, 0, 0, nullptr, 1));
  ClearBack(1);
  std::uint32_t bg = Rgb(&BackBuffer, 600, 400);
  font.Draw(&BackBuffer, 8, 8, "ｱ\n  B", 0);
  EXPECT_GT(InkInRect(&BackBuffer, 8, 8, 16, 16, bg), 5);
  EXPECT_EQ(InkInRect(&BackBuffer, 8, 24, 32, 16, bg), 0);  // two spaces only advance
  EXPECT_GT(InkInRect(&BackBuffer, 40, 24, 16, 16, bg), 5);
  // ｱ (0xB1) lives in row 11, column 1 of the half-width cache.
  DDSURFACEDATA* cache = &font.m_lpFastFont_Half->Surface;
  std::uint32_t cacheBg = Px(cache, 0, 0);
  int ink = 0;
  for (int y = 11 * 16; y < 12 * 16; ++y)
    for (int x = 16; x < 32; ++x) ink += Px(cache, x, y) != cacheBg;
  EXPECT_GT(ink, 5);
}

TEST_P(FontTest, ProportionalFontsLogAndDrawWithoutCaches) {
  StartFreshReport();
  Font font;
  ASSERT_TRUE(font.Create("ＭＳ Ｐゴシック", 0, 16, 0, 18, White(), nullptr, 0, 0, nullptr, 1));
  EXPECT_FALSE(font.m_lpFastFont_Half);
  ClearBack(1);
  std::uint32_t bg = Rgb(&BackBuffer, 600, 400);
  font.Draw(&BackBuffer, 0, 0, "iiii\nWWWW", 0);
  int size[2];
  font.TextSize(size, "iiii\nWWWW");
  EXPECT_EQ(size[1], 36);
  EXPECT_GT(InkInRect(&BackBuffer, 0, 18, size[0], 18, bg), 20);
  EXPECT_EQ(InkInRect(&BackBuffer, size[0] + 2, 0, 40, 36, bg), 0);
}

using FontEightBit = FontTest;
TEST_P(FontEightBit, GlyphsAreThePaletteIndex) {
  Font font;
  ASSERT_TRUE(font.Create("ＭＳ ゴシック", 0, 16, 16, 16, 42, nullptr, 0, 0, nullptr, 0));
  ClearBack(1);
  font.Draw(&BackBuffer, 0, 0, "あ", 0);
  int ink = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      std::uint32_t v = Px(&BackBuffer, x, y);
      EXPECT_TRUE(v == 1 || v == 42) << v;
      ink += v == 42;
    }
  EXPECT_GT(ink, 10);
}
INSTANTIATE_TEST_SUITE_P(DirectDraw8, FontEightBit, OnePersonality(3), PersonalityName);

TEST_P(FontTest, IconsStandForLowercaseLetters) {
  // Icon sheet: cell k (8 x 8 at (8k, 0)) is filled with palette colour 16 + k.
  FxSurface icons(8 * 26, 8, 1, DTMEMORYTYPE_VIDEO_RT, 0);
  for (int k = 0; k < 26; ++k) DDFillRect(icons.p(), 8 * k, 0, 8, 8, static_cast<DWORD>(16 + k));
  Font font;
  ASSERT_TRUE(font.Create("ＭＳ ゴシック", 0, 8, 8, 8, White(), nullptr, 0, 0, icons.p(), 0));
  ClearBack(1);
  font.Draw(&BackBuffer, 0, 0, "ab", 0);
  EXPECT_TRUE(Shows(&BackBuffer, 4, 4, 16));
  EXPECT_TRUE(Shows(&BackBuffer, 12, 4, 17));
  ClearBack(1);
  font.Draw(&BackBuffer, 0, 0, "ab", 1);
  EXPECT_FALSE(Shows(&BackBuffer, 4, 4, 16));
}

// The game's fonts take their icon sheet from a standard surface that only some scenes load; where it
// is not loaded the lowercase letters are letters.
TEST_P(FontTest, IconsOnlyWithTheIconSheetLoaded) {
  m_dir->Write("bmp/Symbol.bmp", MakeBmp8(8 * 26, 8, [](int x, int) { return 16 + x / 8; }));
  FONTDEF def{};
  std::strcpy(def.szFace, "ＭＳ ゴシック");
  def.nHeight = 8;
  def.nPitchX = def.nPitchY = 8;
  def.nColor = static_cast<std::int32_t>(White());
  def.nFrameSD = -1;
  def.nIconSD = 50;
  Font font[1];
  ASSERT_TRUE(CreateFonts(font, &def, 1));
  ClearBack(1);
  const std::uint32_t bg = Rgb(&BackBuffer, 600, 400);
  font[0].Draw(&BackBuffer, 0, 0, "a", 0);
  EXPECT_GT(InkInRect(&BackBuffer, 0, 0, 8, 8, bg), 3) << "the letter a";
  EXPECT_FALSE(Shows(&BackBuffer, 4, 4, 16));
  const int sheet[] = {50};
  ASSERT_TRUE(DDLoadSurfaces(StdSurface, sheet, 1));
  ClearBack(1);
  font[0].Draw(&BackBuffer, 0, 0, "a", 0);
  const bool icon = Shows(&BackBuffer, 4, 4, 16) && Shows(&BackBuffer, 0, 0, 16) && Shows(&BackBuffer, 7, 7, 16);
  font[0].Release();
  DDReleaseSurface(&StdSurface[50]);
  EXPECT_TRUE(icon) << "the first icon";
}

// Under DirectDraw text is rendered into the font's work surface and blitted with the key in its
// measured size: a glyph larger than its cell is cut there. Direct3D draws onto the back buffer.
TEST_P(FontTest, DirectDrawTextIsCutToItsMeasuredBox) {
  Font font;
  ASSERT_TRUE(font.Create("ＭＳ ゴシック", 0, 24, 8, 8, White(), nullptr, 0, 0, nullptr, 0));
  ClearBack(1);
  const std::uint32_t bg = Rgb(&BackBuffer, 600, 400);
  font.Draw(&BackBuffer, 40, 40, "Ｗ", 0);
  EXPECT_GT(InkInRect(&BackBuffer, 40, 40, 8, 8, bg), 3);
  const int outside = InkInRect(&BackBuffer, 30, 30, 40, 40, bg) - InkInRect(&BackBuffer, 40, 40, 8, 8, bg);
  if (IsD3D()) {
    EXPECT_GT(outside, 0) << "drawn whole";
  } else {
    EXPECT_EQ(outside, 0) << "cut to 8 x 8";
  }
}

TEST_P(FontTest, FramesCentreAndPrintfStaysInItsBuffer) {
  FxSurface frameBg(640, 480, 0, DTMEMORYTYPE_VIDEO_RT, 0);
  DDFillSurface(frameBg.p(), 3);
  Font font;
  ASSERT_TRUE(font.Create("ＭＳ ゴシック", 0, 8, 2, 8, White(), frameBg.p(), 1, 20, nullptr, 0));
  ClearBack(1);
  font.DrawFrame(&BackBuffer, 10000, 50, 200, 40);
  EXPECT_TRUE(Shows(&BackBuffer, 219, 60, 20));  // frame thickness 1 outside x = 220
  EXPECT_TRUE(Shows(&BackBuffer, 220, 60, 3));
  EXPECT_TRUE(Shows(&BackBuffer, 1, 1, 1));
  // 300 characters through a 256-byte buffer: 255 of them, 2 pixels apart.
  ClearBack(1);
  std::string many(300, 'M');
  font.Printf(&BackBuffer, 0, 100, "%s", many.c_str());
  std::uint32_t bg = Rgb(&BackBuffer, 600, 10);
  EXPECT_GT(InkInRect(&BackBuffer, 500, 100, 10, 8, bg), 0);
  EXPECT_EQ(InkInRect(&BackBuffer, 516, 100, 100, 8, bg), 0);
}

// After a device loss the caches are drawn again, the glyphs added during the run included.
TEST_P(FontTest, RebuildRefillsLostCaches) {
  Font font;
  ASSERT_TRUE(font.Create("ＭＳ ゴシック", 0, 16, 16, 16, White(), nullptr, 0, 0, nullptr, 1));
  font.Draw(&BackBuffer, 0, 0, "漢", 0);
  const FastFont::GLYPH* added = font.m_lpFastFont_FullAdd->Find("漢");
  ASSERT_TRUE(added);
  auto cellInk = [](DDSURFACEDATA* cache, int x0, int y0) {
    std::uint32_t bg = Px(cache, 0, 0);
    int ink = 0;
    for (int y = y0; y < y0 + 16; ++y)
      for (int x = x0; x < x0 + 16; ++x) ink += Px(cache, x, y) != bg;
    return ink;
  };
  DDSURFACEDATA* half = &font.m_lpFastFont_Half->Surface;
  DDSURFACEDATA* full = &font.m_lpFastFont_FullAdd->Surface;
  const int ax = ('A' % 16) * 16, ay = ('A' / 16) * 16;
  ASSERT_GT(cellInk(half, ax, ay), 5);
  ASSERT_GT(cellInk(full, added->nCellX, added->nCellY), 10);
  DDFillSurface(half, 0);
  DDFillSurface(full, 0);
  half->bLost = 1;
  full->bLost = 1;
  font.Rebuild();
  EXPECT_GT(cellInk(half, ax, ay), 5);
  EXPECT_GT(cellInk(full, added->nCellX, added->nCellY), 10);
  if (IsD3D()) {
    EXPECT_EQ(half->bLost, 0);
    EXPECT_EQ(full->bLost, 0);
  }
}

// The full-width cache's grid: Direct3D min(1024 / spacing, 32) both ways; DirectDraw min(640 /
// spacing x, 32) columns and min(480 / spacing y, 30) rows.
TEST_P(FontTest, FullWidthCacheGridFollowsTheSpacings) {
  struct Case {
    int pitchX, pitchY, d3dColumns, d3dRows, ddColumns, ddRows;
  } cases[] = {{40, 8, 25, 32, 16, 30}, {8, 40, 32, 25, 32, 12}};
  for (const Case& c : cases) {
    Font font;
    ASSERT_TRUE(font.Create("ＭＳ ゴシック", 0, 8, c.pitchX, c.pitchY, White(), nullptr, 0, 0, nullptr, 1));
    ASSERT_TRUE(font.m_lpFastFont_FullAdd);
    const FastFont& full = *font.m_lpFastFont_FullAdd;
    EXPECT_EQ(full.nColumns, IsD3D() ? c.d3dColumns : c.ddColumns) << c.pitchX << "x" << c.pitchY;
    EXPECT_EQ(full.nRows, IsD3D() ? c.d3dRows : c.ddRows) << c.pitchX << "x" << c.pitchY;
    EXPECT_EQ(full.nCapacity, full.nColumns * full.nRows);
  }
}

// A full cache still draws every new character (rendered directly), and the full-width space never
// takes a slot.
TEST_P(FontTest, FullCacheStillDrawsAndTheWideSpaceTakesNoSlot) {
  Font font;
  ASSERT_TRUE(font.Create("ＭＳ ゴシック", 0, 16, 256, 256, White(), nullptr, 0, 0, nullptr, 1));
  ASSERT_TRUE(font.m_lpFastFont_FullAdd);
  FastFont& full = *font.m_lpFastFont_FullAdd;
  EXPECT_EQ(full.nCount, full.nCapacity);  // the fixed set alone fills 2 (DirectDraw) or 16 cells
  ClearBack(1);
  const std::uint32_t bg = Rgb(&BackBuffer, 600, 400);
  font.Draw(&BackBuffer, 0, 0, "漢", 0);
  EXPECT_GT(InkInRect(&BackBuffer, 0, 0, 32, 32, bg), 10);
  EXPECT_FALSE(full.Find("漢"));

  Font roomy;
  ASSERT_TRUE(roomy.Create("ＭＳ ゴシック", 0, 16, 16, 16, White(), nullptr, 0, 0, nullptr, 1));
  const int before = roomy.m_lpFastFont_FullAdd->nCount;
  roomy.Draw(&BackBuffer, 0, 100, "　", 0);
  EXPECT_EQ(roomy.m_lpFastFont_FullAdd->nCount, before);
  EXPECT_FALSE(roomy.m_lpFastFont_FullAdd->Find("　"));
}

// Each half-width byte comes from its own cell: a flat or small glyph drawn from the cache has the
// ink box it has when rendered without caches (a cell one row off would hold a tall glyph).
TEST_P(FontTest, HalfWidthCacheRowsMatchDirectText) {
  Font cached, direct;
  ASSERT_TRUE(cached.Create("ＭＳ ゴシック", 0, 16, 16, 16, White(), nullptr, 0, 0, nullptr, 1));
  ASSERT_TRUE(direct.Create("ＭＳ ゴシック", 0, 16, 16, 16, White(), nullptr, 0, 0, nullptr, 0));
  auto inkBox = [&](Font& font, const char* text) {
    ClearBack(1);
    const std::uint32_t bg = Rgb(&BackBuffer, 600, 400);
    font.Draw(&BackBuffer, 100, 100, text, 0);
    int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
    for (int y = 100; y < 116; ++y)
      for (int x = 100; x < 116; ++x)
        if (Rgb(&BackBuffer, x, y) != bg) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    return std::array<int, 4>{x0, y0, x1, y1};
  };
  for (const char* text : {".", "_", "-", "ｰ", "ﾟ"}) {
    const auto want = inkBox(direct, text), got = inkBox(cached, text);
    ASSERT_GE(want[2], 0) << text;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], 1) << text << " side " << k;
  }
  // Row 0 of the cache stays empty.
  DDSURFACEDATA* cache = &cached.m_lpFastFont_Half->Surface;
  const std::uint32_t cacheBg = Px(cache, 0, 0);
  int row0 = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 256; ++x) row0 += Px(cache, x, y) != cacheBg;
  EXPECT_EQ(row0, 0);
}

// A single-byte glyph sits spacing x / 8 right of its pen and spacing y / 16 - 1 below it: the same
// letter in a cell of 64 starts 6 pixels further right (8 against 2) and 3 lower (3 against 0)
// than in a cell of 16.
TEST_P(FontTest, SingleByteGlyphsSitInsideTheirCell) {
  auto firstInk = [&](int pitch) {
    Font font;
    EXPECT_TRUE(font.Create("ＭＳ ゴシック", 0, 16, pitch, pitch, White(), nullptr, 0, 0, nullptr, 0));
    ClearBack(1);
    const std::uint32_t bg = Rgb(&BackBuffer, 600, 400);
    font.Draw(&BackBuffer, 100, 100, "H", 0);
    int left = 1000, top = 1000;
    for (int y = 100; y < 100 + pitch; ++y)
      for (int x = 100; x < 100 + pitch; ++x)
        if (Rgb(&BackBuffer, x, y) != bg) {
          left = std::min(left, x);
          top = std::min(top, y);
        }
    return std::make_pair(left, top);
  };
  const auto small = firstInk(16), large = firstInk(64);
  ASSERT_LT(small.first, 1000);
  EXPECT_EQ(large.first - small.first, 6);
  EXPECT_EQ(large.second - small.second, 3);
}

// Boxes: x or y = 10000 centres on the frame background (640 x 480); a width of 0 is the margin and
// the text; the text starts after the margin.
TEST_P(FontTest, BoxesCentreAndKeepTheirMargin) {
  FxSurface frameBg(640, 480, 0, DTMEMORYTYPE_VIDEO_RT, 0);
  DDFillSurface(frameBg.p(), 3);
  Font font;
  ASSERT_TRUE(font.Create("ＭＳ ゴシック", 0, 8, 8, 8, White(), frameBg.p(), 1, 20, nullptr, 0));
  ClearBack(1);
  font.DrawFrame(&BackBuffer, 100, 10000, 40, 40);  // y = 240 - 20
  EXPECT_TRUE(Shows(&BackBuffer, 110, 219, 20));
  EXPECT_TRUE(Shows(&BackBuffer, 110, 220, 3));
  EXPECT_TRUE(Shows(&BackBuffer, 110, 260, 20));
  // "MM" is 16 wide; margin 5: the box is 21 x 8 at x = 320 - 10 = 310, the text at 315.
  ClearBack(1);
  font.DrawBox(&BackBuffer, 10000, 50, 0, 0, "MM", 5);
  EXPECT_TRUE(Shows(&BackBuffer, 309, 52, 20));
  EXPECT_TRUE(Shows(&BackBuffer, 310, 52, 3));
  EXPECT_TRUE(Shows(&BackBuffer, 330, 52, 3));
  EXPECT_TRUE(Shows(&BackBuffer, 331, 52, 20));
  EXPECT_TRUE(Shows(&BackBuffer, 320, 49, 20));
  EXPECT_TRUE(Shows(&BackBuffer, 320, 58, 20));
  const std::uint32_t inside = Rgb(&BackBuffer, 310, 52);
  EXPECT_EQ(InkInRect(&BackBuffer, 310, 50, 5, 8, inside), 0);
  EXPECT_GT(InkInRect(&BackBuffer, 315, 50, 16, 8, inside), 5);
}

// Icons run from a to z: z is the 26th cell.
TEST_P(FontTest, IconsReachZ) {
  FxSurface icons(8 * 26, 8, 1, DTMEMORYTYPE_VIDEO_RT, 0);
  for (int k = 0; k < 26; ++k) DDFillRect(icons.p(), 8 * k, 0, 8, 8, static_cast<DWORD>(16 + k));
  Font font;
  ASSERT_TRUE(font.Create("ＭＳ ゴシック", 0, 8, 8, 8, White(), nullptr, 0, 0, icons.p(), 0));
  ClearBack(1);
  font.Draw(&BackBuffer, 0, 0, "yz", 0);
  EXPECT_TRUE(Shows(&BackBuffer, 4, 4, 16 + 24));
  EXPECT_TRUE(Shows(&BackBuffer, 12, 4, 16 + 25));
}

// The digit strip of a number font holds all ten digits: a 9 drawn from it shows.
TEST_P(FontTest, NumberStripHoldsTenDigits) {
  FONTDEF def{};
  std::strcpy(def.szFace, "ＭＳ ゴシック");
  def.nHeight = 16;
  def.nPitchX = def.nPitchY = 16;
  def.nColor = static_cast<std::int32_t>(White());
  def.nFrameSD = -1;
  def.nIconSD = -1;
  Font font[1];
  ASSERT_TRUE(CreateFonts(font, &def, 1));
  DDSURFACEINFO info{};
  info.bColorKey = 1;
  DDSURFACEDATA strip{};
  ASSERT_TRUE(CreateNumberFonts(&strip, &info, 1, font, &def));
  ClearBack(1);
  const std::uint32_t bg = Rgb(&BackBuffer, 600, 400);
  DDDrawNumber(&BackBuffer, 100, 100, 16, 16, &strip, 0, 0, 1, 9, 1, 0);
  const int nine = InkInRect(&BackBuffer, 100, 100, 16, 16, bg);
  font[0].Release();
  DDReleaseSurface(&strip);
  EXPECT_GT(nine, 10);
}

INSTANTIATE_TEST_SUITE_P(AllPersonalities, FontTest, ::testing::ValuesIn(kPersonalities), PersonalityName);
