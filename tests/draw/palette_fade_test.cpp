#include <gtest/gtest.h>

#include <array>

#include "draw/dd_blit.h"
#include "draw/dd_present.h"
#include "draw/fade_effects.h"
#include "draw/palette_effects.h"
#include "fx_fixture.h"
#include "platform/frame_presenter.h"

namespace {

void Ramp(PALETTEENTRY* pal) {
  for (int i = 0; i < 256; ++i)
    pal[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
}

}  // namespace

TEST(PaletteEffects, BlendWeightsAndRange) {
  PALETTEENTRY src[256], dst[256];
  Ramp(src);
  Ramp(dst);
  DDBlendPalette(dst, 10, 20, 256, 9, 9, 9, src);
  for (int i = 10; i <= 20; ++i) {
    EXPECT_EQ(dst[i].peRed, src[i].peRed);
    EXPECT_EQ(dst[i].peGreen, src[i].peGreen);
    EXPECT_EQ(dst[i].peFlags, 1);
  }
  DDBlendPalette(dst, 0, 255, 0, 7, 8, 9, src);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(dst[i].peRed, 7);
    EXPECT_EQ(dst[i].peGreen, 8);
    EXPECT_EQ(dst[i].peBlue, 9);
  }
  // Weight 128 toward black halves (rounding down); entries outside the range are untouched.
  Ramp(dst);
  DDBlendPalette(dst, 100, 101, 128, 0, 0, 0, src);
  EXPECT_EQ(dst[100].peRed, 50);
  EXPECT_EQ(dst[101].peRed, 50);
  EXPECT_EQ(dst[99].peFlags, 0);
  // A range reaching past the palette stops at its ends.
  DDBlendPalette(dst, 250, 400, 0, 1, 1, 1, src);
  EXPECT_EQ(dst[255].peRed, 1);
}

using PaletteRotate = FxTest;

TEST_P(PaletteRotate, DirectionsAndBadCounts) {
  PALETTEENTRY src[256], dst[256];
  Ramp(src);
  DDRotatePalette(dst, 208, 211, 1, 1, src);
  EXPECT_EQ(dst[208].peRed, 209);
  EXPECT_EQ(dst[209].peRed, 210);
  EXPECT_EQ(dst[210].peRed, 211);
  EXPECT_EQ(dst[211].peRed, 208);
  EXPECT_EQ(dst[212].peRed, 212);
  DDRotatePalette(dst, 208, 211, 1, 0, src);
  EXPECT_EQ(dst[208].peRed, 211);
  EXPECT_EQ(dst[209].peRed, 208);
  EXPECT_EQ(dst[211].peRed, 210);
  // 16 x 3 places over 16..207 in direction 1: entry 16 + 48 comes to 16.
  DDRotatePalette(dst, 16, 207, 48, 1, src);
  EXPECT_EQ(dst[16].peRed, 64);
  EXPECT_EQ(dst[207 - 47].peRed, 16);
  // Counts and ranges outside the palette leave the plain copy.
  for (auto args : {std::array<int, 3>{208, 211, 0}, {208, 211, 5}, {208, 300, 1}, {-1, 3, 1}, {20, 10, 1}}) {
    Ramp(dst);
    dst[0].peRed = 99;
    DDRotatePalette(dst, args[0], args[1], args[2], 1, src);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(dst[i].peRed, src[i].peRed) << args[0] << ' ' << args[1] << ' ' << i;
  }
}

INSTANTIATE_TEST_SUITE_P(DirectDraw8, PaletteRotate, OnePersonality(3), PersonalityName);

class FadeTest : public FxTest {
 protected:
  // The back buffer's colour at one pixel, filled white before each frame as a scene would draw.
  std::uint32_t FrameAfter(bool in, double step, bool* done) {
    FillRgb(&BackBuffer, 255, 255, 255);
    PALETTEENTRY src[256];
    for (int i = 0; i < 256; ++i) src[i] = {255, 255, 255, 0};
    *done = in ? DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, step, src, false)
               : DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, step, src, false);
    return Rgb(&BackBuffer, 5, 5);
  }
};

// The fade-in with step 30 draws the angles 0, 30, 60 and 90 and is done on the fourth call:
// overlay alphas 255, 128, 35, 0 under Direct3D, blend weights 0, 127, 221, 256 under DirectDraw.
TEST_P(FadeTest, FadeInStepThirty) {
  const int alphas[] = {255, 128, 35, 0};
  const int weights[] = {0, 127, 221, 256};
  plat::RasterSurface* back = RasterOf(&BackBuffer);
  for (int k = 0; k < 4; ++k) {
    bool done = false;
    std::uint32_t rgb = FrameAfter(true, 30.0, &done);
    EXPECT_EQ(done, k == 3) << k;
    std::uint32_t expected;
    if (IsD3D()) {
      std::uint32_t c = plat::Blend8(0, 255, static_cast<std::uint32_t>(alphas[k]));
      expected =
          plat::DecodePixel(back->Format(), plat::EncodePixel(back->Format(), plat::Argb(255, c, c, c))) & 0xFFFFFF;
      // The overlay blends with the picture's decoded channels; at 16 bits white decodes to 255.
      EXPECT_EQ(rgb, expected) << k;
    } else if (GetParam().nBpp == 8) {
      EXPECT_EQ(WorkPalette[7].peRed, (255 * weights[k]) >> 8) << k;
    } else {
      std::uint32_t c = (255 * static_cast<std::uint32_t>(weights[k])) >> 8;
      if (GetParam().nBpp == 16) {
        // Channels go through the surface widths: 31 -> 255 -> mixed -> narrowed.
        std::uint32_t r5 = c * 31 / 255, g6 = c * 63 / 255;
        expected = plat::DecodePixel(back->Format(), r5 << 11 | g6 << 5 | r5) & 0xFFFFFF;
      } else {
        expected = c << 16 | c << 8 | c;
      }
      EXPECT_EQ(rgb, expected) << k;
    }
  }
}

TEST_P(FadeTest, FadeOutStepNinetyAndFinishAtOnce) {
  bool done = false;
  std::uint32_t first = FrameAfter(false, 90.0, &done);
  EXPECT_FALSE(done);
  std::uint32_t second = FrameAfter(false, 90.0, &done);
  EXPECT_TRUE(done);
  if (GetParam().nBpp != 8) {
    EXPECT_EQ(first, 0xFFFFFFu);
    EXPECT_EQ(second, 0u);
  } else {
    EXPECT_EQ(WorkPalette[3].peRed, 0);
  }
  // The finish flag: full black and done on the first call.
  FillRgb(&BackBuffer, 255, 255, 255);
  PALETTEENTRY src[256];
  for (auto& e : src) e = {255, 255, 255, 0};
  EXPECT_TRUE(DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 10.0, src, true));
  if (GetParam().nBpp != 8) {
    EXPECT_EQ(Rgb(&BackBuffer, 1, 1), 0u);
  } else
    EXPECT_EQ(WorkPalette[3].peRed, 0);
}

INSTANTIATE_TEST_SUITE_P(AllPersonalities, FadeTest, ::testing::ValuesIn(kPersonalities), PersonalityName);

// In 8-bit colour the fade works on the palette: the frame shown goes from the picture to black.
using FadeDD8 = FxTest;
TEST_P(FadeDD8, TheDisplayShowsTheFadedPalette) {
  PALETTEENTRY src[256];
  for (auto& e : src) e = {255, 255, 255, 0};
  auto shown = [&]() {
    EXPECT_TRUE(PresentFrame(60, false));
    const plat::Frame f = plat::LastPresentedFrame();
    return f.pixels[static_cast<std::size_t>(5) * 640 + 5] & 0xFFFFFF;
  };
  FillRaw(&BackBuffer, 7);
  EXPECT_FALSE(DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 90.0, src, false));
  EXPECT_EQ(shown(), 0xFFFFFFu);
  EXPECT_TRUE(DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 90.0, src, false));
  EXPECT_EQ(shown(), 0u);
}
INSTANTIATE_TEST_SUITE_P(DirectDraw8, FadeDD8, OnePersonality(3), PersonalityName);

// A fade-out abandoned half way, then a new scene: the next fade-out darkens the new picture, not a
// snapshot of the old one.
using FadeSnapshot = FxTest;
TEST_P(FadeSnapshot, AbandonedFadeTakesANewSnapshot) {
  PALETTEENTRY src[256] = {};
  FillRgb(&BackBuffer, 200, 0, 0);
  EXPECT_FALSE(DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 30.0, src, false));
  EXPECT_FALSE(DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 30.0, src, false));  // angle now 30
  // The next scene fades in completely.
  FillRgb(&BackBuffer, 0, 0, 200);
  while (!DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, 45.0, src, false)) FillRgb(&BackBuffer, 0, 0, 200);
  // Its fade-out continues from 30 degrees, on the blue picture.
  FillRgb(&BackBuffer, 0, 0, 200);
  DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 30.0, src, false);
  std::uint32_t w = 127;  // trunc(256 * sin 30)
  EXPECT_EQ(Rgb(&BackBuffer, 10, 10), (200 * w) >> 8);
}

INSTANTIATE_TEST_SUITE_P(DirectDraw32, FadeSnapshot, OnePersonality(5), PersonalityName);

using FadeUnPal = FxTest;
TEST_P(FadeUnPal, SixteenBitRedHalvesToFifteen) {
  FxSurface src(4, 4, 0, 0, 1), dst(4, 4, 0, 0, 1);
  ASSERT_TRUE(src.created && dst.created);
  FillRaw(src.p(), 31u << 11);
  EXPECT_EQ(DDFade_UnPal(dst.p(), 128, 0, 0, 0, src.p()), 1);
  EXPECT_EQ(Px(dst.p(), 2, 2), 15u << 11);
}

INSTANTIATE_TEST_SUITE_P(DirectDraw16, FadeUnPal, OnePersonality(4), PersonalityName);

using SetPaletteUnPal = FxTest;
TEST_P(SetPaletteUnPal, ReadsTheBlockAndRefusesSmallPictures) {
  FxSurface pic(16, 24, 0, 0, 1), small(16, 23, 0, 0, 1);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c)
      SetPx(pic.p(), c, 8 + r, static_cast<std::uint32_t>(0x01000000 | (16 * r + c) << 16 | 7));
  PALETTEENTRY pal[256] = {};
  EXPECT_TRUE(DDSetPalette_UnPal(pal, pic.p()));
  EXPECT_EQ(pal[0x35].peRed, 0x35);
  EXPECT_EQ(pal[0x35].peBlue, 7);
  EXPECT_EQ(pal[0x35].peFlags, 1);
  PALETTEENTRY before[256];
  std::memcpy(before, pal, sizeof(pal));
  EXPECT_FALSE(DDSetPalette_UnPal(pal, small.p()));
  EXPECT_EQ(std::memcmp(before, pal, sizeof(pal)), 0);
}

INSTANTIATE_TEST_SUITE_P(DirectDraw32, SetPaletteUnPal, OnePersonality(5), PersonalityName);
