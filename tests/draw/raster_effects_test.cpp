#include <gtest/gtest.h>

#include "draw/raster_effects.h"
#include "fx_fixture.h"

namespace {

// A picture whose pixel (x, y) has red x * 8 and green y * 8 (opaque), so positions survive every
// depth of 16 or 32 bits.
void Coordinates(DDSURFACEDATA* sd, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      SetRgb(sd, x, y, static_cast<std::uint32_t>(x) * 8, static_cast<std::uint32_t>(y) * 8, 64);
}
// The source coordinate a destination pixel shows, or (-1, -1) for the background.
std::pair<int, int> Shown(DDSURFACEDATA* sd, int x, int y) {
  std::uint32_t c = Rgb(sd, x, y);
  if ((c & 0xFF) == 0) return {-1, -1};
  return {static_cast<int>(((c >> 16) & 0xFF) + 4) / 8, static_cast<int>(((c >> 8) & 0xFF) + 4) / 8};
}

}  // namespace

class RasterEffects : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    src = std::make_unique<FxSurface>(32, 32, 0, 0, 1);
    dst = std::make_unique<FxSurface>(64, 64, 0, 0, 1);
    Coordinates(src->p(), 32, 32);
    FillRgb(dst->p(), 0, 0, 0);
  }
  void TearDown() override {
    src.reset();
    dst.reset();
    FxTest::TearDown();
  }
  std::unique_ptr<FxSurface> src, dst;
};

TEST_P(RasterEffects, DrawNumberAlignsInItsField) {
  // Digit d of the strip is the 2 x 2 block at (2d, 0): its pixels name column 2d.
  auto firstDigitX = [&](int value, int digits, int centre) {
    FillRgb(dst->p(), 0, 0, 0);
    DDDrawNumber(dst->p(), 10, 10, 2, 2, src->p(), 0, 0, 0, value, digits, centre);
    for (int x = 0; x < 64; ++x)
      if (Shown(dst->p(), x, 10).first >= 0) return x;
    return -1;
  };
  EXPECT_EQ(firstDigitX(123, 5, 0), 14);  // x + 2 digits
  EXPECT_EQ(firstDigitX(123, 5, 1), 12);  // centred: x + 1 digit
  EXPECT_EQ(firstDigitX(12345, 3, 0), 10);
  FillRgb(dst->p(), 0, 0, 0);
  DDDrawNumber(dst->p(), 10, 10, 2, 2, src->p(), 0, 0, 0, 0, 1, 0);
  EXPECT_EQ(Shown(dst->p(), 10, 10).first, 0);   // the picture of 0
  EXPECT_EQ(Shown(dst->p(), 12, 10).first, -1);  // one digit only
  FillRgb(dst->p(), 0, 0, 0);
  DDDrawNumber(dst->p(), 10, 10, 2, 2, src->p(), 0, 0, 0, 907, 3, 0);
  EXPECT_EQ(Shown(dst->p(), 10, 10).first, 18);  // 9
  EXPECT_EQ(Shown(dst->p(), 12, 10).first, 0);   // 0
  EXPECT_EQ(Shown(dst->p(), 14, 10).first, 14);  // 7
}

TEST_P(RasterEffects, TurnNarrowsAndShowsTheBack) {
  // L = 8, half = 4: full, narrowing to 2 pixels, then the back side.
  auto widthAt = [&](int counter) {
    FillRgb(dst->p(), 0, 0, 0);
    DDTurn(dst->p(), 0, 0, 8, 4, src->p(), 0, 0, src->p(), 16, 0, 8, 4, 0, counter, 0);
    int w = 0;
    for (int x = 0; x < 8; ++x) w += Shown(dst->p(), x, 1).first >= 0;
    return w;
  };
  EXPECT_EQ(widthAt(0), 8);
  EXPECT_EQ(Shown(dst->p(), 0, 0).first, 0);
  EXPECT_EQ(widthAt(3), 2);
  EXPECT_LT(Shown(dst->p(), 3, 0).first, 8);  // still the first picture
  EXPECT_EQ(widthAt(4), 2);
  EXPECT_GE(Shown(dst->p(), 3, 0).first, 16);  // the second
  EXPECT_EQ(widthAt(8), 8);
  EXPECT_EQ(Shown(dst->p(), 0, 0).first, 16);
  // Too short to turn, or a negative counter: nothing.
  FillRgb(dst->p(), 0, 0, 0);
  DDTurn(dst->p(), 0, 0, 1, 4, src->p(), 0, 0, src->p(), 0, 0, 1, 4, 0, 3, 0);
  DDTurn(dst->p(), 0, 0, 8, 4, src->p(), 0, 0, src->p(), 0, 0, 8, 4, 0, -1, 0);
  EXPECT_EQ(Shown(dst->p(), 0, 0).first, -1);
}

TEST_P(RasterEffects, SplitBurstWaveAndFrame) {
  // Rows of 3 over a height of 10: rows 0-2 and 6-8 move right by 2, 3-5 left; row 9 is not drawn.
  DDSplit(dst->p(), 10, 10, 8, 10, 3, 2, src->p(), 0, 0, 0, 0);
  EXPECT_EQ(Shown(dst->p(), 12, 10), std::make_pair(0, 0));
  EXPECT_EQ(Shown(dst->p(), 8, 13), std::make_pair(0, 3));
  EXPECT_EQ(Shown(dst->p(), 12, 16), std::make_pair(0, 6));
  EXPECT_EQ(Shown(dst->p(), 12, 19).first, -1);
  // Quarters of a 5 x 5 picture, 2 x 2 each, moved 3 apart; the odd last row and column stay out.
  FillRgb(dst->p(), 0, 0, 0);
  DDBurst(dst->p(), 20, 20, 5, 5, src->p(), 0, 0, 3, 0);
  EXPECT_EQ(Shown(dst->p(), 17, 17), std::make_pair(0, 0));
  EXPECT_EQ(Shown(dst->p(), 25, 17), std::make_pair(2, 0));
  EXPECT_EQ(Shown(dst->p(), 17, 25), std::make_pair(0, 2));
  EXPECT_EQ(Shown(dst->p(), 26, 26), std::make_pair(3, 3));
  EXPECT_EQ(Shown(dst->p(), 27, 26).first, -1);
  // A wave of amplitude 0 draws the picture in place.
  FillRgb(dst->p(), 0, 0, 0);
  DDWave(dst->p(), 5, 5, 10, 10, 2, 0.0, 30, 1, src->p(), 0, 0, 0, 1);
  EXPECT_EQ(Shown(dst->p(), 9, 12), std::make_pair(4, 7));
  // A wave of amplitude 3 and phase 0 over 12 rows: row k moves by trunc(3 sin((k + 1) * 30 deg)).
  FillRgb(dst->p(), 0, 0, 0);
  DDWave(dst->p(), 20, 20, 8, 12, 1, 3.0, 0, 1, src->p(), 0, 0, 0, 0);
  EXPECT_EQ(Shown(dst->p(), 21, 20), std::make_pair(0, 0));  // trunc(1.5) = 1
  EXPECT_EQ(Shown(dst->p(), 23, 22), std::make_pair(0, 2));  // trunc(3.0) = 3
  // Frame bars lie inside the rectangle even when they overlap.
  FillRgb(dst->p(), 0, 0, 0);
  DDFrameRect(dst->p(), 30, 30, 10, 6, 4, 5);
  EXPECT_TRUE(Shows(dst->p(), 30, 30, 5));
  EXPECT_TRUE(Shows(dst->p(), 39, 35, 5));
  EXPECT_TRUE(Shows(dst->p(), 34, 32, 5));
  EXPECT_FALSE(Shows(dst->p(), 40, 30, 5));
  EXPECT_FALSE(Shows(dst->p(), 30, 36, 5));
}

TEST_P(RasterEffects, WaveStripesSplitWholeAndTurnOnItsSecondAxis) {
  // Stripes of 2 rows over 12: the angle grows by 60 degrees a stripe, and each displacement is cut
  // toward zero: trunc(3 sin 60) = 2 for rows 0-1, trunc(3 sin 240) = -2 for rows 6-7.
  DDWave(dst->p(), 20, 20, 8, 12, 1, 3.0, 0, 2, src->p(), 0, 0, 0, 0);
  EXPECT_EQ(Shown(dst->p(), 22, 20), std::make_pair(0, 0));
  EXPECT_EQ(Shown(dst->p(), 22, 21), std::make_pair(0, 1));
  EXPECT_EQ(Shown(dst->p(), 18, 26), std::make_pair(0, 6));
  EXPECT_EQ(Shown(dst->p(), 18, 27), std::make_pair(0, 7));
  // Stripes of 5 rows over 12: the last one (rows 10-11, at 450 degrees: +3) is cut to 2 rows.
  FillRgb(dst->p(), 0, 0, 0);
  DDWave(dst->p(), 20, 20, 8, 12, 1, 3.0, 0, 5, src->p(), 0, 0, 0, 0);
  EXPECT_EQ(Shown(dst->p(), 23, 31), std::make_pair(0, 11));
  for (int x = 16; x < 32; ++x) EXPECT_EQ(Shown(dst->p(), x, 32).first, -1) << x;
  // A split of thickness 0 draws the picture whole, in place.
  FillRgb(dst->p(), 0, 0, 0);
  DDSplit(dst->p(), 10, 10, 8, 10, 0, 2, src->p(), 0, 0, 0, 0);
  EXPECT_EQ(Shown(dst->p(), 10, 10), std::make_pair(0, 0));
  EXPECT_EQ(Shown(dst->p(), 17, 19), std::make_pair(7, 9));
  EXPECT_EQ(Shown(dst->p(), 18, 10).first, -1);
  // Axis 1 turns about the horizontal axis: height 8, counter 3 leaves 2 rows (3 and 4), full width.
  FillRgb(dst->p(), 0, 0, 0);
  DDTurn(dst->p(), 0, 0, 4, 8, src->p(), 0, 0, src->p(), 16, 0, 4, 8, 0, 3, 1);
  int rows = 0, cols = 0;
  for (int y = 0; y < 8; ++y) rows += Shown(dst->p(), 1, y).first >= 0;
  for (int x = 0; x < 8; ++x) cols += Shown(dst->p(), x, 3).first >= 0;
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(cols, 4);
  EXPECT_GE(Shown(dst->p(), 1, 3).first, 0);
  EXPECT_GE(Shown(dst->p(), 1, 4).first, 0);
  // A frame of thickness 1: four one-pixel bars on the rectangle's edges, the inside left alone.
  FillRgb(dst->p(), 0, 0, 0);
  DDFrameRect(dst->p(), 30, 30, 10, 6, 1, 5);
  EXPECT_TRUE(Shows(dst->p(), 35, 30, 5));
  EXPECT_TRUE(Shows(dst->p(), 35, 35, 5));
  EXPECT_TRUE(Shows(dst->p(), 30, 33, 5));
  EXPECT_TRUE(Shows(dst->p(), 39, 33, 5));
  EXPECT_FALSE(Shows(dst->p(), 35, 34, 5));
  EXPECT_FALSE(Shows(dst->p(), 35, 31, 5));
  EXPECT_FALSE(Shows(dst->p(), 35, 36, 5));
}

INSTANTIATE_TEST_SUITE_P(Renderers, RasterEffects, ::testing::Values(kPersonalities[0], kPersonalities[5]),
                         PersonalityName);
