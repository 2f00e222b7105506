#include <gtest/gtest.h>

#include "draw/blur_mosaic.h"
#include "draw/surface_lock.h"
#include "fx_fixture.h"

namespace {

// A 32-bit opaque pixel whose red and green channels carry its coordinates.
std::uint32_t Coord32(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>(x * 10) << 16 | static_cast<std::uint32_t>(y * 10) << 8 | 5;
}

}  // namespace

using Blur = FxTest;
TEST_P(Blur, RadiusOneAveragesTheUpperLeftBlock) {
  FxSurface src(8, 8, 1, DTMEMORYTYPE_SYSTEM), dst(8, 8, 1, DTMEMORYTYPE_SYSTEM);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPx(src.p(), x, y, Coord32(x, y));
  FillRaw(dst.p(), 0);
  ASSERT_TRUE(DDBlur(dst.p(), 0, 0, 8, 8, 1, 1, src.p(), 0, 0, 0));
  // Inside: the pixel and its left, upper and upper-left neighbours.
  EXPECT_EQ(Px(dst.p(), 3, 4), 0xFF000000u | ((20 + 30) / 2 * 1u) << 16 | ((30 + 40) / 2u) << 8 | 5);
  // The rectangle's top-left corner: only the pixel itself counts.
  EXPECT_EQ(Px(dst.p(), 0, 0), Coord32(0, 0));
  // The top row: the pixel and its left neighbour.
  EXPECT_EQ(Px(dst.p(), 2, 0), 0xFF000000u | 15u << 16 | 0u << 8 | 5);
  // A radius of 0 draws nothing.
  FillRaw(dst.p(), 0);
  EXPECT_TRUE(DDBlur(dst.p(), 0, 0, 8, 8, 0, 1, src.p(), 0, 0, 0));
  EXPECT_EQ(Px(dst.p(), 3, 3), 0u);
}

TEST_P(Blur, KeyedSourceKeepsTheOutlineAndSkipsSamplesOutsideTheSource) {
  FxSurface src(6, 6, 1, DTMEMORYTYPE_SYSTEM), dst(10, 10, 1, DTMEMORYTYPE_SYSTEM);
  FillRaw(src.p(), 0);  // transparent
  SetPx(src.p(), 2, 2, 0xFF646464u);
  SetPx(src.p(), 3, 2, 0xFFC8C8C8u);
  FillRaw(dst.p(), 0x11111111u);
  ASSERT_TRUE(DDBlur(dst.p(), 0, 0, 6, 6, 2, 2, src.p(), 0, 0, 1));
  EXPECT_EQ(Px(dst.p(), 1, 1), 0x11111111u);  // transparent source pixel: untouched
  // The two opaque pixels lie in each other's window (two to the left, one to the right).
  EXPECT_EQ(Px(dst.p(), 2, 2), 0xFF969696u);  // (100 + 200) / 2
  EXPECT_EQ(Px(dst.p(), 3, 2), 0xFF969696u);
  FillRaw(dst.p(), 0x11111111u);
  ASSERT_TRUE(DDBlur(dst.p(), 0, 0, 6, 6, 1, 1, src.p(), 0, 0, 1));
  EXPECT_EQ(Px(dst.p(), 2, 2), 0xFF646464u);  // radius 1: only itself is opaque
  // The source rectangle hangs over the source's right and bottom edges: those samples do not
  // exist and are skipped, never read.
  FillRaw(dst.p(), 0);
  FillRaw(src.p(), 0xFF505050u);
  ASSERT_TRUE(DDBlur(dst.p(), 0, 0, 6, 6, 1, 1, src.p(), 3, 3, 0));
  EXPECT_EQ(Px(dst.p(), 2, 2), 0xFF505050u);
  EXPECT_EQ(Px(dst.p(), 4, 4), 0u);  // source pixel (7, 7) is outside: nothing written
}

INSTANTIATE_TEST_SUITE_P(Direct3D32, Blur, OnePersonality(0), PersonalityName);

// Every destination pixel against the blur's definition, worked out here sample by sample: the
// mean of the window's samples inside both the rectangle and the source, for windows cut at every
// edge and rectangles hanging over the source and the destination.
using BlurWindow = FxTest;
TEST_P(BlurWindow, EveryPixelIsTheMeanOfTheSamplesItsWindowHolds) {
  const int sw = 24, sh = 20, dw = 30, dh = 26;
  FxSurface src(sw, sh, 0, DTMEMORYTYPE_SYSTEM), dst(dw, dh, 0, DTMEMORYTYPE_SYSTEM);
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) SetPx(src.p(), x, y, 0xFF000000u | (next() >> 8));
  struct Case {
    int x, y, w, h, rx, ry, sx, sy;
  } cases[] = {
      {0, 0, 24, 20, 1, 1, 0, 0},   {3, 2, 10, 9, 2, 3, 5, 4},
      {0, 0, 24, 20, 5, 2, 0, 0},   {1, 1, 12, 12, 3, 1, 16, 12},  // over the source's right and bottom edges
      {-4, -3, 14, 11, 2, 2, 2, 1},                                // over the destination's left and top edges
      {20, 18, 15, 10, 1, 4, 0, 0},                                // over the destination's right and bottom edges
      {0, 0, 7, 5, 9, 9, 8, 8},                                    // windows wider than the rectangle
  };
  for (const Case& k : cases) {
    FillRaw(dst.p(), 0x5A123456u);
    ASSERT_TRUE(DDBlur(dst.p(), k.x, k.y, k.w, k.h, k.rx, k.ry, src.p(), k.sx, k.sy, 0));
    for (int r = 0; r < k.h; ++r)
      for (int c = 0; c < k.w; ++c) {
        const int dx = k.x + c, dy = k.y + r, px = k.sx + c, py = k.sy + r;
        if (dx < 0 || dy < 0 || dx >= dw || dy >= dh) continue;
        std::uint32_t want = 0x5A123456u;
        if (px < sw && py < sh) {
          std::uint32_t sum[3] = {0, 0, 0}, n = 0;
          for (int j = -k.ry; j < k.ry; ++j)
            for (int i = -k.rx; i < k.rx; ++i) {
              if (c + i < 0 || c + i >= k.w || r + j < 0 || r + j >= k.h) continue;
              if (px + i >= sw || py + j >= sh) continue;
              const std::uint32_t q = Px(src.p(), px + i, py + j);
              sum[0] += (q >> 16) & 0xFF;
              sum[1] += (q >> 8) & 0xFF;
              sum[2] += q & 0xFF;
              ++n;
            }
          const std::uint32_t top = Is(0) ? 0xFF000000u : 0x5A000000u;
          want = top | (sum[0] / n) << 16 | (sum[1] / n) << 8 | sum[2] / n;
        }
        ASSERT_EQ(Px(dst.p(), dx, dy), want)
            << "case at " << k.x << "," << k.y << " radius " << k.rx << "x" << k.ry << ", pixel " << c << "," << r;
      }
  }
}

// With the key asked for but no transparent pixel in the picture, the keyed blur gives exactly what
// the plain one gives: the same window, cut at the same edges.
TEST_P(BlurWindow, KeyedBlurOfAnOpaquePictureIsThePlainBlur) {
  const int sw = 24, sh = 20, dw = 30, dh = 26;
  FxSurface src(sw, sh, 0, DTMEMORYTYPE_SYSTEM), plain(dw, dh, 0, DTMEMORYTYPE_SYSTEM),
      keyed(dw, dh, 0, DTMEMORYTYPE_SYSTEM);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x)
      SetPx(src.p(), x, y,
            0xFF000000u | static_cast<std::uint32_t>(x * 10) << 16 | static_cast<std::uint32_t>(y * 12) << 8 | 77u);
  struct Case {
    int x, y, w, h, rx, ry, sx, sy;
  } cases[] = {
      {0, 0, 24, 20, 1, 1, 0, 0}, {3, 2, 10, 9, 2, 3, 5, 4}, {1, 1, 12, 12, 3, 1, 16, 12}, {0, 0, 7, 5, 9, 9, 8, 8}};
  for (const Case& k : cases) {
    FillRaw(plain.p(), 0x5A123456u);
    FillRaw(keyed.p(), 0x5A123456u);
    ASSERT_TRUE(DDBlur(plain.p(), k.x, k.y, k.w, k.h, k.rx, k.ry, src.p(), k.sx, k.sy, 0));
    ASSERT_TRUE(DDBlur(keyed.p(), k.x, k.y, k.w, k.h, k.rx, k.ry, src.p(), k.sx, k.sy, 1));
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x)
        ASSERT_EQ(Px(keyed.p(), x, y), Px(plain.p(), x, y))
            << "case at " << k.x << "," << k.y << " radius " << k.rx << "x" << k.ry << ", pixel " << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(ThirtyTwoBits, BlurWindow, ::testing::Values(kPersonalities[0], kPersonalities[5]),
                         PersonalityName);

using Blur8 = FxTest;
TEST_P(Blur8, EightBitsDrawsNothing) {
  FxSurface src(4, 4, 0, 0, 1), dst(4, 4, 0, 0, 1);
  FillRaw(src.p(), 9);
  FillRaw(dst.p(), 3);
  EXPECT_TRUE(DDBlur(dst.p(), 0, 0, 4, 4, 1, 1, src.p(), 0, 0, 0));
  EXPECT_EQ(Px(dst.p(), 1, 1), 3u);
}

INSTANTIATE_TEST_SUITE_P(DirectDraw8, Blur8, OnePersonality(3), PersonalityName);

using MosaicTest = FxTest;

// Cells of 4 over 10 x 10: 4, 4 and 2 pixels in each direction, each the colour of its cell.
TEST_P(MosaicTest, CellsAreCutAtTheRectangle) {
  FxSurface src(10, 10, 0, DTMEMORYTYPE_SYSTEM, 1), dst(12, 12, 0, DTMEMORYTYPE_SYSTEM, 1);
  ASSERT_TRUE(src.created && dst.created);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) SetRgb(src.p(), x, y, (x / 4) * 80, (y / 4) * 80, 0);
  FillRgb(dst.p(), 0, 0, 255);
  ASSERT_TRUE(DDMosaic(dst.p(), 1, 1, 10, 10, 4, src.p(), 0, 0, 0));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      std::uint32_t expect = Rgb(src.p(), x - x % 4, y - y % 4);
      if (Is(4)) {
        // 16-bit DirectDraw averages widened channels and narrows them back.
        std::uint32_t raw = Px(src.p(), x - x % 4, y - y % 4), out = 0;
        for (auto [shift, mask] : {std::pair{11, 31u}, {5, 63u}, {0, 31u}})
          out |= (((raw >> shift) & mask) * 255 / mask * mask / 255) << shift;
        FxSurface one(1, 1, 0, 0, 1);
        SetPx(one.p(), 0, 0, out);
        expect = Rgb(one.p(), 0, 0);
      }
      ASSERT_EQ(Rgb(dst.p(), x + 1, y + 1), expect) << x << ',' << y;
    }
  EXPECT_EQ(Rgb(dst.p(), 0, 0), Rgb(dst.p(), 11, 11));  // outside the rectangle: untouched
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(Rgb(dst.p(), 11, k), Rgb(dst.p(), 0, 0)) << "right of the rectangle, row " << k;
    EXPECT_EQ(Rgb(dst.p(), k, 11), Rgb(dst.p(), 0, 0)) << "below the rectangle, column " << k;
  }
  EXPECT_TRUE(DDMosaic(dst.p(), 0, 0, 10, 10, 0, src.p(), 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Personalities, MosaicTest,
                         ::testing::Values(kPersonalities[0], kPersonalities[1], kPersonalities[4], kPersonalities[5]),
                         PersonalityName);

using Mosaic16 = FxTest;
TEST_P(Mosaic16, SixteenBitDirectDrawWidensAndNarrows) {
  FxSurface src(2, 1, 0, 0, 1), dst(2, 1, 0, 0, 1);
  SetPx(src.p(), 0, 0, 1u << 11 | 31);
  SetPx(src.p(), 1, 0, 31u << 11);
  ASSERT_TRUE(DDMosaic(dst.p(), 0, 0, 2, 1, 1, src.p(), 0, 0, 0));
  EXPECT_EQ(Px(dst.p(), 0, 0), 31u);  // red 1 -> 8 -> 0; blue 31 stays
  EXPECT_EQ(Px(dst.p(), 1, 0), 31u << 11);
}

INSTANTIATE_TEST_SUITE_P(DirectDraw16, Mosaic16, OnePersonality(4), PersonalityName);

using Mosaic8 = FxTest;
TEST_P(Mosaic8, EightBitsCopiesIndicesAndKeyedCornersLeaveCells) {
  FxSurface src(4, 2, 0, 0, 1), dst(4, 2, 0, 0, 1);
  FillRaw(dst.p(), 200);
  SetPx(src.p(), 0, 0, 17);
  SetPx(src.p(), 2, 0, dwTransmit);
  ASSERT_TRUE(DDMosaic(dst.p(), 0, 0, 4, 2, 2, src.p(), 0, 0, 1));
  EXPECT_EQ(Px(dst.p(), 1, 1), 17u);
  EXPECT_EQ(Px(dst.p(), 3, 1), 200u);
}

INSTANTIATE_TEST_SUITE_P(DirectDraw8, Mosaic8, OnePersonality(3), PersonalityName);

using MosaicBack16 = FxTest;
TEST_P(MosaicBack16, FullScreenBackBufferIsRepacked) {
  ASSERT_TRUE(DDIsFullScreenBackBuffer(&BackBuffer));
  FxSurface src(2, 2, 1, DTMEMORYTYPE_SYSTEM);
  // A1R5G5B5 texel: alpha, red 3, green 5, blue 7.
  FillRaw(src.p(), 0x8000u | 3u << 10 | 5u << 5 | 7u);
  ASSERT_TRUE(DDMosaic(&BackBuffer, 0, 0, 2, 2, 1, src.p(), 0, 0, 0));
  EXPECT_EQ(Px(&BackBuffer, 1, 1), 3u << 11 | 10u << 5 | 7u);
}

INSTANTIATE_TEST_SUITE_P(Direct3D16FullScreen, MosaicBack16, OnePersonality(2), PersonalityName);

// A rectangle hanging over the source's edge: cells whose pixels lie outside the source are left
// undrawn, and the averaging paths count only the pixels that exist.
using MosaicEdge = FxTest;
TEST_P(MosaicEdge, CellsOutsideTheSourceAreLeft) {
  int memType = IsD3D() ? DTMEMORYTYPE_SYSTEM : 0;
  FxSurface src(6, 6, 0, memType, 1), dst(8, 8, 0, memType, 1);
  FillRgb(src.p(), 200, 100, 50);
  FillRgb(dst.p(), 1, 2, 3);
  ASSERT_TRUE(DDMosaic(dst.p(), 0, 0, 8, 8, 4, src.p(), 2, 2, 0));
  EXPECT_EQ(Rgb(dst.p(), 3, 3), 0xC86432u);  // cell (0, 0): source (2..5, 2..5), all inside
  EXPECT_EQ(Rgb(dst.p(), 5, 5), 0x010203u);  // cell (1, 1): source from (6, 6), outside
}
INSTANTIATE_TEST_SUITE_P(Renderers, MosaicEdge, ::testing::Values(kPersonalities[0], kPersonalities[5]),
                         PersonalityName);
