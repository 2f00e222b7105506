#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "draw/shape_effects.h"
#include "fx_fixture.h"

namespace {

// A 32-bit pixel that names its source coordinates; never the transparent colour.
std::uint32_t Name(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>(x + 1) << 8 | static_cast<std::uint32_t>(y + 1);
}

}  // namespace

using LensTest = FxTest;
TEST_P(LensTest, FlatLensesDrawNothingAndDepthZeroFillsWithTheCentre) {
  FxSurface src(20, 20, 1, 0, 1), dst(20, 20, 1, 0, 1);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) SetPx(src.p(), x, y, Name(x, y));
  FillRaw(dst.p(), 0xFF000000u);
  EXPECT_FALSE(DDLens(dst.p(), 10, 10, 0, 0, src.p(), 10, 10, 0, 0));
  EXPECT_FALSE(DDLens(dst.p(), 10, 10, 3, 10, src.p(), 10, 10, 0, 0));
  EXPECT_FALSE(DDLens(dst.p(), 10, 10, -1, 1, src.p(), 10, 10, 0, 0));
  EXPECT_EQ(Px(dst.p(), 10, 10), 0xFF000000u);
  EXPECT_TRUE(DDLens(dst.p(), 10, 10, 3, 4, src.p(), 10, 10, 0, 0));  // 9 >= 2 * 4 + 1
  EXPECT_EQ(Px(dst.p(), 10, 10), Name(10, 10));
  // At the rim the lens joins the picture: offset (3, 0) maps to (3, 0).
  EXPECT_EQ(Px(dst.p(), 13, 10), Name(13, 10));
  // Depth 0: the whole disc shows the centre pixel.
  FillRaw(dst.p(), 0xFF000000u);
  EXPECT_TRUE(DDLens(dst.p(), 10, 10, 4, 0, src.p(), 10, 10, 0, 0));
  EXPECT_EQ(Px(dst.p(), 8, 11), Name(10, 10));
  EXPECT_EQ(Px(dst.p(), 6, 6), 0xFF000000u);  // outside the disc
  // A strong magnifier: near the centre the offsets shrink by about v / z.
  FillRaw(dst.p(), 0xFF000000u);
  EXPECT_TRUE(DDLens(dst.p(), 10, 10, 8, 2, src.p(), 10, 10, 0, 0));
  EXPECT_EQ(Px(dst.p(), 11, 10), Name(10, 10));  // trunc(1 * 2 / sqrt(63) + 0.5) = 0
  EXPECT_EQ(Px(dst.p(), 12, 10), Name(11, 10));  // trunc(2 * 2 / sqrt(60) + 0.5) = 1
  EXPECT_EQ(Px(dst.p(), 18, 10), Name(18, 10));  // the rim
}
INSTANTIATE_TEST_SUITE_P(DirectDraw32, LensTest, OnePersonality(5), PersonalityName);

using LensClear = FxTest;
TEST_P(LensClear, ClearFlagEmptiesTheSquareAroundTheDisc) {
  FxSurface src(20, 20, 1, DTMEMORYTYPE_SYSTEM), dst(20, 20, 1, DTMEMORYTYPE_SYSTEM);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) SetPx(src.p(), x, y, Name(x, y));
  SetPx(src.p(), 10, 10, 0x00FFFFFFu);  // alpha 0: never copied
  FillRaw(dst.p(), 0xFF777777u);
  EXPECT_TRUE(DDLens(dst.p(), 10, 10, 4, 3, src.p(), 10, 10, 0, 1));
  EXPECT_EQ(Px(dst.p(), 6, 6), 0u);           // corner of the square, outside the disc
  EXPECT_EQ(Px(dst.p(), 10, 10), 0u);         // source alpha 0
  EXPECT_EQ(Px(dst.p(), 5, 5), 0xFF777777u);  // outside the square
  EXPECT_EQ(Px(dst.p(), 14, 10), Name(14, 10));
}
INSTANTIATE_TEST_SUITE_P(Direct3D32, LensClear, OnePersonality(0), PersonalityName);

using RotatePixels = FxTest;
TEST_P(RotatePixels, AngleZeroCopiesAndSkipsTransparentPixels) {
  FxSurface src(8, 6, 1, 0, 1), dst(30, 30, 1, 0, 1);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) SetPx(src.p(), x, y, Name(x, y));
  SetPx(src.p(), 3, 2, dwTransmit);
  FillRaw(dst.p(), 0xFF000000u);
  ASSERT_TRUE(DDRotate(dst.p(), 10, 10, 6, 4, 3, 2, 0, src.p(), 1, 1, 1));
  // The rectangle (1, 1, 6, 4) lands with its pivot (3, 2) at (10, 10).
  for (int v = 0; v < 4; ++v)
    for (int u = 0; u < 6; ++u) {
      std::uint32_t want = (u == 2 && v == 1) ? 0xFF000000u : Name(1 + u, 1 + v);
      EXPECT_EQ(Px(dst.p(), 7 + u, 8 + v), want) << u << ',' << v;
    }
  EXPECT_EQ(Px(dst.p(), 13, 8), 0xFF000000u);
}

// Turned by 90 degrees the source's top row becomes the destination column x + pivot y, running
// down from row y - pivot x, and every pixel of the turned rectangle is drawn exactly once.
TEST_P(RotatePixels, NinetyDegreesTurnsEveryPixelOnce) {
  const int w = 6, h = 4, px = 3, py = 2, x = 15, y = 15;
  FxSurface src(w, h, 1, 0, 1), dst(40, 40, 1, 0, 1);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) SetPx(src.p(), i, j, Name(i, j));
  FillRaw(dst.p(), 0xFF000000u);
  ASSERT_TRUE(DDRotate(dst.p(), x, y, w, h, px, py, 90, src.p(), 0, 0, 0));
  for (int i = 0; i < w; ++i) EXPECT_EQ(Px(dst.p(), x + py, y - px + i), Name(i, 0)) << i;
  std::map<std::uint32_t, int> seen;
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 40; ++i)
      if (Px(dst.p(), i, j) != 0xFF000000u) ++seen[Px(dst.p(), i, j)];
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(w * h));
  for (auto& [pixel, count] : seen) EXPECT_EQ(count, 1) << std::hex << pixel;
}
INSTANTIATE_TEST_SUITE_P(Personalities, RotatePixels, ::testing::Values(kPersonalities[5]), PersonalityName);

// Under Direct3D a render target drawn from a video-memory texture turns on the device.
using RotateDevice = FxTest;
TEST_P(RotateDevice, AngleZeroDrawsTheRectangleAtThePivot) {
  FxSurface src(8, 8, 1, DTMEMORYTYPE_VIDEO_RT), dst(32, 32, 1, DTMEMORYTYPE_VIDEO_RT);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPx(src.p(), x, y, Name(x, y));
  FillRaw(dst.p(), 0xFF000000u);
  ASSERT_TRUE(DDRotate(dst.p(), 16, 16, 4, 4, 2, 2, 0, src.p(), 2, 2, 0));
  for (int v = 0; v < 4; ++v)
    for (int u = 0; u < 4; ++u) EXPECT_EQ(Px(dst.p(), 14 + u, 14 + v), Name(2 + u, 2 + v)) << u << ',' << v;
  EXPECT_EQ(Px(dst.p(), 18, 14), 0xFF000000u);
  // Null surfaces do nothing and succeed.
  EXPECT_TRUE(DDRotate(nullptr, 0, 0, 4, 4, 2, 2, 0, src.p(), 0, 0, 0));
}
// Turned by 90 degrees on the device as in the pixel path: the source's top row becomes the right
// column, running down; its left column the top row, running from the right.
TEST_P(RotateDevice, NinetyDegreesTurnsAsThePixelPathDoes) {
  FxSurface src(8, 8, 1, DTMEMORYTYPE_VIDEO_RT), dst(32, 32, 1, DTMEMORYTYPE_VIDEO_RT);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPx(src.p(), x, y, Name(x, y));
  FillRaw(dst.p(), 0xFF000000u);
  ASSERT_TRUE(DDRotate(dst.p(), 16, 16, 4, 4, 2, 2, 90, src.p(), 2, 2, 0));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Px(dst.p(), 17, 14 + i), Name(2 + i, 2)) << "top row, pixel " << i;
    EXPECT_EQ(Px(dst.p(), 17 - i, 14), Name(2, 2 + i)) << "left column, pixel " << i;
  }
}
INSTANTIATE_TEST_SUITE_P(Direct3D32, RotateDevice, OnePersonality(0), PersonalityName);

using CircleBlt = FxTest;
// With blit flags 1 the picture's transparent pixels leave the destination as it was.
TEST_P(CircleBlt, KeyedPictureKeepsItsHoles) {
  FxSurface src(32, 32, 1, DTMEMORYTYPE_SYSTEM, 1), dst(32, 32, 1, DTMEMORYTYPE_VIDEO_RT, 1);
  FillRgb(src.p(), 255, 255, 255);
  SetPx(src.p(), 16, 16, dwTransmit);
  FillRgb(dst.p(), 0, 0, 200);
  DDCircleBlt(dst.p(), 16, 16, 16, 16, 5, 1, src.p(), 16, 16, 1);
  EXPECT_EQ(Rgb(dst.p(), 15, 16), 0xFFFFFFu);
  EXPECT_EQ(Rgb(dst.p(), 16, 16), 0x0000C8u);
}

TEST_P(CircleBlt, OnlyTheDiscIsDrawn) {
  FxSurface src(32, 32, 0, DTMEMORYTYPE_SYSTEM, 1), dst(32, 32, 0, DTMEMORYTYPE_VIDEO_RT, 1);
  FillRgb(src.p(), 255, 255, 255);
  FillRgb(dst.p(), 0, 0, 0);
  DDCircleBlt(dst.p(), 16, 16, 16, 16, 5, 1, src.p(), 16, 16, 0);
  EXPECT_EQ(Rgb(dst.p(), 16, 16), 0xFFFFFFu);
  EXPECT_EQ(Rgb(dst.p(), 12, 16), 0xFFFFFFu);  // centre row: 8 wide, from 12
  EXPECT_EQ(Rgb(dst.p(), 20, 16), 0u);
  EXPECT_EQ(Rgb(dst.p(), 12, 12), 0u);  // corner of the square
  EXPECT_EQ(Rgb(dst.p(), 16, 11), 0u);  // row -5 has no width
  EXPECT_EQ(Rgb(dst.p(), 16, 12), 0xFFFFFFu);
}
INSTANTIATE_TEST_SUITE_P(Renderers, CircleBlt, ::testing::Values(kPersonalities[0], kPersonalities[5]),
                         PersonalityName);

// Lenses of every size and depth, over the edges of both surfaces, with and without colour key and
// clearing, and one drawn from a surface onto itself, give the pixels they gave before their rows
// were worked out once per distance: a hash of the destination after each personality's cases,
// recorded from the program before that change. To record again, run this test with
// PLAYER_LENS_RECORD set to a file name and paste the lines it writes over kLensRecorded.
namespace {

struct LensCase {
  int cx, cy, r, depth, scx, scy, flags, clear;
};
const LensCase kLensCases[] = {
    {20, 20, 12, 5, 20, 20, 0, 0}, {20, 20, 12, 5, 20, 20, 1, 1},  {2, 37, 9, 3, 30, 4, 1, 0},
    {35, 3, 15, 0, 5, 35, 0, 1},   {20, 20, 19, 30, 20, 20, 0, 0}, {-4, 10, 8, 2, 10, 10, 1, 1},
    {20, 20, 25, 9, 38, 1, 0, 1},  {11, 29, 6, 1, 11, 29, 1, 0},
};
constexpr std::uint64_t kLensRecorded[6] = {0xff191a34b2ac08f8ull, 0x9030fe385eb3337cull, 0x9030fe385eb3337cull,
                                            0x817d7e540e985c1cull, 0x2bc55b7386ace6e7ull, 0xfc5c9dbaf223c0aaull};

std::uint64_t HashPixels(DDSURFACEDATA* sd, std::uint64_t h) {
  for (int y = 0; y < sd->nHeight; ++y)
    for (int x = 0; x < sd->nWidth; ++x) {
      const std::uint32_t v = Px(sd, x, y);
      for (int k = 0; k < 4; ++k) h = (h ^ ((v >> (8 * k)) & 0xFF)) * 0x100000001b3ull;
    }
  return h;
}

}  // namespace

using LensPixels = FxTest;
TEST_P(LensPixels, AsRecorded) {
  FxSurface src(40, 40), dst(40, 40);
  plat::RasterSurface* s = RasterOf(src.p());
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // Every fifth pixel transparent in the personality's own terms, the others named.
      const std::uint32_t named = s->BytesPerPixel() == 1 ? static_cast<std::uint32_t>(16 + (x * 7 + y) % 240)
                                                          : plat::EncodePixel(s->Format(), Name(x, y));
      SetPx(src.p(), x, y, (x + 2 * y) % 5 == 0 ? (s->BytesPerPixel() == 1 ? dwTransmit : 0u) : named);
    }
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const LensCase& c : kLensCases) {
    FillRaw(dst.p(), 0x5A5A5A5Au);
    DDLens(dst.p(), c.cx, c.cy, c.r, c.depth, src.p(), c.scx, c.scy, c.flags, c.clear);
    h = HashPixels(dst.p(), h);
  }
  // A lens over its own source reads pixels it has already drawn.
  DDLens(src.p(), 20, 20, 14, 4, src.p(), 22, 18, 0, 1);
  h = HashPixels(src.p(), h);
  std::size_t index = 0;
  while (index < 6 && kPersonalities[index].personality != GetParam().personality) ++index;
  if (const char* record = std::getenv("PLAYER_LENS_RECORD")) {
    if (std::FILE* f = std::fopen(record, "a")) {
      std::fprintf(f, "%zu 0x%016llxull\n", index, static_cast<unsigned long long>(h));
      std::fclose(f);
    }
    return;
  }
  EXPECT_EQ(h, kLensRecorded[index]);
}
INSTANTIATE_TEST_SUITE_P(AllPersonalities, LensPixels, ::testing::ValuesIn(kPersonalities), PersonalityName);
