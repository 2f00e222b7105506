#include <gtest/gtest.h>

#include <cmath>

#include "platform/pixel_arithmetic.h"
#include "platform/raster_quad.h"
#include "platform/raster_surface.h"

using namespace plat;

TEST(PixelArithmetic, FixedRules) {
  EXPECT_EQ(Modulate8(255, 200), 200u);
  EXPECT_EQ(Modulate8(128, 128), 64u);  // (16384 + 127) / 255
  EXPECT_EQ(Modulate8(0, 255), 0u);
  EXPECT_EQ(Blend8(255, 0, 128), 128u);
  EXPECT_EQ(Blend8(200, 100, 255), 200u);
  EXPECT_EQ(Blend8(200, 100, 0), 100u);
  EXPECT_EQ(AddSat8(200, 100), 255u);
  EXPECT_EQ(SubSat8(100, 200), 0u);
  EXPECT_EQ(WidenChannel(1, 31), 8u);
  EXPECT_EQ(NarrowChannel(8, 31), 0u);  // the truncating round trip of the pixel loops
  EXPECT_EQ(WidenChannel(31, 31), 255u);
  EXPECT_EQ(WidenChannel(63, 63), 255u);
  EXPECT_EQ(AlphaBit(127), 0u);
  EXPECT_EQ(AlphaBit(128), 1u);
}

TEST(RasterSurface, EveryFormatStoresAndDecodes) {
  struct Case {
    RasterFormat f;
    std::uint32_t raw;
    std::uint32_t argb;
  };
  const Case cases[] = {
      {RasterFormat::A8R8G8B8, 0x80112233, 0x80112233},
      {RasterFormat::X8R8G8B8, 0x00112233, 0xFF112233},
      {RasterFormat::A1R5G5B5, 0x8000 | (31 << 10) | (1 << 5) | 16, 0xFFFF0883},
      {RasterFormat::A1R5G5B5, 0x001F, 0x000000FF},
      {RasterFormat::R5G6B5, (31 << 11) | (1 << 5) | 0, 0xFFFF0400},
      {RasterFormat::P8, 0x7F, 0x7F},
  };
  for (const Case& c : cases) {
    RasterSurface s(3, 2, c.f);
    s.Put(2, 1, c.raw);
    EXPECT_EQ(s.Get(2, 1), c.raw) << RasterFormatName(c.f);
    EXPECT_EQ(s.Get(1, 1), 0u);
    EXPECT_EQ(s.GetArgb(2, 1), c.argb) << RasterFormatName(c.f);
  }
}

TEST(RasterSurface, SixteenBitDecodeEncodeIsExact) {
  for (RasterFormat f : {RasterFormat::A1R5G5B5, RasterFormat::R5G6B5}) {
    for (std::uint32_t v = 0; v < 65536; ++v) {
      if (f == RasterFormat::A1R5G5B5 && !(v & 0x8000)) continue;
      ASSERT_EQ(EncodePixel(f, DecodePixel(f, v)), v) << RasterFormatName(f) << " " << v;
    }
  }
}

TEST(RasterQuad, StageOperations) {
  RasterStage st;
  const std::uint32_t tex = 0x80FF8000, dif = 0xFF804020;
  st.colorOp = TOP_MODULATE;
  st.alphaOp = TOP_MODULATE;
  EXPECT_EQ(RasterStageColor(st, tex, dif), Argb(128, 128, 32, 0));
  st.colorOp = TOP_ADD;
  EXPECT_EQ(RasterStageColor(st, tex, dif) & 0xFFFFFF, 0xFFC020u);
  st.colorOp = TOP_SUBTRACT;
  EXPECT_EQ(RasterStageColor(st, tex, dif) & 0xFFFFFF, 0x7F4000u);
  st.colorOp = TOP_SELECTARG2;
  st.alphaOp = TOP_DISABLE;  // the diffuse alpha
  EXPECT_EQ(RasterStageColor(st, tex, dif), dif);
  st.colorOp = TOP_BLENDFACTORALPHA;
  st.colorArg2 = RasterArg::TextureFactor;
  st.textureFactor = 0x80000000;  // half texture, half black factor
  st.alphaOp = TOP_SELECTARG1;
  EXPECT_EQ(RasterStageColor(st, tex, dif), Argb(0x80, 128, 64, 0));
}

TEST(RasterQuad, PixelCentreSamplingStretchAndMirror) {
  RasterSurface tex(4, 1, RasterFormat::A8R8G8B8);
  for (int i = 0; i < 4; ++i) tex.Put(i, 0, 0xFF000000u | static_cast<std::uint32_t>(i));
  RasterStage st;
  RasterSurface dst(8, 1, RasterFormat::X8R8G8B8);
  // Doubling: each texel twice.
  RasterDrawRectQuad(dst, 0, 0, 8, 1, &tex, 0, 0, 4, 1, 0xFFFFFFFF, st);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dst.Get(i, 0) & 0xFF, static_cast<std::uint32_t>(i / 2));
  // Mirrored: start at the right edge, negative width.
  RasterDrawRectQuad(dst, 0, 0, 4, 1, &tex, 4, 0, -4, 1, 0xFFFFFFFF, st);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dst.Get(i, 0) & 0xFF, static_cast<std::uint32_t>(3 - i));
  // 3 texels onto 2 pixels: centres 0.75 and 2.25.
  RasterDrawRectQuad(dst, 0, 0, 2, 1, &tex, 0, 0, 3, 1, 0xFFFFFFFF, st);
  EXPECT_EQ(dst.Get(0, 0) & 0xFF, 0u);
  EXPECT_EQ(dst.Get(1, 0) & 0xFF, 2u);
}

TEST(RasterQuad, BlendsOnColourAndAlpha) {
  RasterSurface tex(1, 1, RasterFormat::A8R8G8B8);
  tex.Put(0, 0, 0x80FF0000);
  RasterSurface dst(2, 1, RasterFormat::A8R8G8B8);
  dst.Put(0, 0, 0x400000FF);
  dst.Put(1, 0, 0x400000FF);
  RasterStage st;
  RasterDrawRectQuad(dst, 0, 0, 1, 1, &tex, 0, 0, 1, 1, 0xFFFFFFFF, st);
  EXPECT_EQ(dst.Get(0, 0), Argb(Blend8(0x80, 0x40, 0x80), Blend8(255, 0, 128), 0, Blend8(0, 255, 128)));
  EXPECT_EQ(dst.Get(1, 0), 0x400000FFu);  // outside the quad
}

TEST(RasterQuad, DisabledAlphaCopiesOpaque) {
  RasterSurface tex(2, 1, RasterFormat::A8R8G8B8);
  tex.Put(0, 0, 0x00102030);  // clear texel: its colour still arrives, opaque
  tex.Put(1, 0, 0x80405060);
  RasterStage st;
  st.alphaOp = TOP_DISABLE;
  for (RasterFormat f : {RasterFormat::X8R8G8B8, RasterFormat::A8R8G8B8}) {
    RasterSurface dst(2, 1, f);
    dst.FillAll(0xFFFFFFFF);
    RasterDrawRectQuad(dst, 0, 0, 2, 1, &tex, 0, 0, 2, 1, 0xFFFFFFFF, st);
    EXPECT_EQ(dst.Get(0, 0), 0xFF102030u);
    EXPECT_EQ(dst.Get(1, 0), 0xFF405060u);
    // The general path gives the same (a stretch by one texel keeps the rule).
    RasterSurface big(4, 1, f);
    RasterDrawRectQuad(big, 0, 0, 4, 1, &tex, 0, 0, 2, 1, 0xFFFFFFFF, st);
    EXPECT_EQ(big.Get(0, 0), 0xFF102030u);
    EXPECT_EQ(big.Get(3, 0), 0xFF405060u);
  }
}

// A quad without texture (a fill) gives the pixels of the same quad drawn texel by texel from a
// 1 x 1 opaque white texture, in every target format, for colours from the texture factor or the
// diffuse colour that are opaque, clear or half clear, with and without blending, clipped or not.
TEST(RasterQuad, FillsWithoutTextureMatchTheTexelByTexelPath) {
  RasterSurface white(1, 1, RasterFormat::A8R8G8B8);
  white.Put(0, 0, 0xFFFFFFFF);
  const RasterFormat formats[] = {RasterFormat::A8R8G8B8, RasterFormat::X8R8G8B8, RasterFormat::A1R5G5B5,
                                  RasterFormat::R5G6B5};
  const std::uint32_t colours[] = {0xFF3A7FC4, 0x00C0FFEE, 0x80102030, 0x7FFFFFFF, 0xFF000000};
  const int rects[][4] = {{0, 0, 7, 5}, {2, 1, 3, 2}, {-3, -2, 6, 4}, {5, 3, 9, 9}};
  for (RasterFormat f : formats)
    for (std::uint32_t colour : colours)
      for (bool fromDiffuse : {false, true})
        for (bool blend : {true, false})
          for (const auto& r : rects) {
            RasterStage st;
            st.colorOp = TOP_SELECTARG2;
            st.alphaOp = fromDiffuse ? TOP_DISABLE : TOP_SELECTARG2;
            st.colorArg2 = st.alphaArg2 = fromDiffuse ? RasterArg::Diffuse : RasterArg::TextureFactor;
            st.textureFactor = colour;
            st.alphaBlend = blend;
            RasterSurface filled(7, 5, f), drawn(7, 5, f);
            for (int y = 0; y < 5; ++y)
              for (int x = 0; x < 7; ++x) {
                const std::uint32_t under = 0x40000000u * static_cast<std::uint32_t>(x % 4) + 0x00152535u * (y + 1);
                filled.PutArgb(x, y, under);
                drawn.PutArgb(x, y, under);
              }
            RasterDrawRectQuad(filled, r[0], r[1], r[2], r[3], nullptr, 0, 0, r[2], r[3], colour, st);
            RasterDrawRectQuad(drawn, r[0], r[1], r[2], r[3], &white, 0, 0, 1, 1, colour, st);
            for (int y = 0; y < 5; ++y)
              for (int x = 0; x < 7; ++x)
                ASSERT_EQ(filled.Get(x, y), drawn.Get(x, y))
                    << static_cast<int>(f) << " " << std::hex << colour << std::dec << " diffuse " << fromDiffuse
                    << " blend " << blend << " rect " << r[0] << "," << r[1] << " at " << x << "," << y;
          }
}

// A turned quad whose stage hands texels through is written as the rule of one texel at a time
// writes it: the same pixels as the same colours reached through the texture factor, on both
// 32-bit targets, with clear, opaque and half-clear texels and coordinates that wrap.
TEST(RasterQuad, TurnedQuadsWriteWhatTheStageRuleGives) {
  RasterSurface tex(16, 8, RasterFormat::A8R8G8B8);
  std::uint32_t seed = 7;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      seed = seed * 1103515245u + 12345u;
      const std::uint32_t alpha[4] = {0, 255, 255, (seed >> 24) & 0xFF};
      tex.Put(x, y, (alpha[(seed >> 8) & 3] << 24) | (seed & 0xFFFFFF));
    }
  RasterStage pass;  // modulate with the diffuse colour, opaque white
  RasterStage viaFactor = pass;
  viaFactor.colorArg2 = viaFactor.alphaArg2 = RasterArg::TextureFactor;  // the same white, another way
  const double turn = 0.5235987755982988;                                // 30 degrees
  RasterVertex v[4];
  const float cx = 20.25f, cy = 17.5f, hw = 14, hh = 9;
  const float corners[4][2] = {{-hw, -hh}, {-hw, hh}, {hw, -hh}, {hw, hh}};
  const float uv[4][2] = {{-0.25f, 0}, {-0.25f, 1.5f}, {1.25f, 0}, {1.25f, 1.5f}};
  for (int k = 0; k < 4; ++k) {
    const double a = corners[k][0], b = corners[k][1];
    v[k] =
        RasterVertex{static_cast<float>(cx + a * std::cos(turn) - b * std::sin(turn)),
                     static_cast<float>(cy + a * std::sin(turn) + b * std::cos(turn)), 0xFFFFFFFF, uv[k][0], uv[k][1]};
  }
  for (RasterFormat f : {RasterFormat::X8R8G8B8, RasterFormat::A8R8G8B8}) {
    RasterSurface one(40, 36, f), other(40, 36, f);
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 40; ++x)
        one.Put(x, y, 0x40000000u * static_cast<std::uint32_t>(x % 4) + x * 0x0301u + y * 0x050000u);
    other.CopyFrom(one);
    RasterDrawQuad(one, v, &tex, pass);
    RasterDrawQuad(other, v, &tex, viaFactor);
    int changed = 0;
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 40; ++x) {
        ASSERT_EQ(one.Get(x, y), other.Get(x, y)) << RasterFormatName(f) << " at " << x << "," << y;
        changed += one.Get(x, y) != (0x40000000u * static_cast<std::uint32_t>(x % 4) + x * 0x0301u + y * 0x050000u);
      }
    EXPECT_GT(changed, 300) << RasterFormatName(f);
  }
}
