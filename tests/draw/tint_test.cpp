#include <gtest/gtest.h>

#include "draw/tint_effects.h"
#include "fx_fixture.h"
#include "platform/raster_quad.h"
#include "shell/log.h"
#include "support/temp_dir.h"

namespace {

PALETTEENTRY g_pal[256];

const PALETTEENTRY* TintPalette(BYTE r, BYTE g, BYTE b) {
  for (auto& e : g_pal) e = {0, 0, 0, 0};
  g_pal[5] = {r, g, b, 0};
  return g_pal;
}

}  // namespace

using TintDD32 = FxTest;
TEST_P(TintDD32, HalvingStepsPerLevel) {
  FxSurface src(4, 4, 1, 0, 1), dst(4, 4, 1, 0, 1);
  FillRgb(src.p(), 200, 200, 200);
  for (auto [level, expect] : {std::pair{1, 150u}, {2, 125u}, {4, 106u}, {6, 101u}}) {
    FillRgb(dst.p(), 0, 0, 0);
    ASSERT_TRUE(DDTintBlt(dst.p(), 0, 0, 4, 4, src.p(), 0, 0, 0, TintPalette(100, 100, 100), nullptr, 5, level));
    EXPECT_EQ(Rgb(dst.p(), 1, 1), expect << 16 | expect << 8 | expect) << level;
  }
  // Level 0 draws nothing; a negative level copies the picture unmixed; keyed pixels are skipped.
  FillRgb(dst.p(), 1, 2, 3);
  ASSERT_TRUE(DDTintBlt(dst.p(), 0, 0, 4, 4, src.p(), 0, 0, 0, TintPalette(100, 100, 100), nullptr, 5, 0));
  EXPECT_EQ(Rgb(dst.p(), 1, 1), 0x010203u);
  ASSERT_TRUE(DDTintBlt(dst.p(), 0, 0, 4, 4, src.p(), 0, 0, 0, TintPalette(100, 100, 100), nullptr, 5, -1));
  EXPECT_EQ(Rgb(dst.p(), 1, 1), 0xC8C8C8u);
  FillRgb(dst.p(), 1, 2, 3);
  SetPx(src.p(), 2, 2, dwTransmit);
  ASSERT_TRUE(DDTintBlt(dst.p(), 0, 0, 4, 4, src.p(), 0, 0, 1, TintPalette(100, 100, 100), nullptr, 5, 1));
  EXPECT_EQ(Rgb(dst.p(), 2, 2), 0x010203u);
  EXPECT_EQ(Rgb(dst.p(), 1, 2), 0x969696u);
}
INSTANTIATE_TEST_SUITE_P(DirectDraw32, TintDD32, OnePersonality(5), PersonalityName);

// 16-bit DirectDraw (5-6-5): source and tint channels are widened to 0..255, mixed and narrowed back.
// Source (20, 40, 10), tint entry (10, 20, 5) at channel width: widened 164, 161, 82 and 82, 80, 41;
// level 1 gives 123, 120, 61, narrowed 14, 29, 7.
using TintDD16 = FxTest;
TEST_P(TintDD16, ChannelsWidenMixAndNarrow) {
  FxSurface src(2, 2, 1, 0, 1), dst(2, 2, 1, 0, 1);
  FillRaw(src.p(), 20u << 11 | 40u << 5 | 10u);
  FillRaw(dst.p(), 0);
  ASSERT_TRUE(DDTintBlt(dst.p(), 0, 0, 2, 2, src.p(), 0, 0, 0, TintPalette(10, 20, 5), nullptr, 5, 1));
  EXPECT_EQ(Px(dst.p(), 1, 1), 14u << 11 | 29u << 5 | 7u);
}
INSTANTIATE_TEST_SUITE_P(DirectDraw16, TintDD16, OnePersonality(4), PersonalityName);

// 8 bits: each level is one lookup in the global table, always with the same tint index.
using TintDD8 = FxTest;
TEST_P(TintDD8, LevelsAreTableLookups) {
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) BlendTable8[256 * a + b] = static_cast<BYTE>(b == 5 ? (a + 1) & 0xFF : 0);
  FxSurface src(2, 2, 1, 0, 1), dst(2, 2, 1, 0, 1);
  FillRaw(src.p(), 10);
  ASSERT_TRUE(DDTintBlt(dst.p(), 0, 0, 2, 2, src.p(), 0, 0, 0, TintPalette(1, 1, 1), nullptr, 5, 3));
  EXPECT_EQ(Px(dst.p(), 1, 1), 13u);
}
INSTANTIATE_TEST_SUITE_P(DirectDraw8, TintDD8, OnePersonality(3), PersonalityName);

// Direct3D: the device mixes into render targets from video-memory textures, the pixel path
// mixes everything else; both by the level's own weights.
using TintD3D32 = FxTest;
TEST_P(TintD3D32, DeviceAndPixelPaths) {
  FxSurface video(4, 4, 1, DTMEMORYTYPE_VIDEO_RT), system(4, 4, 1, DTMEMORYTYPE_SYSTEM);
  FxSurface target(4, 4, 1, DTMEMORYTYPE_VIDEO_RT);
  FillRaw(video.p(), 0xFFC8C8C8u);
  FillRaw(system.p(), 0xFFC8C8C8u);
  const PALETTEENTRY* pal = TintPalette(100, 100, 100);
  struct Case {
    int level;
    std::uint32_t device, pixel;
  } cases[] = {{1, 150, 150}, {2, 131, 125}, {3, 119, 112}, {4, 106, 106}, {5, 100, 100}};
  for (const Case& c : cases) {
    FillRaw(target.p(), 0xFF000000u);
    ASSERT_TRUE(DDTintBlt(target.p(), 0, 0, 4, 4, video.p(), 0, 0, 0, pal, nullptr, 5, c.level));
    EXPECT_EQ(Rgb(target.p(), 2, 2), c.device * 0x010101u) << "device " << c.level;
    FillRaw(target.p(), 0xFF000000u);
    ASSERT_TRUE(DDTintBlt(target.p(), 0, 0, 4, 4, system.p(), 0, 0, 0, pal, nullptr, 5, c.level));
    EXPECT_EQ(Px(target.p(), 2, 2), 0xFF000000u | c.pixel * 0x010101u) << "pixel " << c.level;
  }
  // Transparent texels: the device path keeps them by their alpha, the pixel path by the flags.
  SetPx(video.p(), 1, 1, 0);
  SetPx(system.p(), 1, 1, 0);
  FillRaw(target.p(), 0xFF010203u);
  DDTintBlt(target.p(), 0, 0, 4, 4, video.p(), 0, 0, 0, pal, nullptr, 5, 1);
  EXPECT_EQ(Px(target.p(), 1, 1), 0xFF010203u);
  FillRaw(target.p(), 0xFF010203u);
  DDTintBlt(target.p(), 0, 0, 4, 4, system.p(), 0, 0, 1, pal, nullptr, 5, 1);
  EXPECT_EQ(Px(target.p(), 1, 1), 0xFF010203u);
}
INSTANTIATE_TEST_SUITE_P(Direct3D32, TintD3D32, OnePersonality(0), PersonalityName);

// The full-screen 16-bit back buffer is R5G6B5: level 1 keeps the doubled green average.
using TintBack16 = FxTest;
TEST_P(TintBack16, LevelOneOnTheFullScreenBackBuffer) {
  FxSurface src(2, 2, 1, DTMEMORYTYPE_SYSTEM);
  FillRaw(src.p(), 0x8000u | 10u << 10 | 20u << 5 | 4u);
  ASSERT_TRUE(DDTintBlt(&BackBuffer, 0, 0, 2, 2, src.p(), 0, 0, 0, TintPalette(255, 128, 0), nullptr, 5, 1));
  EXPECT_EQ(Px(&BackBuffer, 1, 1), 20u << 11 | 35u << 5 | 2u);
}
// Level 2 weighs the picture 64/255: red trunc(0.251 * 10 + 0.749 * 31) = 25, green
// trunc(0.251 * 20 + 0.749 * 15) = 16 doubled to 32, blue trunc(0.251 * 4) = 1.
TEST_P(TintBack16, LevelTwoDoublesTheGreen) {
  FxSurface src(2, 2, 1, DTMEMORYTYPE_SYSTEM);
  FillRaw(src.p(), 0x8000u | 10u << 10 | 20u << 5 | 4u);
  ASSERT_TRUE(DDTintBlt(&BackBuffer, 0, 0, 2, 2, src.p(), 0, 0, 0, TintPalette(255, 128, 0), nullptr, 5, 2));
  EXPECT_EQ(Px(&BackBuffer, 1, 1), 25u << 11 | 32u << 5 | 1u);
}
// The translucent blit there: red (10 + 20) >> 1 = 15, green (40 + 2 * 20) >> 1 = 40 (the source's
// 5-bit green counts twice), blue (4 + 8) >> 1 = 6.
TEST_P(TintBack16, HalfTransparentBlitCountsTheSourceGreenTwice) {
  FxSurface src(2, 2, 1, DTMEMORYTYPE_SYSTEM);
  FillRaw(src.p(), 0x8000u | 10u << 10 | 20u << 5 | 4u);
  FillRaw(&BackBuffer, 20u << 11 | 40u << 5 | 8u);
  ASSERT_TRUE(DDHalfTrans(&BackBuffer, 0, 0, 2, 2, src.p(), 0, 0, 0, nullptr));
  EXPECT_EQ(Px(&BackBuffer, 1, 1), 15u << 11 | 40u << 5 | 6u);
}
INSTANTIATE_TEST_SUITE_P(Direct3D16FullScreen, TintBack16, OnePersonality(2), PersonalityName);

using AlphaDD8 = FxTest;
TEST_P(AlphaDD8, HbtLookupsAndTheEmptyDestination) {
  static BYTE table[65536];
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) table[256 * a + b] = static_cast<BYTE>((a + b) / 2 + 100);
  FxSurface src(3, 1, 1, 0, 1), dst(3, 1, 1, 0, 1);
  SetPx(src.p(), 0, 0, 7);
  SetPx(src.p(), 1, 0, 7);
  SetPx(src.p(), 2, 0, 0);
  SetPx(dst.p(), 0, 0, 0);
  SetPx(dst.p(), 1, 0, 5);
  SetPx(dst.p(), 2, 0, 9);
  ASSERT_TRUE(DDHalfTrans(dst.p(), 0, 0, 3, 1, src.p(), 0, 0, 1, table));
  EXPECT_EQ(Px(dst.p(), 0, 0), 7u);                  // empty destination: the source index
  EXPECT_EQ(Px(dst.p(), 1, 0), table[256 * 5 + 7]);  // the table's mix
  EXPECT_EQ(Px(dst.p(), 2, 0), 9u);                  // source index 0 is transparent with flags 1
}
// The table is read destination first: table[256 x destination + source].
TEST_P(AlphaDD8, TableIsReadDestinationFirst) {
  static BYTE table[65536];
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) table[256 * a + b] = static_cast<BYTE>(a == 5 && b == 7 ? 60 : 1);
  FxSurface src(1, 1, 1, 0, 1), dst(1, 1, 1, 0, 1);
  SetPx(src.p(), 0, 0, 7);
  SetPx(dst.p(), 0, 0, 5);
  ASSERT_TRUE(DDHalfTrans(dst.p(), 0, 0, 1, 1, src.p(), 0, 0, 1, table));
  EXPECT_EQ(Px(dst.p(), 0, 0), 60u);
}
INSTANTIATE_TEST_SUITE_P(DirectDraw8, AlphaDD8, OnePersonality(3), PersonalityName);

// Pixel paths mix half and half whatever the transparency; only the device path uses it.
using AlphaMix = FxTest;
TEST_P(AlphaMix, HalfAndHalfOnEveryPixelPath) {
  int memType = IsD3D() ? DTMEMORYTYPE_SYSTEM : 0;
  FxSurface src(2, 2, 1, memType, 1), dst(2, 2, 1, memType, 1);
  FillRgb(src.p(), 200, 200, 200);
  for (int transparency : {128, 200}) {
    FillRgb(dst.p(), 100, 100, 100);
    ASSERT_TRUE(DDAlphaBlt(dst.p(), 0, 0, 2, 2, src.p(), 0, 0, 0, nullptr, transparency));
    FxSurface ref(2, 2, 1, memType, 1);
    FillRgb(ref.p(), 150, 150, 150);
    EXPECT_EQ(Rgb(dst.p(), 1, 1), Rgb(ref.p(), 0, 0)) << transparency;
  }
}
// (16-bit DirectDraw widens and narrows each channel on the way; its rounding is not a plain half.)
INSTANTIATE_TEST_SUITE_P(Personalities, AlphaMix,
                         ::testing::Values(kPersonalities[0], kPersonalities[1], kPersonalities[5]), PersonalityName);

// DirectDraw's translucent blit onto a pixel of the transparent colour writes the source pixel.
using AlphaOntoTransparent = FxTest;
TEST_P(AlphaOntoTransparent, TakesTheSourcePixel) {
  FxSurface src(2, 2, 1, 0, 1), dst(2, 2, 1, 0, 1);
  FillRgb(src.p(), 200, 200, 200);
  FillRaw(dst.p(), dwTransmit);
  ASSERT_TRUE(DDAlphaBlt(dst.p(), 0, 0, 2, 2, src.p(), 0, 0, 0, nullptr, 128));
  EXPECT_EQ(Px(dst.p(), 1, 1), Px(src.p(), 1, 1));
}
INSTANTIATE_TEST_SUITE_P(DirectDraw, AlphaOntoTransparent, ::testing::Values(kPersonalities[4], kPersonalities[5]),
                         PersonalityName);

using AlphaDevice = FxTest;
TEST_P(AlphaDevice, TransparencyWeighsTheTexture) {
  FxSurface src(2, 2, 1, DTMEMORYTYPE_VIDEO_RT), dst(2, 2, 1, DTMEMORYTYPE_VIDEO_RT);
  FillRaw(src.p(), 0xFFC8C8C8u);
  FillRaw(dst.p(), 0xFF646464u);
  ASSERT_TRUE(DDAlphaBlt(dst.p(), 0, 0, 2, 2, src.p(), 0, 0, 0, nullptr, 128));
  EXPECT_EQ(Rgb(dst.p(), 0, 0), 150u * 0x010101u);
  FillRaw(dst.p(), 0xFF646464u);
  ASSERT_TRUE(DDAlphaBlt(dst.p(), 0, 0, 2, 2, src.p(), 0, 0, 0, nullptr, 255));
  EXPECT_EQ(Rgb(dst.p(), 0, 0), 100u * 0x010101u);
  // The colour wash with alpha 0 and white redraws the surface unchanged.
  FillRaw(dst.p(), 0xFF123456u);
  DDChangeColor(dst.p(), 0, 0, 2, 2, 0, 255, 255, 255);
  EXPECT_EQ(Px(dst.p(), 1, 1), 0xFF123456u);
  DDChangeColor(dst.p(), 0, 0, 2, 2, 0, 0, 0, 0);
  EXPECT_EQ(Rgb(dst.p(), 1, 1), 0u);
}
INSTANTIATE_TEST_SUITE_P(Direct3D32, AlphaDevice, OnePersonality(0), PersonalityName);

// The colour wash multiplies each channel by its own colour: red (255, 0, 0) keeps only the red.
TEST_P(AlphaDevice, ColourWashKeepsEachChannelInItsPlace) {
  FxSurface dst(2, 2, 1, DTMEMORYTYPE_VIDEO_RT);
  FillRaw(dst.p(), 0xFF80C040u);
  DDChangeColor(dst.p(), 0, 0, 2, 2, 0, 255, 0, 0);
  EXPECT_EQ(Rgb(dst.p(), 1, 1), 0x800000u);
  FillRaw(dst.p(), 0xFF80C040u);
  DDChangeColor(dst.p(), 0, 0, 2, 2, 0, 0, 0, 255);
  EXPECT_EQ(Rgb(dst.p(), 1, 1), 0x000040u);
}

// A same-size alpha blit on the device gives the pixels of the general textured quad with its stage
// (colour and alpha modulated by white with alpha 255 - transparency): rows of opaque, clear and
// half-clear texels and rows that mix them, onto the back buffer and onto a texture with alpha,
// partly off the target, at several transparencies.
TEST_P(AlphaDevice, SameSizeBlitsGiveTheGeneralQuadsPixels) {
  FxSurface src(24, 12, 1, DTMEMORYTYPE_VIDEO_RT), texture(24, 12, 1, DTMEMORYTYPE_VIDEO_RT);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 24; ++x) {
      const std::uint32_t alpha[] = {255, 0, 128, 255, 40, static_cast<std::uint32_t>((x * 37) & 255)};
      SetPx(src.p(), x, y, alpha[y % 6] << 24 | static_cast<std::uint32_t>(x * 10) << 16 | (y * 20) << 8 | (x ^ y) * 9);
    }
  struct Place {
    int x, y, w, h, sx, sy;
  } places[] = {{0, 0, 24, 12, 0, 0}, {-5, 3, 20, 9, 2, 1}, {630, 470, 24, 12, 0, 0}, {10, 5, 7, 3, 16, 8}};
  for (DDSURFACEDATA* dst : {&BackBuffer, texture.p()}) {
    plat::RasterSurface* target = RasterOf(dst);
    for (int transparency : {0, 1, 128, 200, 255})
      for (const Place& at : places) {
        for (int y = 0; y < target->Height(); ++y)
          for (int x = 0; x < target->Width(); ++x)
            target->Put(x, y, static_cast<std::uint32_t>(x * 0x01020305u) ^ static_cast<std::uint32_t>(y * 0x10203u));
        plat::RasterSurface expected(target->Width(), target->Height(), target->Format());
        expected.CopyFrom(*target);
        plat::RasterStage stage;
        stage.colorOp = plat::TOP_MODULATE;
        stage.alphaOp = plat::TOP_MODULATE;
        plat::RasterDrawRectQuad(expected, at.x, at.y, at.w, at.h, RasterOf(src.p()), at.sx, at.sy, at.w, at.h,
                                 static_cast<std::uint32_t>(255 - transparency) << 24 | 0x00FFFFFFu, stage);
        ASSERT_TRUE(DDAlphaBlt(dst, at.x, at.y, at.w, at.h, src.p(), at.sx, at.sy, 0, nullptr, transparency));
        for (int y = 0; y < target->Height(); ++y)
          for (int x = 0; x < target->Width(); ++x)
            ASSERT_EQ(target->Get(x, y), expected.Get(x, y))
                << (dst == &BackBuffer ? "back buffer" : "texture") << " transparency " << transparency << " at "
                << at.x << "," << at.y << " pixel " << x << "," << y;
      }
  }
}

using BlendTable = FxTest;
TEST_P(BlendTable, ReadsOneBlockAndAShortFileLeavesTheRest) {
  TempDir dir;
  std::string whole(65536, '\x07');
  dir.Write("hbt.dat", whole);
  dir.Write("short.dat", std::string(100, '\x09'));
  static BYTE table[65536];
  std::memset(table, 1, sizeof table);
  if (IsD3D()) {
    EXPECT_TRUE(DDLoadBlendTable(table, "missing.dat"));
    return;
  }
  EXPECT_TRUE(DDLoadBlendTable(table, "hbt.dat"));
  EXPECT_EQ(table[65535], 7);
  EXPECT_TRUE(DDLoadBlendTable(table, "short.dat"));
  EXPECT_EQ(table[99], 9);
  EXPECT_EQ(table[100], 7) << "the rest of the buffer is as it was";
  EXPECT_FALSE(DDLoadBlendTable(table, "missing.dat"));
  // The colour wash is not available here: the back buffer stays as it was and the debug log says so.
  FillRaw(&BackBuffer, 7);
  LogSetFile(1, "EC_Game.txt");
  DDChangeColor(&BackBuffer, 0, 0, 4, 4, 0, 1, 2, 3);
  LogSetFile(0, "EC_Game.txt");
  EXPECT_EQ(Px(&BackBuffer, 2, 2), 7u);
  EXPECT_NE(dir.Read("EC_Game.txt").find("DDChangeColor"), std::string::npos) << dir.Read("EC_Game.txt");
}
INSTANTIATE_TEST_SUITE_P(Renderers, BlendTable, ::testing::Values(kPersonalities[0], kPersonalities[3]),
                         PersonalityName);
