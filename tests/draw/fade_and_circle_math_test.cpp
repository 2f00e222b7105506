#include <gtest/gtest.h>

#include <cmath>

#include "draw/circle_spans.h"
#include "draw/fade_angle.h"

TEST(FadeAngle, FadeInStepThirtyGivesTheOverlaySequence) {
  double angle = 0.0;
  std::vector<int> alphas, weights;
  std::vector<bool> done;
  for (int i = 0; i < 4; ++i) {
    alphas.push_back(fade::OverlayAlpha(angle));
    weights.push_back(fade::BlendWeight(angle));
    done.push_back(fade::StepIn(angle, 30.0));
  }
  EXPECT_EQ(alphas, (std::vector<int>{255, 128, 35, 0}));
  EXPECT_EQ(weights, (std::vector<int>{0, 127, 221, 256}));
  EXPECT_EQ(done, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(angle, 0.0);  // ready for the next fade-in
}

TEST(FadeAngle, FadeOutClampsAndResets) {
  // Step 90: plain picture, then black; done on the second call.
  double angle = 90.0;
  EXPECT_EQ(fade::OverlayAlpha(angle), 0);
  EXPECT_FALSE(fade::StepOut(angle, 90.0));
  EXPECT_EQ(fade::OverlayAlpha(angle), 255);
  EXPECT_EQ(fade::BlendWeight(angle), 0);
  EXPECT_TRUE(fade::StepOut(angle, 90.0));
  EXPECT_EQ(angle, 90.0);
  // Step 40 stops at 0 instead of going below: 90, 50, 10, 0, then done.
  int calls = 0;
  while (!fade::StepOut(angle, 40.0)) ++calls;
  EXPECT_EQ(calls, 3);  // ceil(90 / 40) + 1 frames drawn in all
}

TEST(FadeAngle, StepsThatOvershootStopAtTheEnd) {
  // A step of 40 takes the fade-out from 10 to 0, not below: the last picture is black (255).
  double angle = 10.0;
  EXPECT_FALSE(fade::StepOut(angle, 40.0));
  EXPECT_EQ(angle, 0.0);
  EXPECT_EQ(fade::OverlayAlpha(angle), 255);
  EXPECT_EQ(fade::BlendWeight(angle), 0);
  // And the fade-in from 80 to 90, not beyond: the last picture is the plain one.
  angle = 80.0;
  EXPECT_FALSE(fade::StepIn(angle, 40.0));
  EXPECT_EQ(angle, 90.0);
  EXPECT_EQ(fade::OverlayAlpha(angle), 0);
  EXPECT_EQ(fade::BlendWeight(angle), 256);
}

TEST(CircleSpans, ExactCircleRadiusFive) {
  auto spans = CircleSpans(100, 50, 1000, 1000, 5, 1, 20, 30, 1000);
  ASSERT_EQ(spans.size(), 10u);
  for (std::size_t k = 0; k < spans.size(); ++k) {
    int i = 4 - static_cast<int>(k);
    int s = static_cast<int>(std::floor(std::sqrt(25.0 - i * i)));
    if (i == 0) s = 4;
    EXPECT_EQ(spans[k].width, 2 * s) << i;
    EXPECT_EQ(spans[k].dstX, 100 - s);
    EXPECT_EQ(spans[k].srcX, 20 - s);
    EXPECT_EQ(spans[k].dstY, 50 + i);
    EXPECT_EQ(spans[k].srcY, 30 + i);
    EXPECT_EQ(spans[k].height, 1);
  }
  EXPECT_EQ(spans.back().width, 0);  // row -5
}

TEST(CircleSpans, LimitsCutTheSpans) {
  // Half width 2 < radius: no span starts left of source centre - 2, none reaches past centre + 2.
  auto spans = CircleSpans(100, 50, 2, 1000, 5, 1, 20, 30, 1000);
  for (const CircleSpan& s : spans) {
    EXPECT_GE(s.srcX, 18);
    EXPECT_LE(s.srcX + s.width, 22);
    EXPECT_EQ(s.dstX - 100, s.srcX - 20);
  }
  // Half height 2: rows 1 .. -2 only.
  spans = CircleSpans(100, 50, 1000, 2, 5, 1, 20, 30, 1000);
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans.front().dstY, 51);
  EXPECT_EQ(spans.back().dstY, 48);
  // Source image edge on the right.
  spans = CircleSpans(0, 0, 1000, 1000, 5, 1, 22, 30, 24);
  for (const CircleSpan& s : spans) EXPECT_LE(s.srcX + s.width, 24);
  EXPECT_TRUE(CircleSpans(0, 0, 9, 9, 0, 1, 0, 0, 9).empty());
  EXPECT_TRUE(CircleSpans(0, 0, 9, 9, 5, 0, 0, 0, 9).empty());
}

TEST(CircleSpans, BandsOfFourRows) {
  // Radius 8, bands of 4: offsets 4, 0, -4, -8, each 4 rows, width taken at the band's middle row.
  auto spans = CircleSpans(0, 0, 1000, 1000, 8, 4, 500, 0, 1000);
  ASSERT_EQ(spans.size(), 4u);
  int js[] = {4, 0, -4, -8};
  for (int k = 0; k < 4; ++k) {
    int m = js[k] + 2;
    int s = static_cast<int>(std::floor(std::sqrt(64.0 - m * m)));
    if (s == 8) s = 7;
    EXPECT_EQ(spans[k].dstY, js[k]);
    EXPECT_EQ(spans[k].height, 4);
    EXPECT_EQ(spans[k].width, 2 * s);
  }
  // Half height 6: the first band (4..7) is moved up to 2..5; the band at -8 is moved to -6.
  spans = CircleSpans(0, 0, 1000, 6, 8, 4, 0, 0, 1000);
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(spans.front().dstY, 2);
  for (const CircleSpan& s : spans) {
    EXPECT_GE(s.dstY, -6);
    EXPECT_LE(s.dstY + s.height, 6);
  }
}
